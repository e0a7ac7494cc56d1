#include "foundation/Colour.h"

#include <gtest/gtest.h>

TEST(Colour, ToComponents)
{
    Vec3 v = colourToVec(0x80FF8000u);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);

    RGBA c = colourToRGBA(0x40102030u);
    EXPECT_FLOAT_EQ(c.r, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 48.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 64.0f / 255.0f);

    RGBA z = colourToRGBA0(0xFF102030u);
    EXPECT_FLOAT_EQ(z.r, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(z.b, 48.0f / 255.0f);
    EXPECT_EQ(z.a, 0.0f);
}

TEST(Colour, FromComponents)
{
    struct Case { Vec3 v; uint8_t alpha; uint32_t colour; };
    const Case cases[] = {
        {{1, 0.5f, 0}, 0xFF, 0xFFFF7F00u},            // 0.5 * 255.9 = 127.95 -> 127
        {{0, 0, 0}, 0, 0x00000000u},
        {{1, 1, 1}, 0x12, 0x12FFFFFFu},
        {{0.2f, 0.4f, 0.6f}, 0x80, 0x80336699u},      // 51.18, 102.36, 153.54
        // Out of range nothing is clamped: the truncated value keeps its low byte.
        {{2, 0, 0}, 0, 0x00FF0000u},                  // 511.8 -> 511 = 0x1FF
        {{-0.5f, 0, 0}, 0, 0x00810000u},              // -127.95 -> -127 = ...0x81
        {{0, 1.1f, 0}, 0, 0x00001900u},               // 281.49 -> 281 = 0x119
    };
    for (const Case& c : cases)
        EXPECT_EQ(vecToColour(c.v, c.alpha), c.colour) << std::hex << c.colour;

    EXPECT_EQ(rgbaToColour(1, 0.5f, 0, 0.5f), 0x7FFF7F00u);
    EXPECT_EQ(rgbaToColour(0, 0, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(rgbaToColour(0, 0, 0, 0), 0u);

    // Every byte survives the trip to floats and back.
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t colour = (b << 16) | ((255 - b) << 8) | (b ^ 0x5A);
        EXPECT_EQ(vecToColour(colourToVec(colour), 0), colour);
    }
}

TEST(Colour, Adjustments)
{
    EXPECT_TRUE(isBrightColour(0x00808080u));  // 384
    EXPECT_FALSE(isBrightColour(0x007F8080u)); // 383
    EXPECT_FALSE(isBrightColour(0xFF000000u)); // alpha does not count
    EXPECT_TRUE(isBrightColour(0x00FFFF00u));

    struct Case { uint32_t in; uint32_t out; };
    const Case dims[] = {
        {0x12FF8001u, 0x12BF6001u}, // 255 -> 191, 128 -> 96; blue and alpha kept
        {0x000101FFu, 0x000000FFu}, // 3/4 rounds down
        {0xFF040400u, 0xFF030300u},
    };
    for (const Case& c : dims)
        EXPECT_EQ(dimRedGreen(c.in), c.out) << std::hex << c.in;

    const Case lightened[] = {
        {0x80000000u, 0x80501E1Eu}, // black: 0x500000 | 7680 = 0x1E00 | 120 >> 2 = 0x1E
        {0xFF8CB4B4u, 0xFFFFFFFFu}, // 140 * 81920 + 0x500000 = 0xFF0000; 180 * 320 + 7680 = 0xFF00; 1020 >> 2 = 0xFF
        {0x008DB5B5u, 0x00FFFFFFu}, // above the limits each channel is full
        {0x00400000u, 0x00A01E1Eu}, // 64 * 81920 = 0x500000, + 0x500000 = 0xA00000
        // Unmasked terms: red 1 gives 0x514000, green 1 gives 320 + 7680 = 0x1F40; ORed with
        // blue's 0x1E that is 0x515F5E.
        {0x00010100u, 0x00515F5Eu},
        {0x00000064u, 0x00501E9Bu}, // blue 100: (500 + 120) >> 2 = 155
    };
    for (const Case& c : lightened)
        EXPECT_EQ(lightenColour(c.in), c.out) << std::hex << c.in;

    Vec3 v{0, 1, 0.5f};
    towardsWhite(v);
    EXPECT_FLOAT_EQ(v.x, 0.7f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 0.85f);
}
