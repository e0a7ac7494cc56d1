#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheWayThroughUtf8)
{
    for (int b = 1; b < 256; ++b) {
        char in[2] = {static_cast<char>(b), '\0'};
        Text back;
        ASSERT_TRUE(utf8ToCp1252(cp1252ToUtf8(in), back)) << b;
        EXPECT_EQ(back.length(), 1) << b;
        EXPECT_EQ(static_cast<unsigned char>(back.at(0)), b) << b;
    }
}

TEST(Cp1252, BytesOfTheUpperHalfMeanTheirCodePageCharacters)
{
    struct Case {
        const char* text;
        const char* utf8;
    } cases[] = {
        {"Fenster schlie\xDF" "en", "Fenster schlie\xC3\x9F" "en"},
        {"\x80", "\xE2\x82\xAC"},              // euro sign
        {"\x84\x93", "\xE2\x80\x9E\xE2\x80\x9C"}, // German quotes
        {"\xA0", "\xC2\xA0"},                  // no-break space
        {"\x81", "\xC2\x81"},                  // unassigned: the control character of that number
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.text), c.utf8) << c.text;
        Text back;
        ASSERT_TRUE(utf8ToCp1252(c.utf8, back));
        EXPECT_STREQ(back.c_str(), c.text);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageFailOrAreReplaced)
{
    const std::string cases[] = {
        "\xE6\x98\x9F",      // a CJK character
        "\xF0\x9F\x8C\x9F",  // a four-byte character
        "a\xC3",             // cut-off sequence
        "\xC0\xAF",          // overlong form
        "\xED\xA0\x80",      // surrogate
        std::string("a\0b", 3), // NUL cannot live in a text
    };
    for (const std::string& s : cases) {
        Text out("unchanged");
        EXPECT_FALSE(utf8ToCp1252(s, out)) << s;
        EXPECT_STREQ(out.c_str(), "unchanged");
        ASSERT_TRUE(utf8ToCp1252(s, out, '?'));
        EXPECT_NE(out.find('?'), -1) << s;
    }
    Text star;
    ASSERT_TRUE(utf8ToCp1252("Stern \xE6\x98\x9F.sxmap", star, '?'));
    EXPECT_STREQ(star.c_str(), "Stern ?.sxmap");
}
