/*
 * Exercises how DocumentObject loads an element through a small subclass: loadElement offers
 * attributes and child elements to applyAttribute and applyChild, and turns the returned
 * ApplyResult into messages and the valid flag. An attribute's number becomes a bit in a 64-bit
 * mask, which is how missing and repeated attributes are found. The tests compare the whole
 * message text, so wording, order and line breaks are all held fixed. Umlauts in the messages are
 * single Latin-1 bytes, written as hex escapes.
 */
#include "xml/DocumentObject.h"
#include "xml/ElementBuilder.h"
#include "xml/ValueParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small document class: attribute 1 "name" (any text), 2 "size" (an integer), 3 "color"
// (must not be empty), 64 "wide" (an integer, to exercise the top bit of the masks). Children:
// "sun" is taken, "bad" is malformed, "failing" reports on its own, anything else is not allowed.
class Probe : public DocumentObject {
public:
    // The number handed to taken or refused must match attributeName() and the bit in the required
    // mask; for example size is 2 here, case 2 there and SizeBit in the mask.
    ApplyResult applyAttribute(const Text& attribute, const Text& value) override
    {
        if (attribute.equals("name")) {
            name = value;
            return ApplyResult::taken(1);
        }
        if (attribute.equals("size")) {
            int32_t parsed = 0;
            // A text that is no integer leaves size as it was, but the refusal still carries
            // number 2, so a required size counts as present and is not reported missing as well.
            if (parseInt(value.c_str(), parsed) != ParseOk)
                return ApplyResult::refused(2);
            size = parsed;
            return ApplyResult::taken(2);
        }
        if (attribute.equals("color"))
            return ApplyResult::of(!value.isEmpty(), 3);
        if (attribute.equals("wide"))
            return ApplyResult::of(!value.equals("x"), 64);
        return ApplyResult::unknown();
    }

    ApplyResult applyChild(XmlElement& child, Text& messages) override
    {
        // The name is recorded before the verdict, so childOrder also shows children that are
        // turned down.
        childOrder.push_back(child.name.c_str());
        if (child.name.equals("sun"))
            return ApplyResult::taken(1);
        if (child.name.equals("bad"))
            return ApplyResult::malformed();
        // The child writes its own line and is then refused with a number; the parent adds no
        // message of its own but still ends up invalid.
        if (child.name.equals("failing")) {
            messages.append("child says no\n");
            return ApplyResult::refused(7);
        }
        return ApplyResult::unknown();
    }

    const char* displayName() const override { return name.c_str(); }

    // Turns a number back into a name for the reports on missing and repeated attributes, since a
    // missing attribute is known by its number alone. Bit 63 of the mask is number 64, hence wide.
    const char* attributeName(int k) const override
    {
        switch (k) {
        case 1: return "name";
        case 2: return "size";
        case 3: return "color";
        case 64: return "wide";
        default: return "";
        }
    }

    Text name;
    int size = 0;
    std::vector<std::string> childOrder;
};

// Attribute k has the bit 1 << (k - 1): name is 1, size is 2, and number 64 lands on bit 63, the
// top one.
constexpr uint64_t NameBit = 1;
constexpr uint64_t SizeBit = 2;

struct AttributeCase {
    const char* label;
    std::vector<AttributeSpec> attributes;
    uint64_t required;
    const char* messages;
    bool valid;
};

class CheckAttributesTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(CheckAttributesTest, ReportsEveryProblemInOrder)
{
    const AttributeCase& c = GetParam();
    auto element = makeElement("system", 12);
    for (const AttributeSpec& a : c.attributes)
        element->attributes.push_back({Text(a.name), Text(a.value)});
    Probe probe;
    Text messages;
    EXPECT_EQ(probe.loadElement(*element, messages, c.required), c.valid);
    EXPECT_EQ(probe.valid, c.valid);
    EXPECT_STREQ(messages.c_str(), c.messages);
}

