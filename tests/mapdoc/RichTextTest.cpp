#include "MapdocFixtures.h"

#include "mapdoc/RichText.h"

#include <gtest/gtest.h>

TEST(RichText, ConvertsFormattedElements)
{
    struct Case {
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        // A blank before B is kept, the one inside the next text too.
        {"<c>a <B>b</B> c</c>", "a \x81" "b\x80 c"},
        // B inside B adds nothing; I inside B is bold italic and returns to bold.
        {"<c><B>x<B>y</B><I>z</I></B></c>", "\x81x" "y\x83z\x81\x80"},
        // Trailing whitespace goes before BR, P and HR.
        {"<c>eins   <p/>zwei <hr/>drei<br/></c>", "eins\x84zwei\x85" "drei\n"},
        // An element other than B, I, BR, P and HR disappears with its content.
        {"<c>a<U>weg</U>b</c>", "ab"},
        // Runs of whitespace inside a text become one space.
        {"<c>a \t\n b</c>", "a b"},
        {"<c></c>", ""},
    };
    for (const Case& c : cases) {
        auto element = parseElement(c.document);
        EXPECT_EQ(str(richTextFromElement(*element)), c.expected) << c.document;
    }
}

// The reader drops whitespace right after a tag, so these trees are built by hand.
TEST(RichText, LeadingBlanksDependOnTheTextBefore)
{
    auto text = [](XmlElement& e, const char* t) { e.children.push_back(std::make_unique<XmlText>(Text(t))); };
    auto tag = [](XmlElement& e, const char* name) {
        auto child = std::make_unique<XmlElement>(Text(name), 1);
        XmlElement* raw = child.get();
        e.children.push_back(std::move(child));
        return raw;
    };
    // The text before BR did not end in a blank, so the blank after it is kept.
    XmlElement a(Text("c"), 1);
    text(a, "x");
    tag(a, "BR");
    text(a, "   y");
    EXPECT_EQ(str(richTextFromElement(a)), "x\n y");
    // At the start, and after a text ending in a blank, leading whitespace goes.
    XmlElement b(Text("c"), 1);
    text(b, "  eins ");
    text(b, "\t zwei");
    XmlElement* bold = tag(b, "b");
    text(*bold, " drei");
    EXPECT_EQ(str(richTextFromElement(b)), "eins zwei\x81 drei\x80");
}

TEST(RichText, DeepNestingNeedsNoRecursion)
{
    std::string document = "<c>";
    for (int i = 0; i < 100000; ++i)
        document += "<b>";
    document += "tief";
    for (int i = 0; i < 100000; ++i)
        document += "</b>";
    document += "</c>";
    auto element = parseElement(document.c_str());
    EXPECT_EQ(str(richTextFromElement(*element)), "\x81tief\x80");
}
