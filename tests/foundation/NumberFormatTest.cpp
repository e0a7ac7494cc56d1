#include "foundation/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// Runs a formatter on an empty text and on one whose buffer still holds stale characters behind
// a short prefix. A formatter that forgets the terminator, or that touches what was there
// before, shows it in the second text.
void expectAppends(const std::function<void(Text&)>& format, const std::string& expected)
{
    Text fresh;
    format(fresh);
    EXPECT_EQ(std::string(fresh.c_str()), expected);
    EXPECT_EQ(fresh.length(), static_cast<int>(expected.size()));

    Text used("a,b.#########################################################");
    used.truncate(4);
    format(used);
    EXPECT_EQ(std::string(used.c_str()), "a,b." + expected);
    EXPECT_EQ(used.length(), static_cast<int>(expected.size()) + 4);
}

} // namespace

TEST(NumberFormat, Integers)
{
    struct Case { int32_t n; const char* text; };
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000, "1000"}, {-1234567, "-1234567"},
        {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends([&](Text& t) { appendInt(t, c.n); }, c.text);
    }

    struct UCase { uint32_t n; const char* dec; const char* hex; };
    const UCase ucases[] = {
        {0, "0", "0"}, {9, "9", "9"}, {0x1f, "31", "1f"}, {0x10, "16", "10"},
        {0xabcdef01u, "2882400001", "abcdef01"}, {UINT32_MAX, "4294967295", "ffffffff"},
    };
    for (const UCase& c : ucases) {
        SCOPED_TRACE(c.dec);
        expectAppends([&](Text& t) { appendUnsigned(t, c.n); }, c.dec);
        expectAppends([&](Text& t) { appendHex(t, c.n); }, c.hex);
    }
}

