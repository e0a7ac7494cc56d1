#pragma once

// The encoded position: a 43-character token that hides the three coordinates of a position from
// the casual reader of a map. encodePosition makes tokens, decodePosition (used by parsePosition)
// reads them back; every float bit pattern survives the round trip exactly.
//
// Layout: one seed character, eight groups of five characters of a 64-symbol alphabet, and two
// closing check characters (1 + 40 + 2 = 43).
//   Alphabet: A-Z a-z 0-9 '-' '_' (values 0 to 63). The seed character is a letter (value 0 to
//   51), so a token never begins with a digit or '-' and is never mistaken for numbers.
//   Group g (0..7), symbols s0..s4: s1..s4 are the 24 bits of the group's three scrambled bytes,
//   most significant first; s0 is a check symbol,
//     s0 = (s1 + 3 s2 + 5 s3 + 7 s4 + 11 g + 13 seed) mod 64.
//   The factors are odd, so changing any one symbol of a group, or the seed, always breaks it.
//   Scrambling: a running key k starts at 0x9E3779B9 xor (seed * 0x01000193); for each of the
//   24 bytes in order, scrambled = plain xor (k >> 24), then k = k * 1664525 + 1013904223 +
//   scrambled. A change early in the token therefore garbles every later byte.
//   Plain bytes: half-bytes (nibbles) h[0..47], byte i = h[2i] << 4 | h[2i+1]. The even nibbles
//   carry the data d[0..23], the odd ones are checks that must hold:
//     h[2i] = d[i],  h[2i+1] = (d[i] + 3 d[(i+1) mod 24] + 5 d[(i+5) mod 24] + i + seed) mod 16
//     (with d as the even nibbles, the consistency tests between half-bytes).
//   Data nibbles: n[0..23] are the nibbles of the IEEE-754 bit patterns of x, y and z (document
//   order), each coordinate from its most significant nibble; d[i] = n[(5 i + 3) mod 24], so
//   neighbouring symbols do not follow the coordinates.
//   Closing check: t = (sum over the 41 characters before it of (2 p + 1) v[p] + 29 seed) mod 4096,
//   with v[p] the symbol value at position p; the last two characters are t div 64 and t mod 64.
// Any single changed character fails a group check and the closing check; random tokens pass all
// tests with a chance of about 2^-156.

#include "foundation/Text.h"

#include <cstdint>

constexpr int EncodedPositionLength = 43;

// The token for (x, y, z) in document order; only seed mod 52 matters.
Text encodePosition(float x, float y, float z, uint32_t seed);
// Reads a token of exactly 43 characters; `out` receives (x, y, z) in document order. False
// (out untouched) for any other text or a token that fails its tests.
bool decodePosition(const char* token, float (&out)[3]);
