/*
 * Pins down the results of the value parsers, mostly with tables of input text and expected
 * outcome. The numeric parsers share one status scheme: 0 for success, -2 for text that is empty
 * or blank, -1 for text that does not fit the form, and 1 for a value out of range. The loops fill
 * the output with a known value first, call the parser, and then compare status, value and often
 * the end position; after a failure the known value should normally still be there. Conversion to
 * double is also compared with the C library on many generated texts and repeated under a locale
 * with a decimal comma.
 */
#include "xml/EncodedPosition.h"
#include "xml/KeywordIndex.h"
#include "xml/ValueParsers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <locale.h>

namespace {

constexpr double Pi = 3.141592653589793;
// Small enough to be exact in int, uint32_t, float and double, so the loops can compare it with ==
// after conversion. No table expects it as a parsed value.
const int Untouched = 0x5EED;

// ---------------------------------------------------------------------------------------------
// Integers

struct IntCase {
    const char* text;
    int status;
    // 64 bits wide so that the signed and the unsigned table can share this type; 4294967295 would
    // not fit in an int32_t.
    int64_t value;    // expected on success
    int consumed;     // characters up to the end position, on success
};

TEST(ParseInt, Table)
{
    // Reading stops at the first character that cannot continue the number: "0x10" gives 0 with
    // one character consumed, and "1.5" gives 1. Leading blanks count as consumed, so "  -17" ends
    // at 5. A sign must be followed directly by a digit, which is why "- 5" fails. The last rows
    // step one past each end of the 32-bit range.
    const IntCase cases[] = {
        {"42", 0, 42, 2},
        {"  -17", 0, -17, 5},
        {"\t+5", 0, 5, 3},
        {"12km", 0, 12, 2},
        {"0x10", 0, 0, 1},
        {"007", 0, 7, 3},
        {"2147483647", 0, 2147483647, 10},
        {"-2147483648", 0, -2147483648LL, 11},
        {"", -2, 0, 0},
        {" \t ", -2, 0, 0},
        {"abc", -1, 0, 0},
        {"- 5", -1, 0, 0},
        {"+", -1, 0, 0},
        {"1.5", 0, 1, 1},
        {"2147483648", 1, 0, 0},
        {"-2147483649", 1, 0, 0},
        {"99999999999999999999999999999", 1, 0, 0},
    };
    for (const IntCase& c : cases) {
        int32_t out = Untouched;
        const char* end = nullptr;
        EXPECT_EQ(parseInt(c.text, out, &end), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            EXPECT_EQ(out, c.value) << c.text;
            EXPECT_EQ(end - c.text, c.consumed) << c.text;
        } else {
            EXPECT_EQ(out, Untouched) << c.text;
        }
    }
}

TEST(ParseUnsigned, Table)
{
    // A minus sign is a format error (-1) rather than a range error, even for "-0", so a negative
    // number never wraps round to a large one. A plus sign is accepted.
    const IntCase cases[] = {
        {"4294967295", 0, 4294967295LL, 10},
        {" +7", 0, 7, 3},
        {"0", 0, 0, 1},
        {"12,3", 0, 12, 2},
        {"4294967296", 1, 0, 0},
        {"-1", -1, 0, 0},
        {"  -0", -1, 0, 0},
        {"", -2, 0, 0},
        {"x", -1, 0, 0},
    };
    for (const IntCase& c : cases) {
        uint32_t out = Untouched;
        const char* end = nullptr;
        EXPECT_EQ(parseUnsigned(c.text, out, &end), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            EXPECT_EQ(out, static_cast<uint32_t>(c.value)) << c.text;
            EXPECT_EQ(end - c.text, c.consumed) << c.text;
        } else {
            EXPECT_EQ(out, static_cast<uint32_t>(Untouched)) << c.text;
        }
    }
}

TEST(ParseInt, ThousandsOfDigitsSaturateWithoutTrouble)
{
    // Far more digits than any integer type holds, so the parser has to notice the overflow while
    // it reads instead of letting an accumulator wrap.
    std::string digits(100000, '9');
    int32_t i = 0;
    uint32_t u = 0;
    EXPECT_EQ(parseInt(digits.c_str(), i), 1);
    EXPECT_EQ(parseUnsigned(digits.c_str(), u), 1);
    // The value decides about the range, not the number of digits: 100000 leading zeros still
    // leave 42.
    std::string zeros = std::string(100000, '0') + "42";
    EXPECT_EQ(parseInt(zeros.c_str(), i), 0);
    EXPECT_EQ(i, 42);
}

// ---------------------------------------------------------------------------------------------
// Floating point

struct DoubleCase {
    const char* text;
    int status;
    double value;
    int consumed;
};

TEST(ParseDouble, Table)
{
    // The comma is not a decimal sign here, so "1,5" gives 1 and stops after one character.
    // Hexadecimal floats are accepted: "0x1p3" is 1 times 2 to the power 3, or 8. Results too
    // small for a double, such as 1e-400, are range errors just like those that are too large.
    const DoubleCase cases[] = {
        {"1.5", 0, 1.5, 3},
        {" \t-2.5e3", 0, -2500, 8},
        {".5", 0, 0.5, 2},
        {"12km", 0, 12, 2},
        {"1,5", 0, 1, 1},
        {"0x1p3", 0, 8, 5},
        {"1e308", 0, 1e308, 5},
        {"", -2, 0, 0},
        {"  ", -2, 0, 0},
        {"abc", -1, 0, 0},
        {"-", -1, 0, 0},
        {",5", -1, 0, 0},
        {"1e400", 1, 0, 0},
        {"-1e400", 1, 0, 0},
        {"1e-400", 1, 0, 0},
    };
    for (const DoubleCase& c : cases) {
        double out = Untouched;
        const char* end = nullptr;
        EXPECT_EQ(parseDouble(c.text, out, &end), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            EXPECT_EQ(out, c.value) << c.text;
            EXPECT_EQ(end - c.text, c.consumed) << c.text;
        } else {
            EXPECT_EQ(out, Untouched) << c.text;
        }
    }
}

TEST(ParseDouble, InfinityAndNanAreNumbersToTheConversion)
{
    // Callers that need a finite number must check for it themselves. parseFloat differs: its
    // table expects a range error for "inf".
    double v = 0;
    EXPECT_EQ(parseDouble("inf", v), 0);
    EXPECT_TRUE(std::isinf(v));
    EXPECT_EQ(parseDouble("nan", v), 0);
    EXPECT_TRUE(std::isnan(v));
}

TEST(ParseDouble, HugeDigitRuns)
{
    double v = 0;
    std::string big = "1" + std::string(200000, '0');
    EXPECT_EQ(parseDouble(big.c_str(), v), 1);
    std::string small = "0." + std::string(200000, '0') + "1";
    EXPECT_EQ(parseDouble(small.c_str(), v), 1);
    // Only the length is extreme here, not the value; the digits beyond a double's precision may
    // affect nothing but the rounding.
    std::string longFraction = "2." + std::string(200000, '5');
    EXPECT_EQ(parseDouble(longFraction.c_str(), v), 0);
    EXPECT_DOUBLE_EQ(v, 2.5555555555555554);
}

TEST(ParseDouble, AgreesBitForBitWithTheCLibrary)
{
    // The common decimal forms take a fast path; its values, range errors and end positions must
    // be exactly those of the C library's conversion in the "C" locale.
    std::vector<std::string> texts = {
        "0", "-0", "0.000", "0e-400", "-0.0e99999", "1e-310", "4.9e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308",
        "1.7976931348623159e308", "9007199254740993", "1e23", "5e", "5e+", "1.", "-.5", ".e5", "-.", "--1", "+1.5",
        "1e5x", "0x10", "-0X1p3", "0x", "1-2", "1e-5-3", "1.2.3", "00012", "\v7", "\n-8", "\r9", "infinity", "-inf",
        "NaN", "nan(12)", "1e99999999999999999999", "1e-99999999999999999999", "0e99999999999999999999",
    };
    // A fixed seed produces the same texts in each run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    // Glued behind the number to test the end position. An exponent mark without digits ("e",
    // "e+", "E-") must be left unread, whereas "5" becomes part of the number.
    const char* suffixes[] = {"", " ", ",", "km", "e", "e+", ".", "-", "x", "\xB0", "E-", "5"};
    for (int i = 0; i < 100000; ++i) {
        char buffer[96];
        double d = 0;
        switch (random() % 6) {
        case 0: { // any finite double, shortest exact and hexadecimal
            const uint64_t bits = random();
            // Uses 64 random bits as a double, which spreads the values over all exponents.
            // Infinities and NaNs are skipped, so slightly fewer than 100000 texts are added.
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d))
                continue;
            // Seventeen significant digits are enough to identify each double; about one text in
            // four is written in hexadecimal instead.
            std::snprintf(buffer, sizeof buffer, random() % 4 == 0 ? "%a" : "%.17g", d);
            break;
        }
        case 1:
            // Values from -2000 to 1999.999 in steps of a thousandth, printed with 0 to 8
            // decimals. The cast to int64_t comes before the subtraction, which would otherwise
            // wrap in unsigned arithmetic.
            std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(random() % 9),
                          static_cast<double>(static_cast<int64_t>(random() % 4000000) - 2000000) / 1000.0);
            break;
        case 2:
            // Exponents run from -350 to 349, past both ends of the range of double, so overflow
            // and underflow turn up as well as ordinary values.
            std::snprintf(buffer, sizeof buffer, "%llu.%llue%d", static_cast<unsigned long long>(random() % 100000),
                          static_cast<unsigned long long>(random() % 1000), static_cast<int>(random() % 700) - 350);
            break;
        case 3: // around the bottom of the normal range and below it
            // Multiplies the smallest normal double by 1 to 1000 and divides by up to 2 to the
            // power 59, which reaches through the subnormal numbers down to zero.
            std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(random() % 18) + 1,
                          DBL_MIN * std::ldexp(static_cast<double>(random() % 1000) + 1, -static_cast<int>(random() % 60)));
            break;
        case 4:
            // Whole numbers of up to 20 digits, more than the 53 bits of a double can hold, so
            // correct rounding matters.
            std::snprintf(buffer, sizeof buffer, "%s%llu", random() % 2 ? "-" : "",
                          static_cast<unsigned long long>(random()));
            break;
        default:
            // No digit before the point, as in ".042" or "-.042".
            std::snprintf(buffer, sizeof buffer, "%s.%03llu", random() % 3 ? "" : "-",
                          static_cast<unsigned long long>(random() % 1000));
            break;
        }
        texts.push_back(std::string(random() % 5 == 0 ? " \t" : "") + buffer + suffixes[random() % std::size(suffixes)]);
    }

    // A locale object of its own lets strtod_l work by "C" rules without changing the locale of
    // the process.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    for (const std::string& text : texts) {
        const char* p = text.c_str();
        // Skipped here so that text of blanks only can be told from text without a number: after
        // this loop an end of string means -2. Other white space, as in "\v7" or "\n-8", is left
        // for strtod_l to skip.
        while (*p == ' ' || *p == '\t')
            ++p;
        char* stop = nullptr;
        // strtod_l sets errno on a range error but does not reset it on success, so a value left
        // by the previous text would be taken for a new error.
        errno = 0;
        const double expected = strtod_l(p, &stop, c);
        const bool rangeError = errno == ERANGE;
        // The order matters: an empty rest comes first, then a conversion that consumed nothing,
        // and only then the range. Whatever the library reports for subnormal results becomes the
        // expectation.
        const int status = *p == '\0' ? -2 : stop == p ? -1 : rangeError ? 1 : 0;
        double v = Untouched;
        const char* end = nullptr;
        ASSERT_EQ(parseDouble(text.c_str(), v, &end), status) << '"' << text << '"';
        if (status == 0) {
            uint64_t got = 0;
            uint64_t want = 0;
            // Comparing the bits tells -0.0 from 0.0, which == would treat as equal. NaNs are left
            // out because several bit patterns are valid for them.
            std::memcpy(&got, &v, sizeof got);
            std::memcpy(&want, &expected, sizeof want);
            if (!std::isnan(expected)) {
                ASSERT_EQ(got, want) << '"' << text << '"';
            }
            ASSERT_EQ(end, stop) << '"' << text << '"';
        }
    }
    freelocale(c);
}

