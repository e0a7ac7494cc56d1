#include "xml/ValueParsers.h"

#include "foundation/Text.h"
#include "xml/ColourNames.h"
#include "xml/EncodedPosition.h"
#include "xml/KeywordIndex.h"

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <locale.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return CharClass::has(c, CharClass::Letter); }

// The white space the C library's conversions skip themselves, in the "C" locale.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* skipBlanks(const char* p)
{
    while (isBlank(*p))
        ++p;
    return p;
}

const char* skipWhitespace(const char* p)
{
    while (isWhitespace(*p))
        ++p;
    return p;
}

const char* skipSpaces(const char* p)
{
    while (*p == ' ')
        ++p;
    return p;
}

// The "C" locale, so that a decimal point is '.' whatever locale the process runs in.
locale_t cLocale()
{
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (made == static_cast<locale_t>(nullptr))
            reportOutOfMemory(); // the "C" locale always exists; only memory can be missing
        return made;
    }();
    return locale;
}

// Digits with an optional fraction and no exponent, 15 digits at most ("60", "-0.38"): the
// digits make an exact integer and the fraction a division by an exact power of ten, so the one
// rounding of the division gives the correctly rounded value, as strtod does.
bool convertShortDecimal(const char* p, double& value, const char*& stop)
{
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = *p == '-';
    const char* q = negative ? p + 1 : p;
    uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    for (; isDigit(*q); ++q, ++count)
        digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    if (*q == '.') {
        for (++q; isDigit(*q); ++q, ++count, ++fraction)
            digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    }
    if (count == 0 || count > 15 || *q == 'e' || *q == 'E')
        return false;
    const double magnitude = static_cast<double>(digits) / powersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    stop = q;
    return true;
}

// The common decimal form ("-12.5e3") through std::from_chars, which rounds exactly as strtod
// does but needs no locale and is much faster. False where strtod has to decide: other white
// space, '+', hexadecimal forms, inf and nan, and results that are not normal numbers (zero
// excepted), for which strtod reports its range error.
bool convertDecimal(const char* p, double& value, const char*& stop)
{
    const char* q = *p == '-' ? p + 1 : p;
    if (!isDigit(*q) && !(*q == '.' && isDigit(q[1])))
        return false;
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X'))
        return false;
    if (convertShortDecimal(p, value, stop))
        return true;
    // The characters a number can consist of; from_chars stops where the number ends.
    const char* last = q;
    while (isDigit(*last) || *last == '.' || *last == 'e' || *last == 'E' || *last == '+' || *last == '-')
        ++last;
    double v = 0;
    const std::from_chars_result result = std::from_chars(p, last, v);
    if (result.ec != std::errc{})
        return false;
    const double magnitude = std::fabs(v);
    if (v != 0 && !(magnitude >= DBL_MIN && magnitude <= DBL_MAX))
        return false;
    value = v;
    stop = result.ptr;
    return true;
}

// strtol's grammar in base 10 (C-locale space, optional sign, digits) for a value range of our
// own: a linear scan that saturates instead of overflowing, however many digits follow.
// Returns 0, -1 (no digits) or 1 (outside [low, high]).
int convertInteger(const char* p, int64_t low, int64_t high, bool allowMinus, int64_t& value,
                   const char** end)
{
    while (isCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        if (negative && !allowMinus)
            return ParseMalformed;
        ++p;
    }
    if (!isDigit(*p))
        return ParseMalformed;
    // Magnitudes are kept below a bound just past every 32-bit limit, so nothing overflows.
    constexpr int64_t bound = int64_t{1} << 40;
    int64_t magnitude = 0;
    for (; isDigit(*p); ++p) {
        if (magnitude < bound)
            magnitude = magnitude * 10 + (*p - '0');
    }
    int64_t v = negative ? -magnitude : magnitude;
    if (end != nullptr)
        *end = p;
    if (v < low || v > high)
        return ParseOutOfRange;
    value = v;
    return ParseOk;
}

// Matches `unit` at p when no letter follows it; returns the position after it or null.
const char* matchUnit(const char* p, const char* unit)
{
    if (*p != *unit)
        return nullptr;
    size_t n = std::strlen(unit);
    if (std::strncmp(p, unit, n) == 0 && !isLetter(p[n]))
        return p + n;
    return nullptr;
}

} // namespace

