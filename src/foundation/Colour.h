#pragma once

// Conversions between packed colours 0xAARRGGBB and float components, and the few colour
// adjustments of the views.

#include "foundation/Vec3.h"

#include <cstdint>

struct RGBA {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const RGBA& o) const = default;
};

// Components in 0 ... 1 (byte / 255).
Vec3 colourToVec(uint32_t colour);
RGBA colourToRGBA(uint32_t colour);
RGBA colourToRGBA0(uint32_t colour); // red, green and blue with 0 as alpha

// Each component becomes trunc(c * 255.9) cut to its low 8 bits; nothing is clamped, so
// callers pass components in 0 ... 1.
uint32_t vecToColour(const Vec3& v, uint8_t alpha);
uint32_t rgbaToColour(float r, float g, float b, float a);

bool isBrightColour(uint32_t colour);      // R + G + B > 383
uint32_t dimRedGreen(uint32_t colour);     // red and green to three quarters
uint32_t lightenColour(uint32_t colour);   // each channel up by a quarter plus 80, 30, 30
void towardsWhite(Vec3& v);                // each component 0.3 c + 0.7
