/*
 * Exercises the helpers that turn an element's children into a collapsed string, a rich-text kind
 * or entries of a name list. Each test builds a small tree in memory with makeElement,
 * addChildText and addChildElement, so no XML reader takes part. It then checks the return value
 * together with the output argument, which in the refusal cases holds an earlier value that has to
 * survive.
 */
#include "xml/ElementBuilder.h"
#include "xml/TextContent.h"

#include <gtest/gtest.h>

namespace {

TEST(SingleText, CollapsesWhitespaceRunsWithoutTrimming)
{
    auto e = makeElement("p", 1);
    // The run between a and b has five characters (space, tab, CR, LF, space) and becomes one
    // space; the leading pair and the final line feed each become one space too.
    addChildText(*e, "  a \t\r\n b  c\n");
    Text out;
    ASSERT_TRUE(singleText(*e, out));
    EXPECT_STREQ(out.c_str(), " a b c ");
}

TEST(SingleText, NeedsExactlyOneTextChild)
{
    Text out("kept");
    auto none = makeElement("p", 1);
    EXPECT_FALSE(singleText(*none, out));
    auto two = makeElement("p", 1);
    addChildText(*two, "a");
    addChildText(*two, "b");
    EXPECT_FALSE(singleText(*two, out));
    auto element = makeElement("p", 1);
    addChildElement(*element, "b", 1);
    EXPECT_FALSE(singleText(*element, out));
    // Still the initial value after all three refusals: no child, two text children, and an
    // element child.
    EXPECT_STREQ(out.c_str(), "kept");
}

TEST(RichTextKind, PlainTextGivesOneAndTheText)
{
    auto e = makeElement("text", 1);
    addChildText(*e, "Hello\n  world");
    Text out;
    EXPECT_EQ(richTextKind(*e, &out), 1);
    EXPECT_STREQ(out.c_str(), "Hello world");
    EXPECT_EQ(richTextKind(*e), 1);
}

TEST(RichTextKind, Table)
{
    struct Child {
        const char* tag; // null: a text child
        // Both flags are ignored for a text child, because the loop moves on before reading them.
        bool withAttribute;
        bool withContent;
    };
    const struct {
        const char* label;
        std::vector<Child> children;
        int kind;
    } cases[] = {
        {"bold and text", {{nullptr, false, false}, {"b", false, true}, {nullptr, false, false}}, -1},
        {"all allowed tags", {{"B", false, true}, {"i", false, true}, {"br", false, false}, {"Hr", false, false}, {"p", false, false}}, -1},
        {"lone element", {{"I", false, false}}, -1},
        {"no children", {}, -1},
        {"two texts", {{nullptr, false, false}, {nullptr, false, false}}, -1},
        {"br with content", {{"BR", false, true}}, 0},
        {"p with content", {{nullptr, false, false}, {"p", false, true}}, 0},
        {"attribute", {{"b", true, false}}, 0},
        {"other tag", {{"b", false, false}, {"span", false, false}}, 0},
        {"bold holds anything", {{"b", false, true}}, -1},
    };
    for (const auto& c : cases) {
        auto e = makeElement("text", 1);
        for (const Child& child : c.children) {
            if (child.tag == nullptr) {
                addChildText(*e, "words ");
                continue;
            }
            XmlElement& x = child.withAttribute ? addChildElement(*e, child.tag, 1, {{"style", "x"}})
                                                : addChildElement(*e, child.tag, 1);
            if (child.withContent) {
                // A span is refused as a direct child, yet "bold holds anything" expects -1, so
                // the content of b is not examined. For br and p, having content at all gives 0.
                addChildElement(x, "span", 1, {{"unexamined", "1"}});
                addChildText(x, "inner");
            }
        }
        // No row expects kind 1, the one that delivers text, so the output must stay as it is.
        Text out("kept");
        EXPECT_EQ(richTextKind(*e, &out), c.kind) << c.label;
        EXPECT_STREQ(out.c_str(), "kept") << c.label;
    }
}

TEST(AddTextAsName, AddsTheWholeTextAsOneItem)
{
    auto e = makeElement("name", 1);
    addChildText(*e, "  Alpha,\n Beta ");
    NameList list;
    EXPECT_TRUE(addTextAsName(*e, list));
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(list.at(0), "Alpha, Beta");

    auto empty = makeElement("name", 1);
    EXPECT_FALSE(addTextAsName(*empty, list));
    EXPECT_EQ(list.count(), 1);
}

TEST(AddTextAsNames, SplitsAndNeedsAnItem)
{
    NameList list;
    auto e = makeElement("alias", 1);
    // Splits into three pieces, but "sol" repeats "Sol" apart from case and is dropped, which puts
    // "Sonne" at index 1.
    addChildText(*e, "Sol,\n sol, Sonne");
    EXPECT_TRUE(addTextAsNames(*e, list));
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list.at(1), "Sonne");

    NameList other;
    auto blank = makeElement("alias", 1);
    // Separators and blanks alone yield no item, which counts as failure.
    addChildText(*blank, " , ,");
    EXPECT_FALSE(addTextAsNames(*blank, other));
    EXPECT_EQ(other.count(), 0);

    auto withChild = makeElement("alias", 1);
    addChildElement(*withChild, "b", 1);
    EXPECT_FALSE(addTextAsNames(*withChild, other));
}

} // namespace
