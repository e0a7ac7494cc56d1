#pragma once

// The uncompressed 24-bit Windows bitmap the screenshots are saved as. A 100-byte head: the
// 14-byte file header, the 40-byte info header and a 46-byte notice naming the program, so the
// pixels begin at offset 100. Then the rows, bottom row first (the height is positive); each
// pixel is blue, green, red, and each row is filled with zero bytes to a multiple of four.
// All numbers little-endian.

#include <array>
#include <cstdint>

struct BmpFile {
    static constexpr uint32_t HeadSize = 100;
    static constexpr uint32_t InfoHeaderSize = 40;
    static constexpr uint32_t NoticeOffset = 54;
    static constexpr uint32_t PixelsPerMetre = 3248;

    // Bytes of one row of `width` pixels: 3 x width rounded up to a multiple of 4.
    static uint32_t rowSize(uint32_t width) { return (3 * width + 3) & ~3u; }
    static uint32_t imageSize(uint32_t width, uint32_t height) { return rowSize(width) * height; }
    static uint32_t fileSize(uint32_t width, uint32_t height) { return imageSize(width, height) + HeadSize; }

    // Everything before the pixels.
    static std::array<uint8_t, HeadSize> head(uint32_t width, uint32_t height);

    // Packs `width` 0xAARRGGBB pixels into `row` (rowSize(width) bytes): the alpha byte is
    // dropped, the fill bytes are zero.
    static void packRow(const uint32_t* pixels, uint32_t width, uint8_t* row);
};