int parseInt(const char* text, int32_t& out, const char** end)
{
    const char* p = skipBlanks(text);
    if (*p == '\0')
        return ParseEmpty;
    int64_t v = 0;
    int status = convertInteger(p, INT32_MIN, INT32_MAX, true, v, end);
    if (status == ParseOk)
        out = static_cast<int32_t>(v);
    return status;
}

int parseUnsigned(const char* text, uint32_t& out, const char** end)
{
    const char* p = skipBlanks(text);
    if (*p == '\0')
        return ParseEmpty;
    int64_t v = 0;
    int status = convertInteger(p, 0, UINT32_MAX, false, v, end);
    if (status == ParseOk)
        out = static_cast<uint32_t>(v);
    return status;
}

int parseDouble(const char* text, double& out, const char** end)
{
    const char* p = skipBlanks(text);
    if (*p == '\0')
        return ParseEmpty;
    double v = 0;
    const char* stop = nullptr;
    bool rangeError = false;
    if (!convertDecimal(p, v, stop)) {
        char* cStop = nullptr;
        int savedErrno = errno;
        errno = 0;
        v = strtod_l(p, &cStop, cLocale());
        rangeError = errno == ERANGE;
        errno = savedErrno;
        stop = cStop;
    }
    if (stop == p)
        return ParseMalformed;
    if (end != nullptr)
        *end = stop;
    // Both overflow and underflow are reported as a range error: the number is out of range.
    if (rangeError)
        return ParseOutOfRange;
    out = v;
    return ParseOk;
}

int parseFloat(const char* text, float& out, const char** end)
{
    double v = 0;
    int status = parseDouble(text, v, end);
    if (status != ParseOk)
        return status;
    double magnitude = std::fabs(v);
    if (v != 0 && (magnitude > FLT_MAX || magnitude < FLT_MIN))
        return ParseOutOfRange;
    out = static_cast<float>(v);
    return ParseOk;
}

int parseAngle(const char* text, double& out, const char** end)
{
    double v = 0;
    const char* stop = nullptr;
    int status = parseDouble(text, v, &stop);
    if (status != ParseOk)
        return status;
    const char* p = skipWhitespace(stop);
    if (*p == '\xB0') {
        v *= 0.017453292519943295;
        stop = p + 1;
    }
    if (end != nullptr)
        *end = stop;
    out = v;
    return ParseOk;
}

int parseBool(const char* text, bool& out)
{
    if (*skipBlanks(text) == '\0')
        return ParseEmpty;
    static const char* const words[] = {"true", "false", "yes", "no", "on", "off"};
    static const KeywordIndex wordIndex(words);
    int i = lookupKeyword(text, wordIndex);
    if (i < 0)
        return ParseMalformed;
    out = i % 2 == 0;
    return ParseOk;
}

int parseVector(const char* text, float (&out)[3], VectorMode mode, const char** end)
{
    double v[3];
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        const char* stop = nullptr;
        int status = mode == VectorMode::Angle ? parseAngle(p, v[i], &stop) : parseDouble(p, v[i], &stop);
        if (status != ParseOk)
            return status;
        p = stop;
        if (i < 2) {
            p = skipBlanks(p);
            if (*p != ',')
                return ParseMalformed;
            ++p;
        }
    }
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(v[i]);
    if (end != nullptr)
        *end = p;
    return ParseOk;
}

int parseFloatList(const char* text, float* out, int n, int& count, const char** end)
{
    count = 0;
    const char* p = text;
    while (count < n) {
        float v = 0;
        const char* stop = nullptr;
        int status = parseFloat(p, v, &stop);
        if (status != ParseOk)
            return status;
        out[count++] = v;
        p = stop;
        if (count == n)
            break;
        const char* q = skipWhitespace(p);
        bool separated = q != p;
        if (*q == ',') {
            q = skipWhitespace(q + 1);
            separated = true;
        }
        if (!separated || *q == '\0')
            return ParseMalformed;
        p = q;
    }
    if (end != nullptr)
        *end = p;
    return ParseOk;
}

