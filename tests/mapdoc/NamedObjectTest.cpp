/*
 * Loads small XML elements into a NamedObject and checks its names, its comment, its valid flag
 * and the messages it wrote. The tests go through load(), which parses a literal, calls
 * loadElement with RequiredName and hands back the object together with the message text. A failed
 * load still returns its object, because failure shows only in valid and the messages, and some
 * tests inspect what was kept.
 */
#include "MapdocFixtures.h"

#include "mapdoc/NamedObject.h"

#include <gtest/gtest.h>

namespace {

struct Loaded {
    std::unique_ptr<NamedObject> object;
    std::string messages;
};

Loaded load(const char* document)
{
    // The element dies when load() returns, so whatever the tests read from the object later has
    // to be held by the object itself.
    auto element = parseElement(document);
    Loaded result{std::make_unique<NamedObject>(), {}};
    Text messages;
    result.object->loadElement(*element, messages, NamedObject::RequiredName);
    result.messages = str(messages);
    return result;
}

} // namespace

TEST(NamedObject, NamesWithoutDuplicates)
{
    Loaded l = load("<sun name=\"Sol, Sonne, sol\"/>");
    EXPECT_TRUE(l.object->valid);
    // "sol" differs from "Sol" only in case and is dropped, the first spelling stays.
    ASSERT_EQ(l.object->names.count(), 2);
    EXPECT_STREQ(l.object->displayName(), "Sol");
    EXPECT_STREQ(l.object->names.at(1), "Sonne");
    Text first;
    EXPECT_TRUE(l.object->copyFirstName(first));
    EXPECT_EQ(str(first), "Sol");

    // A repeated name attribute is a duplicate, the names of both are kept.
    Loaded twice = load("<sun name=\"A\" name=\"B, a\"/>");
    EXPECT_FALSE(twice.object->valid);
    EXPECT_EQ(twice.messages, "<sun> (A, Zeile 1): doppeltes Attribut name\n");
    // A comes from the first attribute and B from the second, "a" repeats A.
    EXPECT_EQ(twice.object->names.count(), 2);
}

TEST(NamedObject, RequiresName)
{
    Loaded l = load("<sun comment=\"x\"/>");
    EXPECT_FALSE(l.object->valid);
    EXPECT_EQ(l.messages, "<sun> (Zeile 1): fehlendes notwendiges Attribut name\n");
    // Starts with text in it, to show that a failed copyFirstName empties its output instead of
    // leaving the old value.
    Text first = "alt";
    EXPECT_FALSE(l.object->copyFirstName(first));
    EXPECT_TRUE(first.isEmpty());
    EXPECT_STREQ(l.object->displayName(), "");
}

TEST(NamedObject, Comments)
{
    struct Case {
        const char* document;
        bool valid;
        const char* commentText; // as the information text shows it
        const char* messages;
    };
    // Runs of white space shrink to one space and the ends are trimmed. Bold turns into \x81 and
    // italics into \x82, both closed by \x80. A refused comment leaves the comment text empty.
    const Case cases[] = {
        {"<s name=\"A\" comment=\"  ein \t langer\n Text  \"/>", true, "ein langer Text", ""},
        {"<s name=\"A\"><comment>nur  Text</comment></s>", true, "nur Text", ""},
        {"<s name=\"A\"><comment>mit <b>fett</b></comment></s>", true, "mit \x81" "fett\x80", ""},
        // A non-empty attribute after a formatted child cannot happen in document order, but
        // an empty one leaves the formatted comment alone.
        {"<s name=\"A\" comment=\"\"><comment><i>k</i></comment></s>", true, "\x82k\x80", ""},
        {"<s name=\"A\">\n<comment>a<u>b</u></comment></s>", false, "",
         "A, unerlaubte Tags (Zeile 2)\n<s> (A, Zeile 1): Syntax-Fehler im Kind-Tag comment\n"},
        {"<s name=\"A\"><comment><b x=\"1\">b</b></comment></s>", false, "",
         "A, unerlaubte Tags (Zeile 1)\n<s> (A, Zeile 1): Syntax-Fehler im Kind-Tag comment\n"},
        {"<s name=\"A\"><other/></s>", false, "", "<s> (A, Zeile 1): unerlaubtes Kind-Tag other\n"},
    };
    for (const Case& c : cases) {
        Loaded l = load(c.document);
        EXPECT_EQ(l.object->valid, c.valid) << c.document;
        EXPECT_EQ(str(l.object->commentText()), c.commentText) << c.document;
        EXPECT_EQ(l.messages, c.messages) << c.document;
    }

    // Without a name the "unerlaubte Tags" line has no name part.
    NamedObject unnamed;
    auto element = parseElement("<s><comment><x/></comment></s>");
    Text messages;
    // Passing 0 instead of RequiredName keeps the missing name out of the messages.
    unnamed.loadElement(*element, messages, 0);
    EXPECT_EQ(str(messages), "unerlaubte Tags (Zeile 1)\n<s> (Zeile 1): Syntax-Fehler im Kind-Tag comment\n");
}

TEST(NamedObject, WriteComment)
{
    Loaded l = load("<s name=\"A\"><comment>Satz.<br/></comment></s>");
    // The text is not empty but nothing counts as written yet: the separator \x85 depends on the
    // flag, not on what the text holds. The trailing <br/> leaves no break behind.
    Text out = "vorher";
    bool written = false;
    l.object->writeComment(out, written);
    EXPECT_EQ(str(out), "vorherSatz.");
    EXPECT_TRUE(written);
    l.object->writeComment(out, written);
    EXPECT_EQ(str(out), "vorherSatz.\x85Satz.");

    Loaded none = load("<s name=\"A\"/>");
    Text empty;
    bool flag = false;
    none.object->writeComment(empty, flag);
    EXPECT_TRUE(empty.isEmpty());
    // Without a comment the flag stays false, so the next writer does not begin with a separator.
    EXPECT_FALSE(flag);
}
