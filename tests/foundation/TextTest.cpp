/*
 * Checks the string class Text, whose copies share one body until one of them changes, and the
 * free functions and tables that compare, classify and convert 8-bit characters. Each test builds
 * its own texts, so none depends on another having run. Besides contents, many checks look at
 * capacity() and sharesBodyWith(), because sharing, growth and giving up a body cannot be seen in
 * the characters alone. Bytes above 0x7F stand for Latin-1 letters and are written as escapes, so
 * the source encoding does not matter.
 */
#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Text, CopiesShareUntilOneChanges)
{
    Text a("abc");
    Text b(a);
    EXPECT_TRUE(a.sharesBodyWith(b));
    b.append("d");
    EXPECT_FALSE(a.sharesBodyWith(b));
    EXPECT_STREQ(a.c_str(), "abc");
    EXPECT_STREQ(b.c_str(), "abcd");
}

TEST(Text, ClearOnSharedTextLeavesOtherSharers)
{
    Text a("hello");
    Text b(a);
    b.clear();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.capacity(), 0); // gave up its reference, owns nothing
    EXPECT_STREQ(a.c_str(), "hello");

    Text c("own");
    int cap = c.capacity();
    c.clear();
    EXPECT_EQ(c.capacity(), cap); // an unshared body keeps its buffer
    EXPECT_EQ(c.length(), 0);
}

TEST(Text, EmptyTextsOwnNothing)
{
    // The cast selects the character pointer constructor; a bare nullptr would leave the choice to
    // overload resolution.
    Text fromNull(static_cast<const char*>(nullptr));
    Text fromEmpty("");
    for (const Text* t : {static_cast<const Text*>(&fromNull), static_cast<const Text*>(&fromEmpty), &EmptyText}) {
        EXPECT_TRUE(t->isEmpty());
        EXPECT_EQ(t->capacity(), 0);
        ASSERT_NE(t->c_str(), nullptr);
        EXPECT_STREQ(t->c_str(), "");
        EXPECT_EQ(t->first(), '\0');
        EXPECT_EQ(t->last(), '\0');
    }
    // Being empty and having no body are different states: assigning zero characters leaves an
    // empty text that still has a buffer, unlike construction from "".
    Text zero;
    zero.assign("xyz", 0);
    EXPECT_TRUE(zero.isEmpty());
    EXPECT_GT(zero.capacity(), 0);
}

TEST(Text, CapacityRules)
{
    // Capacity counts the terminator and is rounded up to a multiple of four: "abcd" needs 5 bytes
    // and gets 8, and Text(16) needs 17 and gets 20. Small requests by length get at least 16.
    EXPECT_EQ(Text("abc").capacity(), 4);
    EXPECT_EQ(Text("abcd").capacity(), 8);
    EXPECT_EQ(Text(0).capacity(), 16);
    EXPECT_EQ(Text(15).capacity(), 16);
    EXPECT_EQ(Text(16).capacity(), 20);

    Text t;
    std::vector<int> seen;
    for (int i = 0; i < 300; ++i) {
        t.append('x');
        if (seen.empty() || seen.back() != t.capacity())
            seen.push_back(t.capacity());
    }
    // Each growth step goes to twice the old capacity plus 4: 4, 12, 28 and so on. 252 bytes hold
    // 251 characters, so the 252nd moves the text to 508, which lasts to the end of the loop.
    EXPECT_EQ(seen, (std::vector<int>{4, 12, 28, 60, 124, 252, 508}));
    // 508 characters need 509 bytes, one more than the buffer has, so it must grow; here it gains
    // 128 bytes instead of doubling. Shrinking then leaves exactly 300 + 1, without rounding to
    // four.
    t.reserve(508);
    EXPECT_EQ(t.capacity(), 636);
    t.shrinkToFit();
    EXPECT_EQ(t.capacity(), 301);
}

TEST(Text, TrimAndRemove)
{
    struct Case { const char* in; const char* out; };
    for (Case c : {Case{"  \t\n", ""}, Case{"  ab", "ab"}, Case{"ab \r\n", "ab"}, Case{" a b ", "a b"}}) {
        Text t(c.in);
        t.trim();
        EXPECT_STREQ(t.c_str(), c.out) << c.in;
        EXPECT_EQ(t.length(), static_cast<int>(std::string(c.out).size()));
    }

    // Removing exactly the whole length succeeds. Asking for more returns false but empties the
    // text as well, so a caller cannot count on the old contents after a failure.
    struct Remove { int n; bool result; const char* rest; };
    for (Remove r : {Remove{2, true, "cde"}, Remove{5, true, ""}, Remove{6, false, ""}, Remove{0, true, "abcde"}}) {
        Text t("abcde");
        EXPECT_EQ(t.removeFirst(r.n), r.result) << r.n;
        EXPECT_STREQ(t.c_str(), r.rest);
    }
    for (Remove r : {Remove{2, true, "abc"}, Remove{5, true, ""}, Remove{6, false, ""}}) {
        Text t("abcde");
        EXPECT_EQ(t.removeLast(r.n), r.result) << r.n;
        EXPECT_STREQ(t.c_str(), r.rest);
    }
    // Without a body even removing nothing fails, whereas "abcde" accepts 0.
    EXPECT_FALSE(Text().removeFirst(0));
}