// Makes the process's numeric locale one with a decimal comma, if the machine has or can build
// one; restores "C" at the end.
class CommaLocale {
public:
    // Tries the installed German locales first and otherwise compiles a small one with localedef
    // in a temporary folder. Both ways can fail without a report, so the user must ask
    // decimalIsComma() after construction.
    CommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr && decimalIsComma())
                return;
        // Build a locale that only defines the numeric category.
        char dir[] = "/tmp/astrava-locale-XXXXXX";
        // mkdtemp writes the final name over the X characters, hence the writable array instead of
        // a pointer to a literal.
        if (mkdtemp(dir) == nullptr)
            return;
        std::string source = std::string(dir) + "/comma";
        if (FILE* f = std::fopen(source.c_str(), "w")) {
            // U+002C is the comma and U+002E the full stop, so 1234.5 would be written as 1.234,5.
            std::fputs("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                       "grouping 3;3\nEND LC_NUMERIC\n",
                       f);
            std::fclose(f);
        }
        // The -c option makes localedef write its output in spite of warnings, which a source with
        // a single category produces. Its messages are discarded.
        std::string command = "localedef -c -i " + source + " -f UTF-8 " + dir + "/xx_COMMA.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1)
            return;
        // A non-empty built_ tells the destructor that LOCPATH and the folder have to be undone.
        built_ = dir;
        // Must be set before setlocale, which looks for the new locale in the folder named here.
        setenv("LOCPATH", dir, 1);
        std::setlocale(LC_NUMERIC, "xx_COMMA.UTF-8");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        if (!built_.empty()) {
            unsetenv("LOCPATH");
            // With an error_code, remove_all reports a failure there instead of throwing it out of
            // the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(built_, ignored);
        }
    }
    // Asks the locale in force at the moment, so it is useful both while trying candidates and
    // after construction.
    static bool decimalIsComma() { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string built_; // the folder of a locale built here
};