// Unknown names and bad values are reported while the attributes are read, then missing ones from
// the lowest number up, then repeated ones. In InvalidTwiceIsAlsoDuplicate the two empty colours
// give two value errors first and one duplicate line last. The prefix carries the name only if a
// name attribute was given, otherwise just the line number.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckAttributesTest,
    testing::Values(
        AttributeCase{"AllGood", {{"name", "Wega"}, {"size", "3"}}, NameBit | SizeBit, "", true},
        AttributeCase{"UnknownThenMissing",
                      {{"name", "Wega"}, {"foo", "1"}},
                      NameBit | SizeBit,
                      "<system> (Wega, Zeile 12): unbekanntes Attribut foo\n"
                      "<system> (Wega, Zeile 12): fehlendes notwendiges Attribut size\n",
                      false},
        AttributeCase{"Duplicate",
                      {{"name", "Wega"}, {"size", "1"}, {"size", "2"}},
                      SizeBit,
                      "<system> (Wega, Zeile 12): doppeltes Attribut size\n",
                      false},
        AttributeCase{"InvalidRequiredIsNotAlsoMissing",
                      {{"name", "Wega"}, {"size", "big"}},
                      NameBit | SizeBit,
                      "<system> (Wega, Zeile 12): ung\xFCltiger Wert f\xFCr Attribut size\n",
                      false},
        AttributeCase{"InvalidTwiceIsAlsoDuplicate",
                      {{"name", "Wega"}, {"color", ""}, {"color", ""}},
                      0,
                      "<system> (Wega, Zeile 12): ung\xFCltiger Wert f\xFCr Attribut color\n"
                      "<system> (Wega, Zeile 12): ung\xFCltiger Wert f\xFCr Attribut color\n"
                      "<system> (Wega, Zeile 12): doppeltes Attribut color\n",
                      false},
        AttributeCase{"MissingLowestFirstAndNoNamePart",
                      {{"color", "red"}},
                      NameBit | SizeBit,
                      "<system> (Zeile 12): fehlendes notwendiges Attribut name\n"
                      "<system> (Zeile 12): fehlendes notwendiges Attribut size\n",
                      false},
        AttributeCase{"MissingBeforeDuplicate",
                      {{"name", "A"}, {"color", "red"}, {"color", "blue"}},
                      SizeBit,
                      "<system> (A, Zeile 12): fehlendes notwendiges Attribut size\n"
                      "<system> (A, Zeile 12): doppeltes Attribut color\n",
                      false},
        AttributeCase{"TopBitDuplicateAndRequired",
                      {{"wide", "1"}, {"wide", "x"}},
                      uint64_t{1} << 63,
                      "<system> (Zeile 12): ung\xFCltiger Wert f\xFCr Attribut wide\n"
                      "<system> (Zeile 12): doppeltes Attribut wide\n",
                      false},
        AttributeCase{"TopBitMissing",
                      {},
                      uint64_t{1} << 63,
                      "<system> (Zeile 12): fehlendes notwendiges Attribut wide\n",
                      false}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.label); });

// A repeat makes the element invalid but does not stop the second value from being applied, so
// size ends as 2 and not 1.
TEST(DocumentObject, LastValueOfARepeatedAttributeIsStored)
{
    auto element = makeElement("system", 1, {{"size", "1"}, {"size", "2"}});
    Probe probe;
    Text messages;
    probe.loadElement(*element, messages, 0);
    EXPECT_EQ(probe.size, 2);
}

TEST(DocumentObject, CheckAttributesRewindsTheElement)
{
    auto element = makeElement("system", 1, {{"name", "A"}, {"foo", "1"}});
    Text name, value;
    // Both attributes are read first, leaving the element's read position behind foo;
    // checkAttributes must start over, or it would find nothing to report.
    element->nextAttribute(name, value);
    element->nextAttribute(name, value);
    Probe probe;
    Text messages;
    // checkAttributes is called directly here, so valid is set by hand to show that the unknown
    // attribute clears it.
    probe.valid = true;
    probe.checkAttributes(*element, messages, 0);
    EXPECT_STREQ(messages.c_str(), "<system> (A, Zeile 1): unbekanntes Attribut foo\n");
    EXPECT_FALSE(probe.valid);
}

TEST(DocumentObject, CheckAttributesLeavesValidSetWhenAllIsWell)
{
    auto element = makeElement("system", 1, {{"name", "A"}});
    Probe probe;
    Text messages;
    probe.valid = true;
    probe.checkAttributes(*element, messages, NameBit);
    EXPECT_TRUE(probe.valid);
    EXPECT_TRUE(messages.isEmpty());
}

// The sxmap element gets a prefix without the name even though name was given as Galaxis.
TEST(DocumentObject, RootPrefixHasNoNamePart)
{
    auto element = makeElement("sxmap", 3, {{"name", "Galaxis"}, {"foo", ""}});
    Probe probe;
    Text messages;
    probe.loadElement(*element, messages, 0);
    EXPECT_STREQ(messages.c_str(), "<sxmap> (Zeile 3): unbekanntes Attribut foo\n");
}