TEST(Text, Truncate)
{
    Text empty;
    EXPECT_TRUE(empty.truncate(0));
    EXPECT_FALSE(empty.truncate(1));
    Text ab("ab");
    // Unlike removeFirst and removeLast, a truncation that fails leaves the text as it was.
    EXPECT_FALSE(ab.truncate(3));
    EXPECT_STREQ(ab.c_str(), "ab");
    EXPECT_TRUE(ab.truncate(2));
    Text shared(ab);
    // Shortening writes a terminator into the body, so the text must first get its own; otherwise
    // the sharer would be cut to "a" too.
    EXPECT_TRUE(ab.truncate(1));
    EXPECT_STREQ(ab.c_str(), "a");
    EXPECT_STREQ(shared.c_str(), "ab");
}

TEST(Text, CollapseSwapReplaceUpper)
{
    // A run of mixed blanks becomes one space, also at the ends: collapsing does not trim.
    Text t(" a \t\n b ");
    t.collapseBlanks();
    EXPECT_STREQ(t.c_str(), " a b ");
    const struct {
        const char* text;
        const char* collapsed;
    } collapses[] = {
        {"a b", "a b"}, {" a ", " a "}, {"a\tb", "a b"}, {"a  b", "a b"}, {"a\n", "a "}, {"  ", " "},
        {"\r", " "}, {"a b\t", "a b "}, {"ab", "ab"},
    };
    for (const auto& c : collapses) {
        Text original(c.text);
        Text copy(original);
        copy.collapseBlanks();
        EXPECT_STREQ(copy.c_str(), c.collapsed) << c.text;
        EXPECT_STREQ(original.c_str(), c.text) << "a sharer keeps its text";
    }

    Text n("1.234,5");
    n.swapChars('.', ',');
    EXPECT_STREQ(n.c_str(), "1,234.5");

    Text r("Hallo Welt");
    r.replace(6, 4, "Sonne");
    EXPECT_STREQ(r.c_str(), "Hallo Sonne");
    // The count is cut off at the end of the text: from position 5 only the 6 characters " Sonne"
    // remain, and all are replaced.
    r.replace(5, 100, "!");
    EXPECT_STREQ(r.c_str(), "Hallo!");
    // A count of 0 changes nothing, so replace cannot be used to insert.
    r.replace(0, 0, "x");
    EXPECT_STREQ(r.c_str(), "Hallo!");

    // The literal is split because a hex escape takes in every hex digit after it, and the "e"
    // would become part of \xDF. Sharp s and 0xFF have no capital in Latin-1 and stay.
    Text u("stra\xDF" "e \xE4\xF6\xFC \xFF");
    u.toUpper();
    EXPECT_STREQ(u.c_str(), "STRA\xDF" "E \xC4\xD6\xDC \xFF");
}

TEST(Text, AppendPrependAndAssign)
{
    Text t;
    t.append("abcdef", 3);
    EXPECT_STREQ(t.c_str(), "abc");
    t.append(static_cast<const char*>(nullptr));
    t.append('\0');
    EXPECT_EQ(t.length(), 3);
    // The source is the text's own buffer, which growing may replace, so its characters and length
    // must survive until they are copied.
    t.append(t); // a text appended to itself
    EXPECT_STREQ(t.c_str(), "abcabc");
    t.prepend(">");
    EXPECT_STREQ(t.c_str(), ">abcabc");
    t.prepend(t.c_str() + 4); // source inside the own buffer
    EXPECT_STREQ(t.c_str(), "abc>abcabc");

    Text src("shared");
    Text dst;
    dst.prepend(src); // without a body, prepend shares
    EXPECT_TRUE(dst.sharesBodyWith(src));
    Text copy;
    copy.append(src); // append makes a private copy
    EXPECT_FALSE(copy.sharesBodyWith(src));

    Text c;
    c.assign('x');
    EXPECT_STREQ(c.c_str(), "x");
    c.assign('\0');
    EXPECT_TRUE(c.isEmpty());

    Text raw;
    // The raw characters go in one at a time, and a single terminate() closes the string before
    // c_str() is read.
    for (char ch : std::string("12345"))
        raw.appendRaw(ch);
    raw.terminate();
    EXPECT_STREQ(raw.c_str(), "12345");
}

