#pragma once

// Conversion between the program's Windows-1252 texts and Unicode (UTF-8 file names, terminal
// output, the desktop's strings). It happens only at the platform's edge.

#include "foundation/Text.h"

#include <cstdint>
#include <string>

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
char32_t cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point; false when the code page has none.
bool unicodeToCp1252(char32_t u, unsigned char& c);

std::string cp1252ToUtf8(const Text& text);
std::string cp1252ToUtf8(const char* text);
// Malformed UTF-8 and characters outside the code page fail the whole conversion, unless a
// replacement character is given: then each of them becomes that byte.
bool utf8ToCp1252(const std::string& utf8, Text& out, char replacement = '\0');
