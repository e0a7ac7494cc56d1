#pragma once

// What the texture tests of the built-in images share, on the fake device and on GL: the five
// images with the mip levels of their textures, and the comparison of a texture's top level with
// its image.

#include "graphics/BuiltinImages.h"

#include <vector>

struct BuiltinImageCase {
    const char* name;
    const BuiltinImage& image;
    uint32_t levels; // the full chain down to 1 x 1
};

inline std::vector<BuiltinImageCase> builtinImageCases(const BuiltinImages& images)
{
    return {{"halo", images.haloImage, 9},     {"rayed halo", images.rayedHaloImage, 9},
            {"sheet A", images.iconImageA, 8}, {"sheet B", images.iconImageB, 8},
            {"cloud", images.cloudImage, 9}};
}

// The texels of level 0 that differ from the image's pixels; -1 when the level cannot be read.
inline int wrongTexels(Texture& texture, const BuiltinImage& image)
{
    LockedRect locked;
    if (failed(texture.lockRect(0, locked, nullptr, D3DLOCK_READONLY)))
        return -1;
    int wrong = 0;
    for (int row = 0; row < image.height; ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) + row * locked.pitch);
        for (int column = 0; column < image.width; ++column)
            wrong += line[column] != image.argb(row, column);
    }
    texture.unlockRect(0);
    return wrong;
}
