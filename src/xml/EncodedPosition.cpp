/*
 * Turns three floats into a 43-character token and back. encodePosition splits the bit patterns
 * into nibbles, shuffles them, pairs each with a check nibble, scrambles the resulting bytes and
 * writes them as groups of symbols. decodePosition undoes the steps in reverse and tests each
 * layer of checks on the way. Both directions share the key and check helpers, so changing a
 * helper, a constant or the alphabet makes existing tokens unreadable.
 */
#include "xml/EncodedPosition.h"

#include <bit>
#include <cstring>

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int SeedCount = 52; // the letters: a token never starts like a number
constexpr int Groups = 8;
constexpr int Bytes = 24;
constexpr int CheckedLength = 1 + 5 * Groups; // the characters the closing check covers

// The inverse of `alphabet`, so the ranges must follow its order. Other characters give -1,
// including the terminating NUL, which is how decodePosition notices a token that ends too early.
int symbolValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

// s[0] is the place for the result and is not read, so the encoder can call this before filling it
// in.
int groupCheck(const int s[5], int group, int seed)
{
    return (s[1] + 3 * s[2] + 5 * s[3] + 7 * s[4] + 11 * group + 13 * seed) & 63;
}

uint32_t startKey(int seed) { return 0x9E3779B9u ^ (static_cast<uint32_t>(seed) * 0x01000193u); }

// Depends on the scrambled byte, not the plain one, so the decoder can produce the same key
// sequence from the token alone. The unsigned arithmetic wraps modulo 2^32.
uint32_t nextKey(uint32_t key, uint8_t scrambled) { return key * 1664525u + 1013904223u + scrambled; }

// Looks ahead with wraparound (i = 22 reads d[23] and d[3]), so all of `d` must be filled before
// the first call.
int nibbleCheck(const uint8_t d[24], int i, int seed)
{
    return (d[i] + 3 * d[(i + 1) % 24] + 5 * d[(i + 5) % 24] + i + seed) & 15;
}

// The closing check over the symbol values of the first 41 characters.
int closingCheck(const int values[CheckedLength])
{
    // The loop counts the seed once more at p = 0, giving it a total weight of 30.
    int sum = 29 * values[0];
    for (int p = 0; p < CheckedLength; ++p)
        sum += (2 * p + 1) * values[p];
    return sum & 4095;
}

} // namespace

Text encodePosition(float x, float y, float z, uint32_t seedValue)
{
    int seed = static_cast<int>(seedValue % SeedCount);
    const uint32_t bits[3] = {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), std::bit_cast<uint32_t>(z)};
    uint8_t nibbles[24];
    // Highest nibble first: 1.0f has the bit pattern 0x3F800000 and gives 3, 15, 8, 0, 0, 0, 0, 0.
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 8; ++j)
            nibbles[c * 8 + j] = static_cast<uint8_t>((bits[c] >> (28 - 4 * j)) & 15);
    uint8_t d[24];
    // 5 and 24 have no common factor, so each nibble is used exactly once: d[0] is nibbles[3],
    // d[1] is nibbles[8], d[2] is nibbles[13].
    for (int i = 0; i < 24; ++i)
        d[i] = nibbles[(5 * i + 3) % 24];

    uint8_t scrambled[Bytes];
    uint32_t key = startKey(seed);
    for (int i = 0; i < Bytes; ++i) {
        auto plain = static_cast<uint8_t>(d[i] << 4 | nibbleCheck(d, i, seed));
        scrambled[i] = static_cast<uint8_t>(plain ^ (key >> 24));
        key = nextKey(key, scrambled[i]);
    }

    char token[EncodedPositionLength + 1];
    int values[CheckedLength];
    values[0] = seed;
    token[0] = alphabet[seed];
    for (int g = 0; g < Groups; ++g) {
        // For the bytes 0x12, 0x34, 0x56 the four symbols are 4, 35, 17 and 22; in group 0 with
        // seed 0 the check is 348 & 63 = 28, so the group reads "cEjRW".
        uint32_t v = static_cast<uint32_t>(scrambled[3 * g]) << 16 | static_cast<uint32_t>(scrambled[3 * g + 1]) << 8
                     | scrambled[3 * g + 2];
        int s[5] = {0, static_cast<int>(v >> 18) & 63, static_cast<int>(v >> 12) & 63,
                    static_cast<int>(v >> 6) & 63, static_cast<int>(v) & 63};
        s[0] = groupCheck(s, g, seed);
        for (int j = 0; j < 5; ++j) {
            values[1 + 5 * g + j] = s[j];
            token[1 + 5 * g + j] = alphabet[s[j]];
        }
    }
    int check = closingCheck(values);
    token[CheckedLength] = alphabet[check >> 6];
    token[CheckedLength + 1] = alphabet[check & 63];
    token[EncodedPositionLength] = '\0';
    return Text(token);
}

bool decodePosition(const char* token, float (&out)[3])
{
    if (token == nullptr)
        return false;
    int seed = symbolValue(token[0]);
    if (seed < 0 || seed >= SeedCount)
        return false;
    int values[CheckedLength];
    values[0] = seed;
    uint8_t scrambled[Bytes];
    for (int g = 0; g < Groups; ++g) {
        int s[5];
        for (int j = 0; j < 5; ++j) {
            s[j] = symbolValue(token[1 + 5 * g + j]); // a NUL fails here, before reading past it
            if (s[j] < 0)
                return false;
            values[1 + 5 * g + j] = s[j];
        }
        if (s[0] != groupCheck(s, g, seed))
            return false;
        uint32_t v = static_cast<uint32_t>(s[1]) << 18 | static_cast<uint32_t>(s[2]) << 12
                     | static_cast<uint32_t>(s[3]) << 6 | static_cast<uint32_t>(s[4]);
        scrambled[3 * g] = static_cast<uint8_t>(v >> 16);
        scrambled[3 * g + 1] = static_cast<uint8_t>(v >> 8);
        scrambled[3 * g + 2] = static_cast<uint8_t>(v);
    }
    int high = symbolValue(token[CheckedLength]);
    if (high < 0)
        return false;
    // Read only once `high` has proved to be a real symbol, and the terminator below only once
    // `low` has, so a short token is not read past its NUL.
    int low = symbolValue(token[CheckedLength + 1]);
    if (low < 0 || token[EncodedPositionLength] != '\0' || (high << 6 | low) != closingCheck(values))
        return false;

    uint8_t d[24];
    uint8_t checks[24];
    uint32_t key = startKey(seed);
    for (int i = 0; i < Bytes; ++i) {
        auto plain = static_cast<uint8_t>(scrambled[i] ^ (key >> 24));
        // Must follow the use of `key` above, in the order the encoder keeps.
        key = nextKey(key, scrambled[i]);
        d[i] = plain >> 4;
        checks[i] = plain & 15;
    }
    // A separate loop, because each check needs data nibbles that come later in the token.
    for (int i = 0; i < 24; ++i)
        if (checks[i] != nibbleCheck(d, i, seed))
            return false;

    uint8_t nibbles[24];
    // The same index expression as in the encoder, now on the left side, reverses the shuffle.
    for (int i = 0; i < 24; ++i)
        nibbles[(5 * i + 3) % 24] = d[i];
    for (int c = 0; c < 3; ++c) {
        uint32_t bits = 0;
        for (int j = 0; j < 8; ++j)
            bits = bits << 4 | nibbles[c * 8 + j];
        // `out` is first written here, after the last test has passed.
        out[c] = std::bit_cast<float>(bits);
    }
    return true;
}
