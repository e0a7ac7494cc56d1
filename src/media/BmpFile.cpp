/*
 * Builds the two pieces of a bitmap that a caller writes in turn: the head once, then one packed
 * row at a time, so no whole image is held here.
 */
#include "media/BmpFile.h"

#include <cstring>

namespace {

// 45 characters and the terminator fill the notice field exactly.
constexpr char Notice[] = "Astrava 3D-Sternkartenbetrachter, 2026 Velmar";
static_assert(sizeof Notice == BmpFile::HeadSize - BmpFile::NoticeOffset);

void put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// put16 keeps just the low 16 bits of what it gets, so v goes in unshifted first: 100 becomes the
// bytes 100, 0, 0, 0.
void put32(uint8_t* p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

} // namespace

std::array<uint8_t, BmpFile::HeadSize> BmpFile::head(uint32_t width, uint32_t height)
{
    std::array<uint8_t, HeadSize> h{};
    uint8_t* p = h.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, fileSize(width, height));
    put32(p + 6, 0);
    put32(p + 10, HeadSize);
    put32(p + 14, InfoHeaderSize);
    put32(p + 18, width);
    put32(p + 22, height);
    put16(p + 26, 1);  // planes
    put16(p + 28, 24); // bits per pixel
    put32(p + 30, 0);  // no compression
    put32(p + 34, imageSize(width, height));
    put32(p + 38, PixelsPerMetre);
    put32(p + 42, PixelsPerMetre);
    put32(p + 46, 0); // colours used
    put32(p + 50, 0); // important colours
    std::memcpy(p + NoticeOffset, Notice, sizeof Notice);
    return h;
}

void BmpFile::packRow(const uint32_t* pixels, uint32_t width, uint8_t* row)
{
    uint8_t* out = row;
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t c = pixels[x];
        *out++ = uint8_t(c);       // blue
        *out++ = uint8_t(c >> 8);  // green
        *out++ = uint8_t(c >> 16); // red
    }
    // The fill is 0 to 3 bytes: a width of 5 gives 15 colour bytes in a 16-byte row, so one zero
    // follows.
    std::memset(out, 0, rowSize(width) - 3 * width);
}