TEST(ParseDouble, DoesNotDependOnTheProcessLocale)
{
    // A named object, so the locale stays in force until the test ends, including the early exit
    // through GTEST_SKIP.
    CommaLocale locale;
    if (!CommaLocale::decimalIsComma())
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    // Proves that the comma really is in effect; otherwise the checks below could pass under
    // ordinary "C" rules and show nothing.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5); // the C library now reads a comma
    double v = 0;
    EXPECT_EQ(parseDouble("1.5", v), 0);
    EXPECT_EQ(v, 1.5);
    const char* end = nullptr;
    EXPECT_EQ(parseDouble("1,5", v, &end), 0);
    EXPECT_EQ(v, 1.0);
    float f[3];
    EXPECT_TRUE(parsePosition("1.25,2.5,3.75", f));
    EXPECT_EQ(f[0], 1.25f);
    // The third number of the text: parsePosition swaps the second and third on storing.
    EXPECT_EQ(f[1], 3.75f);
}

TEST(ParseFloat, Table)
{
    // The rows lie close to the limits of float: 3.4e38 fits and 3.5e38 does not, 1.2e-38 is just
    // above the smallest normal value and 1e-38 just below it. Results below that are range errors
    // although float has subnormals, but a true zero is accepted.
    const DoubleCase cases[] = {
        {"3.4e38", 0, 3.4e38f, 6},
        {"-3.4e38", 0, -3.4e38f, 7},
        {"1.2e-38", 0, 1.2e-38f, 7},
        {"0", 0, 0, 1},
        {"-0", 0, 0, 2},
        {"0.1", 0, 0.1f, 3},
        {"3.5e38", 1, 0, 0},
        {"1e-38", 1, 0, 0},
        {"-1e-39", 1, 0, 0},
        {"inf", 1, 0, 0},
        {"1e400", 1, 0, 0},
        {"", -2, 0, 0},
        {"x", -1, 0, 0},
    };
    for (const DoubleCase& c : cases) {
        float out = Untouched;
        const char* end = nullptr;
        EXPECT_EQ(parseFloat(c.text, out, &end), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            // The table holds doubles, and 0.1 as a double differs from 0.1 as a float, so the
            // expected value is narrowed first.
            EXPECT_EQ(out, static_cast<float>(c.value)) << c.text;
            EXPECT_EQ(end - c.text, c.consumed) << c.text;
        } else {
            EXPECT_EQ(out, static_cast<float>(Untouched)) << c.text;
        }
    }
}

