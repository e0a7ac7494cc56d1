/*
 * Checks line elements: their end points, colour, phases and subdivisions, and how a map splits
 * subdivided lines into pieces. loadLine builds a single LinePiece without a map, which is enough
 * for values and messages. End points given by name and the splitting itself need elementMap,
 * since they depend on the objects before the line, the scene scale and the total of pieces. A
 * line with n subdivisions becomes n + 1 pieces: the line itself shrinks to the first, and n new
 * ones are appended after the document's lines.
 */
#include "ElementFixtures.h"

#include "mapdoc/LinePiece.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct LoadedLine {
    std::unique_ptr<LinePiece> line;
    std::string messages;
};

// A line read on its own (no map: coordinates only).
LoadedLine loadLine(const std::string& attributes, const std::string& children = "",
                    uint32_t budget = LinePiece::MaxSplitPieces)
{
    const std::string document = "<line " + attributes + ">" + children + "</line>";
    auto element = parseElement(document.c_str());
    Text messages;
    // budget is the number of subdivisions that may still be made; by default a line read alone
    // has the full allowance of a map.
    LoadedLine result{std::make_unique<LinePiece>(*element, messages, nullptr, budget), {}};
    result.messages = str(messages);
    return result;
}

// Lines have no name: their messages show the tag and the line only.
std::string invalidLine(const char* attribute)
{
    return invalidValue("line", "", attribute);
}

} // namespace

TEST(LinePiece, ValuesAndDefaults)
{
    LoadedLine l = loadLine("from=\"1,2,3\" to=\"-4, 5 ,6\" color=\"#40ffffff\"");
    ASSERT_TRUE(l.line->valid) << l.messages;
    expectNear(l.line->from, 1, 3, 2);
    // Spaces around the numbers are accepted, and the last two coordinates are swapped as they are
    // for the other end.
    expectNear(l.line->to, -4, 6, 5);
    EXPECT_FLOAT_EQ(l.line->colour.r, 1.0f);
    // Lines keep the alpha of their colour: 0x40 is 64, hence 64/255.
    EXPECT_FLOAT_EQ(l.line->colour.a, 64.0f / 255.0f);
    EXPECT_EQ(l.line->phaseMask, 0xFFFFFFFFu);
    EXPECT_EQ(l.line->subdivisions, 0u);
    EXPECT_EQ(std::string(l.line->displayName()), "");

    LoadedLine p = loadLine("from=\"0,0,0\" to=\"1,0,0\" color=\"red\" phase=\"2-3, 32\" subdivisions=\"7\"");
    ASSERT_TRUE(p.line->valid) << p.messages;
    // Phases 2 and 3 set bits 1 and 2, which make 6, and phase 32 sets bit 31.
    EXPECT_EQ(p.line->phaseMask, 0x80000006u);
    EXPECT_EQ(p.line->subdivisions, 7u);
    EXPECT_TRUE(p.line->inPhase(2u));
    EXPECT_FALSE(p.line->inPhase(1u));
}

