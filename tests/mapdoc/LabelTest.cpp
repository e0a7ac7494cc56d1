/*
 * Checks how a label element turns into a Label: its values and defaults, the text of its
 * complaints, and its place in a map. loadLabel wraps attributes and children in a label tag,
 * parses it and hands back the Label together with its messages, so that a test can compare both.
 * Labels that refer to other objects or need a scene scale go through elementMap instead, and the
 * last test loads a whole map document. Message texts are compared in full, so one extra or
 * reordered line fails a test.
 */
#include "ElementFixtures.h"

#include "mapdoc/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct LoadedLabel {
    std::unique_ptr<Label> label;
    std::string messages;
};

// A label read on its own (no map: coordinates only).
LoadedLabel loadLabel(const std::string& attributes, const std::string& children = "")
{
    const std::string document = "<label " + attributes + ">" + children + "</label>";
    auto element = parseElement(document.c_str());
    Text messages;
    // The null map leaves coordinates unscaled and gives names nothing to refer to, which is why
    // the position "Nirgends" is rejected further down.
    LoadedLabel result{std::make_unique<Label>(*element, messages, nullptr), {}};
    result.messages = str(messages);
    return result;
}

} // namespace

TEST(Label, ValuesAndDefaults)
{
    // Name, text, colour and position are all a label needs.
    LoadedLabel l = loadLabel("name=\"Hier\" text=\"Sol ist hier\" color=\"#80ff0000\" position=\"1,2,3\"");
    ASSERT_TRUE(l.label->valid) << l.messages;
    EXPECT_EQ(std::string(l.label->displayName()), "Hier");
    EXPECT_EQ(str(l.label->text), "Sol ist hier");
    EXPECT_FLOAT_EQ(l.label->size, 1.0f);
    // Always opaque.
    EXPECT_EQ(l.label->colour, 0xFFFF0000u);
    // The second and third coordinates change places on reading: "1,2,3" becomes x 1, y 3, z 2.
    expectNear(l.label->position, 1, 3, 2);
    EXPECT_EQ(l.label->alignment, 0);
    EXPECT_EQ(l.label->phaseMask, 0xFFFFFFFFu);

    LoadedLabel nameless = loadLabel("text=\"T\" color=\"white\" position=\"0,0,0\"");
    EXPECT_TRUE(nameless.label->valid) << nameless.messages;
    EXPECT_EQ(nameless.label->colour, 0xFFFFFFFFu);

    LoadedLabel all = loadLabel("text=\"T\" color=\"navy\" position=\"10,10,10\" size=\"2.5\" align=\"3\" "
                                "translate=\"1,2,3\" phase=\"0\"");
    ASSERT_TRUE(all.label->valid) << all.messages;
    EXPECT_FLOAT_EQ(all.label->size, 2.5f);
    EXPECT_EQ(all.label->colour, 0xFF000080u);
    EXPECT_EQ(all.label->alignment, 3);
    // translate is subtracted: 10-1, 10-2 and 10-3 give 9, 8, 7 in document order, which is 9, 7,
    // 8 once the last two are swapped.
    expectNear(all.label->position, 9, 7, 8);
    // Phase n sets bit n - 1, and phase 0 shares bit 31 with phase 32, so "0" gives 0x80000000.
    EXPECT_EQ(all.label->phaseMask, 0x80000000u);
    EXPECT_TRUE(all.label->inPhase(0x80000000u));
    EXPECT_FALSE(all.label->inPhase(1u));
}

