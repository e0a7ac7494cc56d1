#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Random, IntegerSequence)
{
    // n <- n * 214013 + 2531011 (mod 2^32), value (n >> 16) & 0x7FFF.
    struct Case { uint32_t seed; int values[3]; };
    const Case cases[] = {
        // 1 * 214013 + 2531011 = 2745024, 2745024 >> 16 = 41;
        // 2745024 * 214013 + 2531011 = 587473352323, mod 2^32 = 3357800067, >> 16 = 51235, & 0x7FFF = 18467;
        // 3357800067 * 214013 + 2531011 mod 2^32 = 415139642, >> 16 = 6334.
        {1, {41, 18467, 6334}},
        // 0 * 214013 + 2531011 = 2531011, >> 16 = 38;
        // 2531011 * 214014 mod 2^32 = 505908858, >> 16 = 7719;
        // 505908858 * 214013 + 2531011 mod 2^32 = 3539360597, >> 16 = 54006, & 0x7FFF = 21238.
        {0, {38, 7719, 21238}},
        // 0xFFFFFFFF * 214013 = -214013 (mod 2^32), + 2531011 = 2316998, >> 16 = 35;
        // then 1948984945 >> 16 = 29739 and 2368614256 >> 16 = 36142, & 0x7FFF = 3374.
        {0xFFFFFFFFu, {35, 29739, 3374}},
    };
    for (const Case& c : cases) {
        seedInt(c.seed);
        for (int expected : c.values)
            EXPECT_EQ(nextInt(), expected) << "seed " << c.seed;
    }
}

TEST(Random, SeedingFromTheClock)
{
    // seedRandom(t) seeds the integer generator with t + 13 * (t >> 16) and spends its first
    // value on the float generator, so the next integer is the second of that seed's sequence.
    struct Case { uint32_t time; int nextAfterSeeding; };
    const Case cases[] = {
        {0, 7719},              // seed 0: 38 is taken, 7719 follows
        {100000, 1079},         // 100000 + 13 * 1 = 100013: 4226743996 >> 16 = 64494 -> 31726 taken;
                                // 2218234511 >> 16 = 33847, & 0x7FFF = 1079
        {0xFFFFFFFFu, 6862},    // 0xFFFFFFFF + 13 * 0xFFFF wraps to 851954: 1943135981 >> 16 = 29649
                                // taken; 449764860 >> 16 = 6862
    };
    for (const Case& c : cases) {
        seedRandom(c.time);
        EXPECT_EQ(nextInt(), c.nextAfterSeeding) << "time " << c.time;
    }
}

TEST(Random, Random01IsBitExact)
{
    // state <- (nextInt + state) * 0x544E446F - 0x57D83266 (mod 2^32); the float
    // 0x3F000000 | (state & 0x7F) << 16 | ((state >> 8) & 0xFF) << 8 | (state >> 16) & 0xFF
    // lies in [0.5, 1) and the result is 2 * (float - 0.5).
    struct Case { uint32_t time; float values[3]; };
    const Case cases[] = {
        // seedRandom(0): integer seed 0, float state 38. Draws take 7719, 21238, 2437:
        // (7719 + 38) * 0x544E446F - 0x57D83266 = 0x2FB764FD -> 0x3F7D64B7 = 0x1.fac96ep-1,
        // 2 * (that - 0.5) = 0x1.f592dcp-1; then states 0xEDB71BF7 -> 0x3F771BB7 and
        // 0x7C4DFE5E -> 0x3F5EFE4D.
        {0, {0x1.f592dcp-1f, 0x1.dc6edcp-1f, 0x1.7bf934p-1f}},
        // seedRandom(100000): float state 31726; draws take 1079, 28186, 873: states 0xF9AF31A5,
        // 0xE9EECD6B, 0xB6C4A986 -> floats 0x3F2531AF, 0x3F6BCDEE, 0x3F06A9C4.
        {100000, {0x1.298d78p-2f, 0x1.af37b8p-1f, 0x1.aa71p-5f}},
    };
    for (const Case& c : cases) {
        seedRandom(c.time);
        for (float expected : c.values)
            EXPECT_EQ(random01(), expected) << "time " << c.time;
    }
}

TEST(Random, Random01StaysInUnitInterval)
{
    seedRandom(123456789);
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0.0;
    int belowHalf = 0;
    const int draws = 4000000;
    for (int i = 0; i < draws; ++i) {
        float r = random01();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        lowest = r < lowest ? r : lowest;
        highest = r > highest ? r : highest;
        sum += r;
        belowHalf += r < 0.5f;
    }
    // Spread over the whole interval, not stuck in a corner of it.
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(belowHalf) / draws, 0.5, 0.01);
}
