/*
 * Checks the conversions between Windows-1252, Unicode and UTF-8: single characters byte by byte,
 * whole texts by round trip and by refusal.
 */
#include "foundation/Encoding.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteHasItsCharacterBothWays)
{
    // Byte 0 is left out because each byte is also tested as a one-character C string, which a
    // zero would end at once.
    for (int b = 1; b < 256; ++b) {
        const char in[2] = {static_cast<char>(b), '\0'};
        unsigned char back = 0;
        ASSERT_TRUE(unicodeToCp1252(cp1252ToUnicode(static_cast<unsigned char>(b)), back)) << b;
        EXPECT_EQ(back, b);
        Text exact;
        ASSERT_TRUE(utf8ToCp1252Exact(cp1252ToUtf8(in), exact)) << b;
        EXPECT_STREQ(exact.c_str(), in);
    }
    EXPECT_EQ(cp1252ToUnicode(0x80), U'\x20AC');
    EXPECT_EQ(cp1252ToUnicode(0x8D), U'\x8D'); // unassigned: the control character of that number
    EXPECT_EQ(cp1252ToUnicode(0xFC), U'\xFC');
}

TEST(Cp1252, TheExactConversionRefusesWhatTheCodePageCannotHold)
{
    const std::string cases[] = {
        "\xE6\x98\x9F",         // a CJK character
        "\xF0\x9F\x8C\x9F",     // a four-byte character
        "a\xC3",                // cut-off sequence
        "\xC0\xAF",             // overlong form
        "\xED\xA0\x80",         // surrogate
        std::string("a\0b", 3), // NUL cannot live in a text
    };
    for (const std::string& s : cases) {
        // The preset value shows that a refused conversion leaves the output untouched, with no
        // partial result in it.
        Text out("unchanged");
        EXPECT_FALSE(utf8ToCp1252Exact(s, out)) << s;
        EXPECT_STREQ(out.c_str(), "unchanged");
    }
    Text name;
    // The characters that fit shrink to one byte each: C3 BC becomes FC, and E2 82 AC becomes 80.
    ASSERT_TRUE(utf8ToCp1252Exact("Gr\xC3\xBCne \xE2\x82\xAC.sxmap", name));
    EXPECT_STREQ(name.c_str(), "Gr\xFCne \x80.sxmap");
}