TEST(LinePiece, BadValuesAndMissingAttributes)
{
    struct Case {
        std::string attributes;
        std::string children;
        std::string messages;
    };
    const std::string ends = "from=\"0,0,0\" to=\"1,1,1\" ";
    // Missing attributes are reported in the order from, to, color. "3,1-3" is refused because
    // phase 3 appears twice, and "0,32" because both stand for bit 31. 4294967296 is 2^32, one
    // more than 32 bits can hold, while 1048577 fits but exceeds the default budget by one.
    const Case cases[] = {
        {"to=\"1,1,1\" color=\"red\"", "", missingAttribute("line", "", "from")},
        {"", "",
         missingAttribute("line", "", "from") + missingAttribute("line", "", "to") +
             missingAttribute("line", "", "color")},
        {"from=\"\" to=\"1,1,1\" color=\"red\"", "", invalidLine("from")},
        // Not a position, and without a map not a name either.
        {"from=\"1,2\" to=\"1,1,1\" color=\"red\"", "", invalidLine("from")},
        {"from=\"0,0,0\" to=\"1e39,0,0\" color=\"red\"", "", invalidLine("to")},
        {ends + "color=\"nix\"", "", invalidLine("color")},
        {ends + "color=\"red\" phase=\"\"", "", invalidLine("phase")},
        {ends + "color=\"red\" phase=\"3,1-3\"", "", invalidLine("phase")},
        {ends + "color=\"red\" phase=\"0,32\"", "", invalidLine("phase")},
        {ends + "color=\"red\" subdivisions=\"-1\"", "", invalidLine("subdivisions")},
        {ends + "color=\"red\" subdivisions=\"x\"", "", invalidLine("subdivisions")},
        {ends + "color=\"red\" subdivisions=\"\"", "", invalidLine("subdivisions")},
        {ends + "color=\"red\" subdivisions=\"4294967296\"", "", invalidLine("subdivisions")},
        // More pieces than a map may make.
        {ends + "color=\"red\" subdivisions=\"1048577\"", "", invalidLine("subdivisions")},
        // Lines have no name and no children.
        {ends + "color=\"red\" name=\"L\"", "", prefixOf("line") + "unbekanntes Attribut name\n"},
        {ends + "color=\"red\"", "<label/>", prefixOf("line") + "unerlaubtes Kind-Tag label\n"},
    };
    for (const Case& c : cases) {
        LoadedLine l = loadLine(c.attributes, c.children);
        EXPECT_FALSE(l.line->valid) << c.attributes << c.children;
        EXPECT_EQ(l.messages, c.messages) << c.attributes << c.children;
    }

    // What the map's splitting may still make bounds the subdivisions.
    LoadedLine within = loadLine(ends + "color=\"red\" subdivisions=\"10\"", "", 10);
    EXPECT_TRUE(within.line->valid) << within.messages;
    LoadedLine beyond = loadLine(ends + "color=\"red\" subdivisions=\"11\"", "", 10);
    EXPECT_FALSE(beyond.line->valid);
    EXPECT_EQ(beyond.messages, invalidLine("subdivisions"));
}

TEST(LinePiece, EndsNameEarlierObjects)
{
    ElementMap m = elementMap("<system name=\"Sol\" position=\"10,0,0\"/>"
                              "<galaxy name=\"\" messier=\"31\" position=\"0,0,20\"/>"
                              "<system name=\"Fern\" position=\"*\"/>"
                              "<line from=\"sol\" to=\"M 31\" color=\"red\"/>"
                              "<line from=\"Fern\" to=\"Sol\" color=\"red\"/>"
                              "<line from=\"Sol\" to=\"Wega\" color=\"red\"/>"
                              "<system name=\"Wega\" position=\"0,0,0\"/>",
                              "", "10");
    EXPECT_FALSE(m.map->valid);
    // Unplaced objects and objects defined later are not found.
    EXPECT_EQ(m.messages, invalidLine("from") + invalidLine("to"));
    ASSERT_EQ(m.map->lines.size(), 1u);
    expectNear(m.map->lines[0]->from, 1, 0, 0);
    expectNear(m.map->lines[0]->to, 0, 2, 0);
}

