#include "foundation/Colour.h"

#include <cmath>

namespace {

uint32_t red(uint32_t colour) { return (colour >> 16) & 0xFFu; }
uint32_t green(uint32_t colour) { return (colour >> 8) & 0xFFu; }
uint32_t blue(uint32_t colour) { return colour & 0xFFu; }
uint32_t alpha(uint32_t colour) { return colour >> 24; }

float unit(uint32_t byte) { return static_cast<float>(byte) / 255.0f; }

// trunc(c * 255.9) to 8 bits. Out-of-range components keep the low byte of the truncated value
// (as a two's complement integer would); non-finite ones give 0 rather than undefined behaviour.
uint32_t toByte(float c)
{
    double t = std::trunc(static_cast<double>(c) * 255.9);
    if (!std::isfinite(t))
        return 0;
    auto low = static_cast<int64_t>(std::fmod(t, 256.0));
    return static_cast<uint32_t>(low) & 0xFFu;
}

} // namespace

Vec3 colourToVec(uint32_t colour) { return {unit(red(colour)), unit(green(colour)), unit(blue(colour))}; }

RGBA colourToRGBA(uint32_t colour)
{
    return {unit(red(colour)), unit(green(colour)), unit(blue(colour)), unit(alpha(colour))};
}

RGBA colourToRGBA0(uint32_t colour) { return {unit(red(colour)), unit(green(colour)), unit(blue(colour)), 0.0f}; }

uint32_t vecToColour(const Vec3& v, uint8_t alphaByte)
{
    return (static_cast<uint32_t>(alphaByte) << 24) | (toByte(v.x) << 16) | (toByte(v.y) << 8) | toByte(v.z);
}

uint32_t rgbaToColour(float r, float g, float b, float a)
{
    return (toByte(a) << 24) | (toByte(r) << 16) | (toByte(g) << 8) | toByte(b);
}

bool isBrightColour(uint32_t colour) { return red(colour) + green(colour) + blue(colour) > 383; }

uint32_t dimRedGreen(uint32_t colour)
{
    uint32_t r = red(colour) * 3 / 4;
    uint32_t g = green(colour) * 3 / 4;
    return (colour & 0xFF0000FFu) | (r << 16) | (g << 8);
}

uint32_t lightenColour(uint32_t colour)
{
    // Scaled integer arithmetic: 81920 = 1.25 * 65536, 320 = 1.25 * 256. The terms are ORed
    // unmasked, so the two low bits of red and of green also land in the top bits of the
    // next lower channel.
    uint32_t r = red(colour);
    uint32_t g = green(colour);
    uint32_t b = blue(colour);
    uint32_t rTerm = r <= 140 ? r * 81920 + 0x500000 : 0xFF0000;
    uint32_t gTerm = g <= 180 ? g * 320 + 7680 : 0xFF00;
    uint32_t bTerm = b <= 180 ? (5 * b + 120) >> 2 : 0xFF;
    return (colour & 0xFF000000u) | rTerm | gTerm | bTerm;
}

void towardsWhite(Vec3& v)
{
    v.x = 0.3f * v.x + 0.7f;
    v.y = 0.3f * v.y + 0.7f;
    v.z = 0.3f * v.z + 0.7f;
}