TEST(ParseAngle, Table)
{
    // Byte 0xB0 is the degree sign in Latin-1 and turns degrees into radians. White space may
    // stand before it and is then consumed, so "180 \xB0" ends at 5. Without the sign the end
    // stays directly behind the number: "1.5  " ends at 3, not at 5.
    const DoubleCase cases[] = {
        {"90\xB0", 0, Pi / 2, 3},
        {"1.5", 0, 1.5, 3},
        {"180 \xB0", 0, Pi, 5},
        {"-45\t\n\xB0", 0, -Pi / 4, 6},
        {"1.5 rad", 0, 1.5, 3},
        {"1.5  ", 0, 1.5, 3},
        {"\xB0", -1, 0, 0},
        {"", -2, 0, 0},
        {"1e999\xB0", 1, 0, 0},
    };
    for (const DoubleCase& c : cases) {
        double out = Untouched;
        const char* end = nullptr;
        EXPECT_EQ(parseAngle(c.text, out, &end), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
            EXPECT_EQ(end - c.text, c.consumed) << c.text;
        }
    }
    double right = 0;
    ASSERT_EQ(parseAngle("90\xB0", right), 0);
    // Exact on purpose, unlike the table: the result must be the number times this very factor,
    // with no other rounding on the way.
    EXPECT_EQ(right, 90 * 0.017453292519943295);
}

