#pragma once

// Character by character between the program's Windows-1252 texts and Unicode, for the Qt
// strings of the desktop, and a conversion from UTF-8 that refuses what the code page cannot
// hold (a file name with such a character could not be opened again). The everyday conversions,
// which replace such characters, are those of foundation/Encoding.h.

#include "foundation/Text.h"

#include <string>

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
char32_t cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point; false when the code page has none.
bool unicodeToCp1252(char32_t u, unsigned char& c);

// False (and `out` unchanged) for malformed UTF-8, a NUL, or a character outside the code page.
bool utf8ToCp1252Exact(const std::string& utf8, Text& out);