TEST(Label, BadValuesAndMissingAttributes)
{
    struct Case {
        std::string attributes;
        std::string children;
        std::string messages;
    };
    // The trailing space lets a row append more attributes directly; rows that change or drop one
    // of these four write out their own list.
    const std::string base = "name=\"L\" text=\"T\" color=\"red\" position=\"0,0,0\" ";
    // An element without attributes gets one message per missing one, in the order text, color,
    // position. 1e39 is a well-formed number but lies beyond the range of float, which ends near
    // 3.4e38. "0,32" names bit 31 twice, and "1-33" runs past phase 32.
    const Case cases[] = {
        {"name=\"L\" color=\"red\" position=\"0,0,0\"", "", missingAttribute("label", "L", "text")},
        {"", "",
         missingAttribute("label", "", "text") + missingAttribute("label", "", "color") +
             missingAttribute("label", "", "position")},
        {"name=\"L\" text=\"\" color=\"red\" position=\"0,0,0\"", "", invalidValue("label", "L", "text")},
        {base + "size=\"0\"", "", invalidValue("label", "L", "size")},
        {base + "size=\"-1\"", "", invalidValue("label", "L", "size")},
        {base + "size=\"gro\xDF\"", "", invalidValue("label", "L", "size")},
        {base + "size=\"1e39\"", "", invalidValue("label", "L", "size")},
        {"name=\"L\" text=\"T\" color=\"\" position=\"0,0,0\"", "", invalidValue("label", "L", "color")},
        {"name=\"L\" text=\"T\" color=\"#1234567890\" position=\"0,0,0\"", "", invalidValue("label", "L", "color")},
        {base + "align=\"4\"", "", invalidValue("label", "L", "align")},
        {base + "align=\"-1\"", "", invalidValue("label", "L", "align")},
        {base + "align=\"links\"", "", invalidValue("label", "L", "align")},
        {"name=\"L\" text=\"T\" color=\"red\" position=\"\"", "", invalidValue("label", "L", "position")},
        {"name=\"L\" text=\"T\" color=\"red\" position=\"Nirgends\"", "", invalidValue("label", "L", "position")},
        {"name=\"L\" text=\"T\" color=\"red\" position=\"0,1e39,0\"", "", invalidValue("label", "L", "position")},
        {base + "translate=\"1,2\"", "", invalidValue("label", "L", "translate")},
        {base + "phase=\"0,32\"", "", invalidValue("label", "L", "phase")},
        {base + "phase=\"1-33\"", "", invalidValue("label", "L", "phase")},
        {base + "farbe=\"rot\"", "", prefixOf("label", "L") + "unbekanntes Attribut farbe\n"},
        {base, "<b>x</b>", prefixOf("label", "L") + "unerlaubtes Kind-Tag b\n"},
        {base + "size=\"2\" size=\"3\"", "", prefixOf("label", "L") + "doppeltes Attribut size\n"},
    };
    for (const Case& c : cases) {
        LoadedLabel l = loadLabel(c.attributes, c.children);
        EXPECT_FALSE(l.label->valid) << c.attributes << c.children;
        EXPECT_EQ(l.messages, c.messages) << c.attributes << c.children;
    }
}

TEST(Label, InAMap)
{
    ElementMap m = elementMap("<system name=\"Sol\" position=\"10,0,0\"/>"
                              "<label text=\"Sonne\" color=\"yellow\" position=\"Sol\" translate=\"0,0,-1\"/>"
                              "<label text=\"Wega\" color=\"white\" position=\"Wega\"/>"
                              "<system name=\"Wega\" position=\"0,0,0\"/>",
                              "", "10");
    EXPECT_FALSE(m.map->valid);
    // The second label names a system that comes after it, so its position cannot be resolved.
    // That label is dropped and the map becomes invalid, but the first label stays.
    EXPECT_EQ(m.messages, invalidValue("label", "", "position"));
    ASSERT_EQ(m.map->labels.size(), 1u);
    // (10, 0, 0) less (0, -1, 0), then to scene units.
    expectNear(m.map->labels[0]->position, 1, 0.1f, 0);
}

TEST(Label, FixtureMap)
{
    ElementsInstallDir install;
    DocumentLoad load = loadFixtureMap("labels.sxmap");
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << str(load.messages);
    EXPECT_EQ(str(load.messages), opening("labels.sxmap"));
    const auto& labels = load.map->labels;
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(str(labels[0]->text), "Hier sind wir");
    EXPECT_EQ(labels[0]->colour, 0xFFFFD700u);
    expectNear(labels[0]->position, 0, 0.1f, 0);
    EXPECT_FLOAT_EQ(labels[0]->size, 1.5f);
    EXPECT_EQ(labels[0]->alignment, 2);
    EXPECT_EQ(labels[1]->colour, 0xFFFFFFFFu);
    expectNear(labels[1]->position, 1, 0, 0);
    // 7 sets bits 0 to 2, that is phases 1 to 3.
    EXPECT_EQ(labels[1]->phaseMask, 7u);
}