TEST(LinePiece, SubdividedLinesBecomeEqualPieces)
{
    ElementMap m = elementMap("<line from=\"0,0,0\" to=\"0,0,40\" color=\"#80112233\" phase=\"2\" subdivisions=\"3\"/>"
                              "<line from=\"1,0,0\" to=\"2,0,0\" color=\"red\"/>"
                              "<line from=\"0,0,0\" to=\"1,0,0\" color=\"blue\" subdivisions=\"2\"/>",
                              "phases=\"3\"", "10");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const auto& lines = m.map->lines;
    // The document's lines first, then the new pieces of each split line in order.
    ASSERT_EQ(lines.size(), 8u);
    struct Piece {
        size_t index;
        Vec3 from;
        Vec3 to;
    };
    // The last line is 1 long, which is 0.1 in scene units at a scale of 10, and two subdivisions
    // cut it into three.
    const float third = 0.1f / 3.0f;
    // Grouped by source line, not by index: the first line runs through 0, 3, 4, 5 and the last
    // through 2, 6, 7, while the undivided one stays at 1. The first ends at "0,0,40", which is y
    // 4 after swapping and scaling, so each of its pieces is 1 long.
    const Piece pieces[] = {
        {0, {0, 0, 0}, {0, 1, 0}},
        {3, {0, 1, 0}, {0, 2, 0}},
        {4, {0, 2, 0}, {0, 3, 0}},
        {5, {0, 3, 0}, {0, 4, 0}},
        {1, {0.1f, 0, 0}, {0.2f, 0, 0}},
        {2, {0, 0, 0}, {third, 0, 0}},
        {6, {third, 0, 0}, {2 * third, 0, 0}},
        {7, {2 * third, 0, 0}, {0.1f, 0, 0}},
    };
    for (const Piece& p : pieces) {
        const LinePiece& l = *lines[p.index];
        expectNear(l.from, p.from.x, p.from.y, p.from.z, "from of " + std::to_string(p.index));
        expectNear(l.to, p.to.x, p.to.y, p.to.z, "to of " + std::to_string(p.index));
    }
    // Pieces join exactly, and the last one ends at the line's own end point.
    EXPECT_EQ(lines[3]->from, lines[0]->to);
    EXPECT_EQ(lines[5]->from, lines[4]->to);
    EXPECT_EQ(lines[5]->to, (Vec3{0, 4, 0}));
    EXPECT_EQ(lines[6]->from, lines[2]->to);
    // Compared exactly: the end must be the line's own value, because adding up rounded thirds
    // could miss 0.1f.
    EXPECT_EQ(lines[7]->to.x, 0.1f);
    // New pieces copy colour and phases and are not split again.
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(lines[i]->colour, lines[0]->colour);
        EXPECT_EQ(lines[i]->phaseMask, 2u);
        EXPECT_EQ(lines[i]->subdivisions, 0u);
        EXPECT_TRUE(lines[i]->valid);
    }
    EXPECT_EQ(lines[6]->colour, lines[2]->colour);
    EXPECT_EQ(lines[7]->phaseMask, 0xFFFFFFFFu);

    Text info;
    m.map->writeInfo(info, true, 0);
    // The info counts pieces after splitting, 8 rather than 3. The literal is split because the c
    // after \xFC is a hex digit.
    EXPECT_NE(str(info).find("Linienst\xFC" "cke:\t8\n"), std::string::npos) << str(info);
}

TEST(LinePiece, MapBoundsThePiecesOfAllLines)
{
    // The second line would take the map beyond its pieces; the first keeps its subdivisions.
    ElementMap m = elementMap("<line from=\"0,0,0\" to=\"1,0,0\" color=\"red\" subdivisions=\"600000\"/>"
                              "<line from=\"0,0,0\" to=\"1,0,0\" color=\"red\" subdivisions=\"500000\"/>"
                              "<line from=\"0,0,0\" to=\"1,0,0\" color=\"red\" subdivisions=\"448576\"/>");
    EXPECT_FALSE(m.map->valid);
    // 600000 + 500000 exceeds the 1048576 pieces a map may add, so the second line is refused. It
    // uses up nothing: the third still fits, as 600000 + 448576 is exactly 1048576.
    EXPECT_EQ(m.messages, invalidLine("subdivisions"));
    EXPECT_EQ(m.map->lines.size(), 2u + 600000u + 448576u);
}

TEST(LinePiece, FixtureMap)
{
    ElementsInstallDir install;
    DocumentLoad load = loadFixtureMap("lines.sxmap");
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << str(load.messages);
    EXPECT_EQ(str(load.messages), opening("lines.sxmap"));
    const auto& lines = load.map->lines;
    // Sol to M 42 in five pieces after the second line.
    ASSERT_EQ(lines.size(), 6u);
    expectNear(lines[0]->from, 0, 0, 0);
    expectNear(lines[0]->to, 0.2f, 0, 0);
    expectNear(lines[1]->to, 0, 1, 0);
    EXPECT_EQ(lines[1]->phaseMask, 2u);
    for (size_t i = 2; i < 6; ++i) {
        // Index 2 is the second fifth of the line, so piece i starts at 0.2 * (i - 1): 0.2 for the
        // first new piece and 0.8 for the last.
        expectNear(lines[i]->from, 0.2f * static_cast<float>(i - 1), 0, 0, std::to_string(i));
        EXPECT_FLOAT_EQ(lines[i]->colour.a, 128.0f / 255.0f);
    }
    EXPECT_EQ(lines[5]->to, (Vec3{1, 0, 0}));
}