TEST(DocumentObject, ChildrenAreCheckedInOrderAndTextIsSkipped)
{
    auto element = makeElement("system", 7, {{"name", "Wega"}});
    addChildText(*element, "\n  stray text  ");
    addChildElement(*element, "sun", 8);
    addChildElement(*element, "moon", 9);
    addChildText(*element, " ");
    addChildElement(*element, "bad", 10);
    addChildElement(*element, "failing", 11);
    addChildElement(*element, "sun", 12);
    Probe probe;
    Text messages;
    EXPECT_FALSE(probe.loadElement(*element, messages, 0));
    EXPECT_STREQ(messages.c_str(),
                 "<system> (Wega, Zeile 7): unerlaubtes Kind-Tag moon\n"
                 "<system> (Wega, Zeile 7): Syntax-Fehler im Kind-Tag bad\n"
                 "child says no\n");
    EXPECT_EQ(probe.childOrder, (std::vector<std::string>{"sun", "moon", "bad", "failing", "sun"}));
}

TEST(DocumentObject, TakenChildrenKeepTheObjectValid)
{
    auto element = makeElement("system", 7);
    addChildElement(*element, "sun", 8);
    addChildText(*element, "text");
    addChildElement(*element, "sun", 9);
    Probe probe;
    Text messages;
    EXPECT_TRUE(probe.loadElement(*element, messages, 0));
    EXPECT_TRUE(messages.isEmpty());
}

// No attribute or tag is at fault here; the refused result by itself must be enough.
TEST(DocumentObject, AFailingChildAloneClearsValid)
{
    auto element = makeElement("system", 7);
    addChildElement(*element, "failing", 8);
    Probe probe;
    Text messages;
    EXPECT_FALSE(probe.loadElement(*element, messages, 0));
    EXPECT_STREQ(messages.c_str(), "child says no\n");
}

TEST(DocumentObject, ReportsAppendAndLeaveValidAlone)
{
    auto element = makeElement("galaxy", 40, {{"name", "M31"}});
    Probe probe;
    Text messages;
    probe.loadElement(*element, messages, 0);
    ASSERT_TRUE(probe.valid);
    probe.reportAttributeError(*element, messages, "lookup", Text("Andromeda"));
    // An empty detail drops the colon as well, so the second report ends after lookup.
    probe.reportAttributeError(*element, messages, "lookup", Text());
    probe.reportMissingAttribute(*element, messages, "radius");
    probe.reportNotFound(*element, messages, "Andromeda");
    // The report methods called above only add text; a caller that wants the object to be invalid
    // has to clear valid itself.
    EXPECT_TRUE(probe.valid);
    EXPECT_STREQ(messages.c_str(),
                 "<galaxy> (M31, Zeile 40): Fehler im Attribut lookup: Andromeda\n"
                 "<galaxy> (M31, Zeile 40): Fehler im Attribut lookup\n"
                 "<galaxy> (M31, Zeile 40): fehlendes Attribut radius\n"
                 "<galaxy> (M31, Zeile 40): Objekt nicht gefunden: Andromeda\n");
}

TEST(DocumentObject, MessagesAppendToWhatIsThere)
{
    auto element = makeElement("system", 12, {{"name", "Wega"}, {"foo", ""}});
    Probe probe;
    Text messages("earlier\n");
    probe.loadElement(*element, messages, 0);
    EXPECT_STREQ(messages.c_str(), "earlier\n<system> (Wega, Zeile 12): unbekanntes Attribut foo\n");
}

} // namespace

namespace {

// The range runs from 0 to 2147483647, the largest 32-bit int, and the number must be written in
// full without grouping: 1000000 stays seven plain digits.
TEST(DocumentObject, PrefixWritesTheLineInDecimal)
{
    const struct {
        int line;
        const char* expected;
    } cases[] = {
        {0, "<sun> (Sol, Zeile 0): "},
        {1, "<sun> (Sol, Zeile 1): "},
        {1000000, "<sun> (Sol, Zeile 1000000): "},
        {2147483647, "<sun> (Sol, Zeile 2147483647): "},
    };
    for (const auto& c : cases) {
        auto element = makeElement("sun", c.line, {{"name", "Sol"}});
        Probe probe;
        Text messages;
        probe.loadElement(*element, messages, 0);
        Text prefix;
        probe.messagePrefix(*element, prefix);
        EXPECT_STREQ(prefix.c_str(), c.expected);
    }
}

} // namespace