TEST(Text, QueriesAndEmptinessRules)
{
    Text e;
    EXPECT_TRUE(e.equals(EmptyText));
    EXPECT_TRUE(e.equals(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(e.equals(""));
    EXPECT_FALSE(Text("a").equals(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(Text("a").equals(e));
    EXPECT_TRUE(Text("\xC4rger").equalsNoCase("\xE4rger"));
    EXPECT_TRUE(Text("abc").startsWith(""));
    EXPECT_FALSE(e.startsWith("a"));
    EXPECT_TRUE(Text("abc").startsWith("ab"));
    EXPECT_FALSE(Text("ab").startsWith("abc"));

    Text s("abcabc");
    EXPECT_EQ(s.find('c', 0), 2);
    EXPECT_EQ(s.find('c', 3), 5);
    // A start at the length or below zero finds nothing instead of failing, and an empty search
    // string is never found, though startsWith("") is true.
    EXPECT_EQ(s.find('c', 6), -1);
    EXPECT_EQ(s.find('c', -1), -1);
    EXPECT_EQ(s.find("bc", 2), 4);
    EXPECT_EQ(s.find("abc", 4), -1);
    EXPECT_EQ(s.find("", 0), -1);
    EXPECT_EQ(s.count('a'), 2);
    EXPECT_EQ(s.at(6), '\0');
    EXPECT_EQ(s.at(-1), '\0');
}

TEST(Text, Hash)
{
    // The hash is the XOR of two running sums. For a single character both sums equal that
    // character, so the result is 0, the same as for an empty text; equal hashes do not prove
    // equal texts.
    EXPECT_EQ(Text().hash(), 0u);
    EXPECT_NE(Text("ab").hash(), Text("AB").hash());
    // a = 97 + 98 = 195, b = 2 * 97 + 98 = 292, 195 ^ 292 = 487
    EXPECT_EQ(Text("ab").hash(), 487u);
    // Characters count as signed bytes: 0xFF is -1.
    EXPECT_EQ(Text("\xFF").hash(), 0u);
}

TEST(TextCompare, NoCaseAndCollated)
{
    struct Case { const char* a; const char* b; int sign; };
    for (Case c : {Case{"abc", "ABC", 0}, Case{"\xC4rger", "\xE4rger", 0}, Case{"a", "ab", -1},
                   Case{"b", "A", 1}}) {
        int r = compareNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    EXPECT_NE(compareNoCase("\xE9", "E"), 0); // é against E: one byte above 0xC0, one below

    // Umlauts sort with their base letter and sharp s as "ss", and the difference counts only when
    // the rest is equal: "Äpfel" comes after "Apfel" but before "Birne". Case and the accent on é
    // make no difference at all.
    for (Case c : {Case{"\xC4pfel", "Apfel", 1}, Case{"\xC4pfel", "Birne", -1},
                   Case{"Stra\xDF" "e", "Strasse", 1}, Case{"Stra\xDF" "e", "Strat", -1},
                   Case{"\xE9t\xE9", "ETE", 0}, Case{"abc", "ABD", -1}, Case{"\xD6l", "\xC4l", 1},
                   Case{"\xC4l", "\xD6l", -1}, Case{"\xFC", "\xDC", 0}}) {
        int r = compareCollated(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST(TextChars, ClassesAndDigits)
{
    EXPECT_TRUE(CharClass::has('\t', CharClass::Blank));
    EXPECT_FALSE(CharClass::has('\t', CharClass::Printable));
    EXPECT_TRUE(CharClass::has('\xA0', CharClass::Printable));
    EXPECT_FALSE(CharClass::has('\x9F', CharClass::Printable));
    EXPECT_FALSE(CharClass::has('\xD7', CharClass::Letter));
    EXPECT_TRUE(CharClass::has('\xFF', CharClass::Letter));
    EXPECT_TRUE(CharClass::has(':', CharClass::NameStartMark));
    EXPECT_TRUE(CharClass::has('.', CharClass::NameMark));
    EXPECT_EQ(CharClass::table[0x01], 0);

    struct Case { char c; int value; int hex; };
    // Letters continue after 9 without regard to case, and digitValue does not stop at Z: 0xC0
    // gives 192 - 97 + 10 = 105. Callers must therefore check the value against their number base;
    // hexDigitValue does so for 16.
    for (Case c : {Case{'7', 7, 7}, Case{'A', 10, 10}, Case{'f', 15, 15}, Case{'Z', 35, -1},
                   Case{'z', 35, -1}, Case{'\xC0', 105, -1}, Case{'-', -1, -1}}) {
        EXPECT_EQ(digitValue(c.c), c.value) << c.c;
        EXPECT_EQ(hexDigitValue(c.c), c.hex) << c.c;
    }
    char buf[8];
    upperCopy(buf, "a\xE4\xDF");
    EXPECT_STREQ(buf, "A\xC4\xDF");
}