int parseHex(const char* text, uint32_t& out, const char** end)
{
    const char* p = skipBlanks(text);
    if (*p == '\0')
        return ParseEmpty;
    uint32_t v = 0;
    size_t digits = 0;
    for (int d; (d = hexDigitValue(*p)) >= 0; ++p, ++digits)
        v = (v << 4) | static_cast<uint32_t>(d);
    if (digits == 0 || isLetter(*p))
        return ParseMalformed;
    if (digits > 8)
        return ParseOutOfRange;
    if (end != nullptr)
        *end = p;
    out = v;
    return ParseOk;
}

int parseColor(const char* text, uint32_t& out)
{
    const char* p = skipBlanks(text);
    if (*p == '\0')
        return ParseEmpty;
    uint32_t v = 0;
    if (*p == '#') {
        if (parseHex(p + 1, v) != ParseOk)
            return ParseMalformed;
    } else if (!lookupColourName(p, v)) {
        if (!CharClass::has(*p, CharClass::Digit | CharClass::HexLetter) || parseHex(p, v) != ParseOk)
            return ParseMalformed;
    }
    out = v;
    return ParseOk;
}

bool parsePosition(const char* text, float (&out)[3])
{
    const char* p = skipSpaces(text);
    if (*p == '\0')
        return false;
    float v[3];
    if (*p == '-' || isDigit(*p)) {
        if (parseVector(p, v) != ParseOk)
            return false;
    } else {
        // Only the length is looked at here; the text may be huge, so count no further.
        int length = 0;
        while (length <= EncodedPositionLength && p[length] != '\0')
            ++length;
        if (length != EncodedPositionLength || !decodePosition(p, v))
            return false;
    }
    out[0] = v[0];
    out[1] = v[2];
    out[2] = v[1];
    return true;
}

namespace {

bool addPhase(uint32_t& mask, uint32_t phase)
{
    uint32_t bit = phase == 0 ? uint32_t{1} << 31 : uint32_t{1} << (phase - 1);
    if ((mask & bit) != 0)
        return false;
    mask |= bit;
    return true;
}

} // namespace

bool parsePhaseSet(const char* text, uint32_t& mask)
{
    uint32_t result = 0;
    uint32_t a = 0;
    const char* p = nullptr;
    if (parseUnsigned(text, a, &p) != ParseOk)
        return false;
    for (;;) {
        if (a > 32)
            return false;
        p = skipSpaces(p);
        if (*p == '-') {
            uint32_t b = 0;
            if (parseUnsigned(p + 1, b, &p) != ParseOk || b > 32 || b <= a)
                return false;
            for (uint32_t phase = a; phase <= b; ++phase)
                if (!addPhase(result, phase))
                    return false;
        } else if (!addPhase(result, a)) {
            return false;
        }
        p = skipSpaces(p);
        if (*p == '\0')
            break;
        if (*p != ',')
            return false;
        if (parseUnsigned(p + 1, a, &p) != ParseOk)
            return false;
    }
    mask = result;
    return true;
}

int parseDistance(const char* text, double& out)
{
    double v = 0;
    const char* stop = nullptr;
    int status = parseDouble(text, v, &stop);
    if (status != ParseOk)
        return status;
    const char* p = skipWhitespace(stop);
    if (matchUnit(p, "m"))
        v *= 0.000000001;
    else if (matchUnit(p, "km"))
        v *= 0.000001;
    else if (matchUnit(p, "AE"))
        v *= 149.59787;
    else if (matchUnit(p, "LJ"))
        v *= 9460528.44;
    else if (isLetter(*p))
        return ParseMalformed;
    out = v;
    return ParseOk;
}

int parseMass(const char* text, double& out, MassUnit unit)
{
    double v = 0;
    const char* stop = nullptr;
    int status = parseDouble(text, v, &stop);
    if (status != ParseOk)
        return status;
    const char* p = skipWhitespace(stop);
    if (matchUnit(p, "kg"))
        v /= unit == MassUnit::Sun ? 1.9834e30 : 5.9742e24;
    else if (isLetter(*p))
        return ParseMalformed;
    out = v;
    return ParseOk;
}

int parseTemperature(const char* text, double& out)
{
    double v = 0;
    const char* stop = nullptr;
    int status = parseDouble(text, v, &stop);
    if (status != ParseOk)
        return status;
    const char* p = skipWhitespace(stop);
    if (!matchUnit(p, "K"))
        v += 273.16; // no unit, or "oC": Celsius
    if (v < 0)
        return ParseOutOfRange;
    out = v;
    return ParseOk;
}
