#pragma once

// The program's own pictures are uncompressed true-colour TGA images (32 bits with alpha, or 24
// bits): read here without any decoder, for every texture loader.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TgaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool alpha = false;            // 32 bits per pixel
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows from the top; opaque for 24-bit images
};

// False for anything that is not a complete uncompressed true-colour TGA image.
bool readTga(const uint8_t* data, uint32_t size, TgaImage& image);
