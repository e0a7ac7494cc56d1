/*
 * Converts between the two encodings byte by byte, sharing one table for the range 0x80 to 0x9F.
 * Towards UTF-8 each byte stands for one code point, so no input can fail. On the way back a byte
 * that begins no complete sequence is copied as it is, and decoding resumes at the very next byte.
 */
#include "foundation/Encoding.h"

#include <cstdint>

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; 0 marks the five bytes Windows-1252 leaves
// unassigned, which pass through as the C1 control of the same value.
constexpr uint16_t high[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Writes one to three bytes, enough for the code points up to 0xFFFF that the table can supply.
// 0x20AC becomes E2 82 AC.
void putUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char fromCodePoint(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // Slots holding 0 match the control code of their own position, so 0x81 comes back as byte
    // 0x81.
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp || (high[i] == 0 && cp == 0x80u + i))
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        auto c = static_cast<uint8_t>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else if (c < 0xA0)
            putUtf8(out, high[c - 0x80] ? high[c - 0x80] : c);
        else
            putUtf8(out, c);
    }
    return out;
}

Text utf8ToCp1252(std::string_view s)
{
    Text out(static_cast<int>(s.size()));
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<uint8_t>(s[i]);
        // 0xC0 and 0xC1 could only start overlong forms and count as malformed. The test for 0xE0
        // also catches 0xF8 and above, which the next statement takes back.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        if (c >= 0xF8)
            extra = 0;
        uint32_t cp = c;
        bool ok = extra > 0;
        if (ok) {
            // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
            // continuation bytes.
            cp = c & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                if (i + k >= s.size() || (static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
            }
        }
        if (ok) {
            out.appendRaw(fromCodePoint(cp));
            i += static_cast<size_t>(extra) + 1;
        } else {
            out.appendRaw(static_cast<char>(c));
            ++i;
        }
    }
    // appendRaw leaves the end unterminated, so this has to come last.
    out.terminate();
    return out;
}
