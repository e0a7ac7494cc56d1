#pragma once

// Numbers for the user, in German notation: decimal comma, a full stop between thousands. No
// locale is consulted. Every operation appends to the text and leaves it terminated.

#include "foundation/Text.h"
#include "foundation/Vec3.h"

#include <cstdint>

void appendInt(Text& t, int32_t n);
void appendUnsigned(Text& t, uint32_t n);
void appendHex(Text& t, uint32_t n);     // lower case, no leading zeros
void appendVisibleChar(Text& t, char c); // c itself, or "[hex 9]" for a character that cannot be shown

// x with at most `precision` decimals, trailing zeros dropped; thousands grouped when asked.
// A negative precision p selects scientific notation with -p - 1 decimals ("1,23e-3").
void appendReal(Text& t, double x, int precision, bool grouping);

// Large quantities: up to a million as they are, then " Mio.", " Mrd.", " Bio.", from 1e15 on
// in scientific notation.
void appendMagnitude(Text& t, double x, int precision);
void appendLightYears(Text& t, double x); // + " LJ"
void appendDays(Text& t, double days);    // " d", from two years on in years " a"
void appendSmall(Text& t, double x);      // three decimals, scientific below 0.01

// x,y,z with decimal points and comma separators ("1.5,-2.25,0").
void appendPosition(Text& t, const Vec3& v);