TEST(NumberFormat, VisibleChar)
{
    struct Case { char c; const char* text; };
    const Case cases[] = {
        {'a', "a"}, {' ', " "}, {'\xE4', "\xE4"}, // a printable Latin-1 letter stays itself
        {'\t', "[hex 9]"}, {'\n', "[hex a]"}, {'\x7F', "[hex 7f]"}, {'\x80', "[hex 80]"},
        {'\x01', "[hex 1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends([&](Text& t) { appendVisibleChar(t, c.c); }, c.text);
    }
}

TEST(NumberFormat, RealRoundingAndGrouping)
{
    struct Case { double x; int precision; bool grouping; const char* text; };
    const Case cases[] = {
        {1234.5, 1, true, "1.234,5"},
        {1234, 0, true, "1.234"},
        {1234, 0, false, "1234"},
        {2.5, 0, false, "3"},              // halves round up
        {0.4, 0, false, "0"},
        {0.1, 1, false, "0,1"},
        {2.0, 1, false, "2"},              // no decimals for a whole number
        {1.5, 3, false, "1,5"},            // trailing zeros go
        {0.05, 1, false, "0,1"},
        {0.04, 1, false, "0"},             // rounds to nothing: the comma goes too
        {1e-9, 3, false, "0"},
        {3.14159, 2, false, "3,14"},
        {999.96, 1, true, "1.000"},        // the carry reaches the integer part and its grouping
        {0.99996, 4, false, "1"},
        {1234567.891, 2, true, "1.234.567,89"},
        {123456, 0, true, "123.456"},
        {12, 0, true, "12"},
        {1000000, 0, true, "1.000.000"},
        {-1234.5, 1, true, "-1.234,5"},
        {0.125, 6, false, "0,125"},
        {-0.0, 1, false, "-0"},
        {0.0, 2, true, "0"},
        {4294967296.0, 0, true, "4.294.967.296"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends([&](Text& t) { appendReal(t, c.x, c.precision, c.grouping); }, c.text);
    }
}

TEST(NumberFormat, RealScientific)
{
    struct Case { double x; int precision; const char* text; };
    const Case cases[] = {
        {0.00123, -3, "1,23e-3"},
        {0.005, -3, "5e-3"},
        {-0.00123, -3, "-1,23e-3"},
        {12345.678, -3, "1,23e4"},
        {5, -1, "5e0"},
        {0.5, -2, "5e-1"},
        {12345.678, -5, "1,2346e4"},
        // An exact power of ten below one keeps the mantissa 10: the exponent is taken one lower
        // for every value under one.
        {0.001, -3, "10e-4"},
        // Rounding may carry the mantissa to 10 as well.
        {9.9996, -3, "10e0"},
        // The smallest subnormal: the scaling factor 10^324 alone would overflow.
        {4.9406564584124654e-324, -3, "4,94e-324"},
        {-0.0, -3, "-0e0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends([&](Text& t) { appendReal(t, c.x, c.precision, false); }, c.text);
    }
}

TEST(NumberFormat, RealNonFiniteValuesDoNotHang)
{
    const double inf = std::numeric_limits<double>::infinity();
    expectAppends([&](Text& t) { appendReal(t, inf, 2, true); }, "inf");
    expectAppends([&](Text& t) { appendReal(t, -inf, -3, false); }, "-inf");
    expectAppends([&](Text& t) { appendReal(t, std::numeric_limits<double>::quiet_NaN(), 1, false); }, "nan");
}

TEST(NumberFormat, RealAgreesWithDecimalRounding)
{
    // Whole numbers come out digit for digit, and decimals agree with the C library's correctly
    // rounded conversion wherever the value is not a binary tie (ties round up here, to even
    // there). A sweep over whole numbers and a grid of decimals.
    for (int i = 0; i < 2000000; i += 7) {
        Text t;
        appendReal(t, i, 0, false);
        ASSERT_EQ(std::string(t.c_str()), std::to_string(i));
    }
    for (int p = 1; p <= 6; ++p) {
        for (int k = 0; k < 20000; ++k) {
            double x = (k * 7919.0 + 0.123456789 * k) / 997.0;
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.*f", p, x);
            std::string expected = buffer;
            while (expected.back() == '0')
                expected.pop_back();
            if (expected.back() == '.')
                expected.pop_back();
            for (char& ch : expected)
                if (ch == '.')
                    ch = ',';
            Text t;
            appendReal(t, x, p, false);
            ASSERT_EQ(std::string(t.c_str()), expected) << "x=" << x << " p=" << p;
        }
    }
}

TEST(NumberFormat, Magnitudes)
{
    struct Case { double x; int precision; const char* text; };
    const Case cases[] = {
        {2345.6, 3, "2.345,6"},            // below a million: one decimal, grouped
        {999999.94, 3, "999.999,9"},
        {-5e6, 3, "-5.000.000"},           // negative values never reach the words
        {2.5e6, 3, "2,5 Mio."},
        {123456789, 3, "123,457 Mio."},
        {123456789, 0, "123 Mio."},
        {1.5e9, 3, "1,5 Mrd."},
        {1e9, 3, "1 Mrd."},
        {2.5e12, 2, "2,5 Bio."},
        {1.5e15, 3, "1,5e15 "},            // scientific with a trailing space
        {2.5e20, 1, "2,5e20 "},
        // The factors are single-precision constants. 1234500.0001 * 1e-6 is 1.2345000001, which
        // would round up; 1e-6f is slightly below 1e-6 and gives 1.234499997.
        {1234500.0001, 3, "1,234 Mio."},
        {1234500001, 3, "1,234 Mrd."},     // 1e-9f: 1.234499966 instead of 1.234500001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends([&](Text& t) { appendMagnitude(t, c.x, c.precision); }, c.text);
    }
}

TEST(NumberFormat, LightYearsDaysAndSmallValues)
{
    struct Case { std::function<void(Text&)> format; const char* text; };
    const Case cases[] = {
        {[](Text& t) { appendLightYears(t, 4.37); }, "4,4 LJ"},
        {[](Text& t) { appendLightYears(t, 2.5e6); }, "2,5 Mio. LJ"},
        {[](Text& t) { appendLightYears(t, 2e15); }, "2e15  LJ"},
        {[](Text& t) { appendDays(t, 365.25); }, "365,25 d"},
        {[](Text& t) { appendDays(t, 0.5); }, "0,5 d"},
        {[](Text& t) { appendDays(t, 730.48); }, "730,48 d"},
        {[](Text& t) { appendDays(t, 730.4844); }, "2 a"},    // two years of 365.2422 days
        {[](Text& t) { appendDays(t, 1000); }, "2,74 a"},
        {[](Text& t) { appendDays(t, 1e6); }, "2.737,91 a"}, // years are grouped
        {[](Text& t) { appendSmall(t, 0.01); }, "0,01"},
        {[](Text& t) { appendSmall(t, 1234.5678); }, "1234,568"},
        {[](Text& t) { appendSmall(t, 0.00999); }, "9,99e-3"},
        {[](Text& t) { appendSmall(t, 0.0); }, "0"},
        {[](Text& t) { appendSmall(t, -2.0); }, "-2e0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends(c.format, c.text);
    }
}

TEST(NumberFormat, Positions)
{
    struct Case { Vec3 v; const char* text; };
    const Case cases[] = {
        {{1.5f, -2.25f, 0.0f}, "1.5,-2.25,0"},
        {{1234.5f, 0.000001f, -0.125f}, "1234.5,0,-0.125"}, // no grouping; tiny values vanish
        {{0.123456f, 10.0f, -0.0f}, "0.12346,10,-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAppends([&](Text& t) { appendPosition(t, c.v); }, c.text);
    }

    // The exchange of decimal marks and separators is the position's own: a sentence before it
    // keeps its German punctuation.
    Text t("Abstand 1.234,5 LJ, bei ");
    appendPosition(t, {1.5f, 2.0f, -3.0f});
    EXPECT_STREQ(t.c_str(), "Abstand 1.234,5 LJ, bei 1.5,2,-3");
}
