/*
 * Checks the text form of a position: encodePosition turns three floats and a seed into a
 * fixed-length token, and decodePosition gives back the same floats or refuses the token. The
 * round-trip tests compare bit patterns, the rejection tests damage or invent tokens, and the last
 * test ties the token to parsePosition, which also takes plain numbers. The random generators have
 * fixed seeds, so each run sees the same values.
 */
#include "xml/EncodedPosition.h"
#include "xml/ValueParsers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

const char* const Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Compares bits because 0.0f == -0.0f is true, and the sign of zero has to survive the round trip
// too.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void expectRoundTrip(float x, float y, float z, uint32_t seed)
{
    Text token = encodePosition(x, y, z, seed);
    ASSERT_EQ(token.length(), EncodedPositionLength);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(token.first()))) << token.c_str();
    for (int i = 0; i < token.length(); ++i)
        ASSERT_NE(std::strchr(Alphabet, token.at(i)), nullptr) << token.c_str();
    float out[3] = {};
    ASSERT_TRUE(decodePosition(token.c_str(), out)) << token.c_str();
    EXPECT_TRUE(sameBits(out[0], x) && sameBits(out[1], y) && sameBits(out[2], z))
        << x << ',' << y << ',' << z << " -> " << out[0] << ',' << out[1] << ',' << out[2];
}

TEST(EncodedPosition, SpecialValuesRoundTrip)
{
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN,
                              std::numeric_limits<float>::denorm_min(), 3.14159265f, 1e-30f, 123456.789f,
                              std::numeric_limits<float>::infinity()};
    uint32_t seed = 0;
    for (float x : specials) {
        for (float y : specials) {
            // Since 7 and 13 share no factor, 13 seeds in a row give z each special value once:
            // seed 0 picks index 0, seed 1 index 7, seed 2 index 1.
            expectRoundTrip(x, y, specials[(seed * 7) % 13], seed);
            ++seed;
        }
    }
}

TEST(EncodedPosition, RandomBitPatternsRoundTrip)
{
    std::mt19937 random(12345);
    for (int i = 0; i < 20000; ++i) {
        float v[3];
        for (float& f : v) {
            // Raw 32-bit patterns can be NaN or infinity; those are drawn again.
            do
                f = std::bit_cast<float>(static_cast<uint32_t>(random()));
            while (!std::isfinite(f));
        }
        expectRoundTrip(v[0], v[1], v[2], static_cast<uint32_t>(random()));
    }
}

TEST(EncodedPosition, SeedPicksTheFirstCharacter)
{
    Text a = encodePosition(1, 2, 3, 0);
    Text b = encodePosition(1, 2, 3, 1);
    // There are 52 letters, so seed 52 wraps round to A and gives the same token as seed 0.
    Text c = encodePosition(1, 2, 3, 52);
    EXPECT_EQ(a.first(), 'A');
    EXPECT_EQ(b.first(), 'B');
    EXPECT_STREQ(a.c_str(), c.c_str());
    // The seed changes the rest of the token as well, not just its first letter.
    EXPECT_STRNE(a.c_str() + 1, b.c_str() + 1);
    EXPECT_STREQ(encodePosition(1, 2, 3, 51).c_str(), encodePosition(1, 2, 3, 51).c_str());
}

TEST(EncodedPosition, EverySingleCharacterChangeIsRejected)
{
    std::mt19937 random(777);
    const char extras[] = {' ', '+', '/', '=', '.', ',', '\xB0', '\x01'};
    for (int t = 0; t < 40; ++t) {
        float v[3] = {static_cast<float>(random() % 20001) - 10000.0f, std::ldexp(static_cast<float>(random()), -20),
                      -static_cast<float>(t)};
        Text token = encodePosition(v[0], v[1], v[2], static_cast<uint32_t>(random()));
        std::string original = token.c_str();
        for (int pos = 0; pos < EncodedPositionLength; ++pos) {
            // extras has no terminator, so its size is passed; with 64 alphabet characters and 8
            // others, each position is tried with 71 wrong characters.
            std::string candidates = std::string(Alphabet) + std::string(extras, sizeof extras);
            for (char c : candidates) {
                if (c == original[pos])
                    continue;
                std::string changed = original;
                changed[static_cast<size_t>(pos)] = c;
                float out[3] = {};
                EXPECT_FALSE(decodePosition(changed.c_str(), out)) << original << " @" << pos << " -> " << c;
            }
        }
    }
}

TEST(EncodedPosition, RandomTokensAreRejected)
{
    std::mt19937 random(99);
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        char token[EncodedPositionLength + 1];
        for (int j = 0; j < EncodedPositionLength; ++j)
            token[j] = Alphabet[random() % 64];
        // An index below 52 keeps the first character a letter, so a token is not refused merely
        // for how it starts.
        token[0] = Alphabet[random() % 52];
        token[EncodedPositionLength] = '\0';
        float out[3];
        accepted += decodePosition(token, out) ? 1 : 0;
    }
    EXPECT_EQ(accepted, 0);
}

TEST(EncodedPosition, WrongLengthsAndSwappedGroupsAreRejected)
{
    std::string token = encodePosition(10, 20, 30, 5).c_str();
    float out[3] = {};
    EXPECT_FALSE(decodePosition("", out));
    EXPECT_FALSE(decodePosition(nullptr, out));
    EXPECT_FALSE(decodePosition(token.substr(0, 42).c_str(), out));
    EXPECT_FALSE(decodePosition((token + "A").c_str(), out));
    // Swaps characters 1 to 5 with 6 to 10; the characters stay the same and only their order is
    // wrong.
    std::string swapped = token.substr(0, 1) + token.substr(6, 5) + token.substr(1, 5) + token.substr(11);
    EXPECT_FALSE(decodePosition(swapped.c_str(), out));
    // The seed character must be a letter, so a token never reads like a number.
    std::string digitSeed = token;
    digitSeed[0] = '5';
    EXPECT_FALSE(decodePosition(digitSeed.c_str(), out));
}

TEST(EncodedPosition, ParsePositionStoresTheVerticalAxisSecond)
{
    Text token = encodePosition(-12.5f, 3.25f, 1e6f, 1234);
    float out[3] = {};
    ASSERT_TRUE(parsePosition(token.c_str(), out));
    // The token holds x, y, z in that order, but parsePosition swaps the last two: 3.25 was
    // encoded second and arrives at index 2.
    EXPECT_EQ(out[0], -12.5f);
    EXPECT_EQ(out[1], 1e6f);
    EXPECT_EQ(out[2], 3.25f);
    float numeric[3] = {};
    ASSERT_TRUE(parsePosition("-12.5,3.25,1e6", numeric));
    EXPECT_EQ(std::memcmp(out, numeric, sizeof out), 0);
}

} // namespace
