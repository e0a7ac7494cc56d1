/*
 * Converts between Unicode and the Windows-1252 code page, one character at a time or for a whole
 * UTF-8 string. The string conversion decodes a sequence, looks up its byte and gives up at the
 * first character that fails either step.
 */
#include "platform/Cp1252.h"

namespace {

// 0x80 ... 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at s[i]; false for a malformed one (i then moves past one byte).
bool decodeUtf8(const std::string& s, size_t& i, char32_t& u)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        u = b0;
        return true;
    }
    int more;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        u = b0 & 0x1F;
        more = 1;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        u = b0 & 0x0F;
        more = 2;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        u = b0 & 0x07;
        more = 3;
        min = 0x10000;
    } else {
        return false;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return false;
        u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach. Surrogates and values beyond 10FFFF are refused too.
    return u >= min && u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF);
}

} // namespace

char32_t cp1252ToUnicode(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c;
}

bool unicodeToCp1252(char32_t u, unsigned char& c)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        c = static_cast<unsigned char>(u);
        return true;
    }
    // Code points 0x80 to 0x9F also come here: 0x81 stands in the table as itself and converts,
    // while 0x80 is absent and fails.
    for (int k = 0; k < 32; ++k) {
        if (high[k] == u) {
            c = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

bool utf8ToCp1252Exact(const std::string& utf8, Text& out)
{
    Text result(static_cast<int>(utf8.size()));
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t u = 0;
        unsigned char c = 0;
        if (!decodeUtf8(utf8, i, u) || u == 0 || !unicodeToCp1252(u, c))
            return false;
        result.append(static_cast<char>(c));
    }
    // Assigned only after the whole string has converted, so on failure the caller's text is
    // unchanged.
    out = result;
    return true;
}
