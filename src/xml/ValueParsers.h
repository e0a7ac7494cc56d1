#pragma once

// Parsers for the value types attributes are written in. Each takes a NUL-terminated text.
//
// Status (int) unless noted otherwise:
//    0  success (ParseOk)
//   -2  the text is empty or holds only blanks, space and tab (ParseEmpty)
//   -1  malformed (ParseMalformed)
//    1  the number is out of range (ParseOutOfRange)
// The output is written only on success. Characters after a parsed value are ignored; parsers
// with an `end` parameter report there where parsing stopped (on success).
//
// Numbers follow the C library's string-to-long and string-to-double conversions (base 10;
// decimal and hexadecimal floating-point forms, "inf" and "nan" included), always in the "C"
// locale, whatever the process locale is.

#include <cstddef>
#include <cstdint>

enum : int {
    ParseOk = 0,
    ParseEmpty = -2,
    ParseMalformed = -1,
    ParseOutOfRange = 1,
};

// Optional blanks, then a base-10 integer with optional sign. 1 when it does not fit 32 bits.
int parseInt(const char* text, int32_t& out, const char** end = nullptr);
// As parseInt, but a leading '-' is malformed. 1 when it does not fit 32 bits.
int parseUnsigned(const char* text, uint32_t& out, const char** end = nullptr);
// Optional blanks, then a floating-point number. 1 when the conversion reports a range error.
int parseDouble(const char* text, double& out, const char** end = nullptr);
// As parseDouble; 1 also for a value other than 0 whose magnitude lies outside the normalised
// 32-bit float range.
int parseFloat(const char* text, float& out, const char** end = nullptr);
// As parseDouble, then optional whitespace and an optional degree sign (byte 0xB0): with the sign
// the number is degrees and converted to radians, without it the number is radians. `end` is just
// after the degree sign, or just after the number when there is none.
int parseAngle(const char* text, double& out, const char** end = nullptr);
// Exactly "true", "yes", "on" (true) or "false", "no", "off" (false); case-sensitive, no blanks
// around. -1 for anything else (-2 for an empty or blank text).
int parseBool(const char* text, bool& out);

enum class VectorMode {
    Plain, // components read with parseDouble
    Angle, // components read with parseAngle (orientations and rotations)
};
// Three numbers separated by ',' (blanks may stand around each ','). No range check. The
// components' own status on failure, -1 if a ',' is missing. `end` is just after the third number.
int parseVector(const char* text, float (&out)[3], VectorMode mode = VectorMode::Plain,
                const char** end = nullptr);
// Up to n floats (parseFloat) separated by ',', whitespace, or whitespace around a ','.
// `count` receives how many were read (also on failure). 0 once n were read; -1 if a number is
// followed by anything but a separator (the end of the text before n numbers included); a
// number's own status if it fails.
int parseFloatList(const char* text, float* out, int n, int& count, const char** end = nullptr);
// Optional blanks, then hexadecimal digits. -1 if no digit comes first or a letter follows the
// digits; 1 for more than eight digits.
int parseHex(const char* text, uint32_t& out, const char** end = nullptr);
// '#' and hexadecimal digits, a colour name (ignoring case), or bare hexadecimal digits.
// 0x00RRGGBB for six digits, 0xAARRGGBB for eight; names give alpha 0.
int parseColor(const char* text, uint32_t& out);
// A position: three numbers x, y, z (first character '-' or a digit) or a 43-character encoded
// position (EncodedPosition.h). `out` receives (x, z, y): the vertical axis second, as the scene
// stores it. False when the text is not a position (callers then usually take it as a name).
bool parsePosition(const char* text, float (&out)[3]);

// Phase numbers and ranges, e.g. "1, 3-5": bit n-1 of `mask` for phase n; the number 0 sets
// bit 31, as phase 32 does. False for an empty text, a number above 32, a range whose end is not
// above its start, or a phase given twice.
bool parsePhaseSet(const char* text, uint32_t& mask);

// A number, optional whitespace, an optional unit "m", "km", "AE" or "LJ" (not followed by a
// letter); the result is in millions of kilometres. Any other letter after the number is -1.
int parseDistance(const char* text, double& out);

enum class MassUnit {
    Sun,    // solar masses
    Planet, // Earth masses
};
// A number, optional whitespace, optionally "kg" (not followed by a letter); a value in kg is
// converted to `unit`. Any other letter after the number is -1.
int parseMass(const char* text, double& out, MassUnit unit);
// A number, optional whitespace, optionally "oC" or "K" (not followed by a letter); the result is
// in kelvin (no unit means Celsius). 1 if the result is below 0. Other characters after the
// number are ignored.
int parseTemperature(const char* text, double& out);
