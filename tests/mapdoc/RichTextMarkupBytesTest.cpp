#include "MapdocFixtures.h"

#include "mapdoc/RichText.h"

#include <gtest/gtest.h>

// The code page's characters at the markup's control bytes never reach the markup from a
// document's text: a German quotation never starts a paragraph, an ellipsis never draws a rule,
// a dagger never opens a table.
TEST(RichText, MarkupBytesInDocumentTextBecomeLookAlikes)
{
    struct Case {
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {"<c>\x84" "Hallo\x93 sagte er\x85</c>", ",,Hallo\x93 sagte er..."},
        {"<c>5 \x80 und \x86 1900 \x87</c>", "5 EUR und + 1900 ++"},
        {"<c>\x82" "a\x83\x81" "b</c>", ",af" "b"},
        // Inside styled text too; the style bytes the conversion writes stay.
        {"<c><B>\x84" "x</B></c>", "\x81,,x\x80"},
        // Characters above the control bytes are left alone.
        {"<c>\x88\x93\xE4</c>", "\x88\x93\xE4"},
    };
    for (const Case& c : cases) {
        auto element = parseElement(c.document);
        EXPECT_EQ(str(richTextFromElement(*element)), c.expected) << c.document;
    }
    Text t("\x84\x84");
    replaceMarkupBytes(t);
    EXPECT_EQ(str(t), ",,,,");
}