// ---------------------------------------------------------------------------------------------
// Booleans and keywords

TEST(ParseBool, Table)
{
    // Six lower-case words match exactly. Neighbouring blanks are not trimmed, so "true " is
    // refused, but text made only of blanks still counts as empty.
    const struct {
        const char* text;
        int status;
        bool value;
    } cases[] = {
        {"true", 0, true},   {"yes", 0, true},    {"on", 0, true},
        {"false", 0, false}, {"no", 0, false},    {"off", 0, false},
        {"On", -1, false},   {" true", -1, false}, {"true ", -1, false},
        {"TRUE", -1, false}, {"1", -1, false},    {"onn", -1, false},
        {"", -2, false},     {" \t", -2, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a parser that reported success without
        // storing anything would be caught.
        bool out = !c.value;
        EXPECT_EQ(parseBool(c.text, out), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

TEST(LookupKeyword, ExactAndFirstMatch)
{
    // "sphere" stands at 1 and 3 and the lookup must give the first. "Sphere" has an index of its
    // own because case counts.
    static const char* const table[] = {"none", "sphere", "Sphere", "sphere"};
    const KeywordIndex index(table);
    EXPECT_EQ(lookupKeyword("none", index), 0);
    EXPECT_EQ(lookupKeyword("sphere", index), 1);
    EXPECT_EQ(lookupKeyword("Sphere", index), 2);
    EXPECT_EQ(lookupKeyword("SPHERE", index), -1);
    EXPECT_EQ(lookupKeyword(" none", index), -1);
    EXPECT_EQ(lookupKeyword("", index), -1);
    // This index covers the first entry only, so "sphere" lies outside it.
    EXPECT_EQ(lookupKeyword("sphere", KeywordIndex(table, 1)), -1);
}

// ---------------------------------------------------------------------------------------------
// Vectors and lists

TEST(ParseVector, Table)
{
    // The status follows the range of double, not of float: "1e300" succeeds and is stored as
    // infinity, while "1e999" gives 1. A failure in any part decides the whole, hence -2 for
    // "1,2,", whose third part is empty, and -1 for "1,2", which lacks the second comma. A degree
    // sign is accepted in Angle mode; in Plain mode it stands where the comma is expected.
    const struct {
        const char* text;
        VectorMode mode;
        int status;
        float x, y, z;
        int consumed;
    } cases[] = {
        {"1,2,3", VectorMode::Plain, 0, 1, 2, 3, 5},
        {" 1 , 2\t,3", VectorMode::Plain, 0, 1, 2, 3, 9},
        {"1,2,3xyz", VectorMode::Plain, 0, 1, 2, 3, 5},
        {"-1.5e2,0,.25", VectorMode::Plain, 0, -150, 0, 0.25f, 12},
        {"1e300,0,0", VectorMode::Plain, 0, INFINITY, 0, 0, 9},
        {"90\xB0,0,180\xB0", VectorMode::Angle, 0, static_cast<float>(Pi / 2), 0, static_cast<float>(Pi), 10},
        {"1,2,3", VectorMode::Angle, 0, 1, 2, 3, 5},
        {"90\xB0,0,0", VectorMode::Plain, -1, 0, 0, 0, 0},
        {"1 2 3", VectorMode::Plain, -1, 0, 0, 0, 0},
        {"1,2;3", VectorMode::Plain, -1, 0, 0, 0, 0},
        {"1,,3", VectorMode::Plain, -1, 0, 0, 0, 0},
        {"1,2,", VectorMode::Plain, -2, 0, 0, 0, 0},
        {"1,2", VectorMode::Plain, -1, 0, 0, 0, 0},
        {"", VectorMode::Plain, -2, 0, 0, 0, 0},
        {"1e999,0,0", VectorMode::Plain, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        float out[3] = {7, 7, 7};
        const char* end = nullptr;
        EXPECT_EQ(parseVector(c.text, out, c.mode, &end), c.status) << '"' << c.text << '"';
        if (c.status == 0) {
            EXPECT_FLOAT_EQ(out[0], c.x) << c.text;
            EXPECT_FLOAT_EQ(out[1], c.y) << c.text;
            EXPECT_FLOAT_EQ(out[2], c.z) << c.text;
            EXPECT_EQ(end - c.text, c.consumed) << c.text;
        } else {
            // The first number of "1,2;3" is readable, yet it must not be stored when a later part
            // fails.
            EXPECT_EQ(out[0], 7) << c.text;
        }
    }
}

TEST(ParseFloatList, Table)
{
    // In contrast to parseVector, the numbers read before a failure stay stored and count says how
    // many: "1,2" with n = 3 gives -1 and count 2. Blanks, a comma, or both separate numbers, but
    // two commas do not. Nothing behind the nth number is examined, so "1 2 3 x" succeeds.
    const struct {
        const char* text;
        int n;
        int status;
        int count;
        float values[4];
    } cases[] = {
        {"1 2, 3", 3, 0, 3, {1, 2, 3}},
        {"1,2", 3, -1, 2, {1, 2}},
        {"1 , 2 ,3", 3, 0, 3, {1, 2, 3}},
        {"1\n2\t3", 3, 0, 3, {1, 2, 3}},
        {"1 2 3 4", 3, 0, 3, {1, 2, 3}},
        {"1 2 3 x", 3, 0, 3, {1, 2, 3}},
        {"1 2 ", 3, -1, 2, {1, 2}},
        {"1;2;3", 3, -1, 1, {1}},
        {"1,x", 3, -1, 1, {1}},
        {"1,,2", 3, -1, 1, {1}},
        {"1, 1e39", 3, 1, 1, {1}},
        {"", 3, -2, 0, {}},
        {"5", 1, 0, 1, {5}},
        {"0.5,-0.25,1e3,2", 4, 0, 4, {0.5f, -0.25f, 1000, 2}},
    };
    for (const auto& c : cases) {
        float out[4] = {};
        // Starts at -1, so the expected 0 for empty text shows that the parser sets the count on
        // failure as well.
        int count = -1;
        EXPECT_EQ(parseFloatList(c.text, out, c.n, count), c.status) << '"' << c.text << '"';
        EXPECT_EQ(count, c.count) << c.text;
        for (int i = 0; i < c.count && i < 4; ++i)
            EXPECT_EQ(out[i], c.values[i]) << c.text << " #" << i;
    }
}

TEST(ParseFloatList, EndPositionAfterTheLastNumber)
{
    float out[2];
    int count = 0;
    const char* text = "1, 2 rest";
    const char* end = nullptr;
    ASSERT_EQ(parseFloatList(text, out, 2, count, &end), 0);
    // Position 4 is right behind the 2; the blank that follows is not consumed.
    EXPECT_EQ(end - text, 4);
}

// ---------------------------------------------------------------------------------------------
// Hexadecimal numbers and colours

TEST(ParseHex, Table)
{
    // The limit is eight digits, not the value: "00000000a" has nine and gives 1 although it would
    // be only 10. A blank or a minus ends the number, while a letter such as g or the byte 0xE4
    // directly behind the digits spoils it.
    const struct {
        const char* text;
        int status;
        uint32_t value;
    } cases[] = {
        {"ff8000", 0, 0xff8000},   {"  1A", 0, 0x1a},        {"80ff8000", 0, 0x80ff8000},
        {"FFFFFFFF", 0, 0xffffffff}, {"00000000a", 1, 0},    {"12 x", 0, 0x12},
        {"12-3", 0, 0x12},          {"12G456", -1, 0},       {"12g", -1, 0},
        {"12\xE4", -1, 0},          {"123456789", 1, 0},     {"", -2, 0},
        {" ", -2, 0},               {"xyz", -1, 0},          {"#12", -1, 0},
    };
    for (const auto& c : cases) {
        uint32_t out = Untouched;
        EXPECT_EQ(parseHex(c.text, out), c.status) << '"' << c.text << '"';
        EXPECT_EQ(out, c.status == 0 ? c.value : static_cast<uint32_t>(Untouched)) << c.text;
    }
}

TEST(ParseColor, Table)
{
    // Names match in any case; other text is read as hexadecimal with or without "#", so "add" is
    // 0xADD. Short forms are not expanded: "#fff" stays 0xFFF. Failures of the number are all
    // reported as -1, even nine digits, for which parseHex itself gives 1. Several well-known web
    // colour names are not accepted.
    const struct {
        const char* text;
        int status;
        uint32_t value;
    } cases[] = {
        {"Red", 0, 0xFF0000},      {"red", 0, 0xFF0000},        {"RED", 0, 0xFF0000},
        {"#ff8000", 0, 0xFF8000},  {"ff8000", 0, 0xFF8000},     {"#80ff8000", 0, 0x80FF8000},
        {"  #fff", 0, 0xFFF},      {"# 12", 0, 0x12},           {" white", 0, 0xFFFFFF},
        {"mediumpurple", 0, 0x9370DB}, {"MediumPurple", 0, 0x9370DB}, {"grey", 0, 0x808080},
        {"add", 0, 0xADD},         {"0", 0, 0},                 {"beige", 0, 0xF5F5DC},
        {"#123456789", -1, 0},     {"#12G456", -1, 0},          {"#", -1, 0},
        {"cyan", -1, 0},           {"magenta", -1, 0},          {"bisque", -1, 0},
        {"blanchedalmond", -1, 0}, {"zzz", -1, 0},              {"red ", -1, 0},
        {"-1", -1, 0},             {"", -2, 0},                 {" \t", -2, 0},
    };
    for (const auto& c : cases) {
        uint32_t out = Untouched;
        EXPECT_EQ(parseColor(c.text, out), c.status) << '"' << c.text << '"';
        EXPECT_EQ(out, c.status == 0 ? c.value : static_cast<uint32_t>(Untouched)) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------
// Positions

TEST(ParsePosition, Table)
{
    // Kept in named variables because the table stores only pointers into these strings, which
    // must stay alive through the loop.
    const Text token = encodePosition(1.5f, -2.0f, 1e20f, 7);
    const std::string spacedToken = "   " + std::string(token.c_str());
    const std::string longToken = std::string(token.c_str()) + " ";
    // Two forms are accepted, three plain numbers or a token from encodePosition, and both store
    // the second and third value swapped: "1,2,3" becomes 1, 3, 2. Plain numbers are pickier at
    // the start than parseDouble, which takes ".5" and a leading tab. Spaces may stand before a
    // token, but one behind it makes the text fail.
    const struct {
        const char* text;
        bool ok;
        float x, y, z; // as stored: vertical axis second
    } cases[] = {
        {"1,2,3", true, 1, 3, 2},
        {" -1.5 , 0 ,2", true, -1.5f, 2, 0},
        {"0.5,1e3,-7 light years", true, 0.5f, -7, 1000},
        {token.c_str(), true, 1.5f, 1e20f, -2.0f},
        {spacedToken.c_str(), true, 1.5f, 1e20f, -2.0f},
        {"+1,2,3", false, 0, 0, 0},
        {".5,1,2", false, 0, 0, 0},
        {"\t1,2,3", false, 0, 0, 0},
        {"1,2", false, 0, 0, 0},
        {"-", false, 0, 0, 0},
        {"Sol", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"   ", false, 0, 0, 0},
        {longToken.c_str(), false, 0, 0, 0},
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        float out[3] = {9, 9, 9};
        EXPECT_EQ(parsePosition(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out[0], c.x) << c.text;
            EXPECT_EQ(out[1], c.y) << c.text;
            EXPECT_EQ(out[2], c.z) << c.text;
        } else {
            EXPECT_EQ(out[0], 9) << c.text;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Phase sets

TEST(ParsePhaseSet, Table)
{
    // Number n sets bit n - 1, so "2 - 4, 6" gives 0x0E plus 0x20, or 0x2E. Both 0 and 32 stand
    // for bit 31, which makes "0,32" a duplicate and "0-31" the full set. Duplicates are refused,
    // also between a range and a single number, and a range must rise. A tab is accepted behind a
    // comma or dash but not before it.
    const struct {
        const char* text;
        bool ok;
        uint32_t mask;
    } cases[] = {
        {"1", true, 0x1},
        {"1,3", true, 0x5},
        {"1-3", true, 0x7},
        {"2 - 4, 6", true, 0x2E},
        {"1 ,\t2", true, 0x3},
        {"1 -\t3", true, 0x7},
        {" 5", true, 0x10},
        {"0", true, 0x80000000},
        {"32", true, 0x80000000},
        {"1-32", true, 0xFFFFFFFF},
        {"0-31", true, 0xFFFFFFFF},
        {"7 ", true, 0x40},
        {"0,32", false, 0},
        {"0-32", false, 0},
        {"33", false, 0},
        {"1-33", false, 0},
        {"3-3", false, 0},
        {"3-2", false, 0},
        {"1,1", false, 0},
        {"1-3,2", false, 0},
        {"1\t,2", false, 0},
        {"1\t-2", false, 0},
        {"", false, 0},
        {"1,", false, 0},
        {"1,,2", false, 0},
        {"a", false, 0},
        {"1 2", false, 0},
        {"1-", false, 0},
        {"-1", false, 0},
        {"1,-2", false, 0},
        {"1;2", false, 0},
        {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t mask = 0xABCD;
        EXPECT_EQ(parsePhaseSet(c.text, mask), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(mask, c.ok ? c.mask : 0xABCDu) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------
// Units

struct UnitCase {
    const char* text;
    int status;
    double value;
};

TEST(ParseDistance, Table)
{
    // The number is multiplied by the factor of its unit, and a bare number has factor 1: "12km"
    // gives 12 * 0.000001. Unit names are case-sensitive and must match as a whole, so "kmh"
    // fails, while a digit ends the name, so "5 m2" reads as m. A character such as "!" means that
    // no unit is given.
    const UnitCase cases[] = {
        {"12", 0, 12},
        {"12km", 0, 12 * 0.000001},
        {"12 m", 0, 12 * 0.000000001},
        {"1 AE", 0, 149.59787},
        {"2\tLJ", 0, 2 * 9460528.44},
        {"5 m2", 0, 5 * 0.000000001},
        {"12 !", 0, 12},
        {"12 kmh", -1, 0},
        {"12 x", -1, 0},
        {"2 ae", -1, 0},
        {"3 \xE4", -1, 0},
        {"12 mm", -1, 0},
        {"", -2, 0},
        {"km", -1, 0},
        {"1e400 km", 1, 0},
    };
    for (const UnitCase& c : cases) {
        double out = Untouched;
        EXPECT_EQ(parseDistance(c.text, out), c.status) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.status == 0 ? c.value : Untouched) << c.text;
    }
}

TEST(ParseMass, Table)
{
    // A bare number is already in the requested unit. With kg it is divided by the mass of that
    // unit, so 5.9742e24 kg is 1 for Planet but about 0.000003 for Sun.
    const struct {
        const char* text;
        MassUnit unit;
        int status;
        double value;
    } cases[] = {
        {"2", MassUnit::Sun, 0, 2},
        {"1.9834e30 kg", MassUnit::Sun, 0, 1},
        {"5.9742e24kg", MassUnit::Planet, 0, 1},
        {"5.9742e24 kg", MassUnit::Sun, 0, 5.9742e24 / 1.9834e30},
        {"1 !", MassUnit::Planet, 0, 1},
        {"1 t", MassUnit::Sun, -1, 0},
        {"1 kgs", MassUnit::Sun, -1, 0},
        {"1 Kg", MassUnit::Sun, -1, 0},
        {"", MassUnit::Planet, -2, 0},
    };
    for (const auto& c : cases) {
        double out = Untouched;
        EXPECT_EQ(parseMass(c.text, out, c.unit), c.status) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.status == 0 ? c.value : Untouched) << c.text;
    }
}

TEST(ParseTemperature, Table)
{
    // Only a unit of exactly K leaves the number as it is; in the other successful rows 273.16 is
    // added, so "12 F" and "12 Kelvin" both give 285.16. The limit applies to the sum: -273.16
    // gives exactly 0 and passes, while -300 gives -26.84 and is a range error.
    const UnitCase cases[] = {
        {"5500", 0, 5500 + 273.16},
        {"5778 K", 0, 5778},
        {"5778K", 0, 5778},
        {"20 oC", 0, 20 + 273.16},
        {"0 K", 0, 0},
        {"-273.16", 0, 0},
        {"12 F", 0, 12 + 273.16},
        {"12 Kelvin", 0, 12 + 273.16},
        {"-300", 1, 0},
        {"-1 K", 1, 0},
        {"", -2, 0},
        {"warm", -1, 0},
    };
    for (const UnitCase& c : cases) {
        double out = Untouched;
        EXPECT_EQ(parseTemperature(c.text, out), c.status) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.status == 0 ? c.value : Untouched) << c.text;
    }
}

} // namespace
