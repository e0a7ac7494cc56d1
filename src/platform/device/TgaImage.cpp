/*
 * Checks the header and the length of a TGA image, then unpacks its blue-green-red pixels into
 * 0xAARRGGBB words; the output is not touched until every check has passed.
 */
#include "platform/device/TgaImage.h"

bool readTga(const uint8_t* p, uint32_t size, TgaImage& image)
{
    if (p == nullptr || size < 18 || p[1] != 0 || p[2] != 2)
        return false;
    uint32_t idLength = p[0];
    uint32_t width = p[12] | (p[13] << 8);
    uint32_t height = p[14] | (p[15] << 8);
    uint32_t bits = p[16];
    bool topFirst = (p[17] & 0x20) != 0;
    if (width == 0 || height == 0 || (bits != 32 && bits != 24))
        return false;
    uint32_t bpp = bits / 8;
    uint64_t rowBytes = (bpp * width + 3) & ~3ull; // rows are padded to four bytes
    // The last row may lack its padding. At 24 bits and width 5 a row takes 15 bytes, padded to
    // 16, so two rows need 31.
    uint64_t needed = 18 + idLength + rowBytes * (height - 1) + bpp * width;
    if (needed > size)
        return false;
    image.width = width;
    image.height = height;
    image.alpha = bits == 32;
    image.pixels.assign(size_t(width) * height, 0);
    const uint8_t* pixels = p + 18 + idLength;
    for (uint32_t y = 0; y < height; ++y) {
        // Files stored bottom row first are read from their end, so the result starts at the top.
        const uint8_t* src = pixels + rowBytes * (topFirst ? y : height - 1 - y);
        uint32_t* dst = image.pixels.data() + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x, src += bpp) {
            uint32_t a = bpp == 4 ? src[3] : 0xFF;
            dst[x] = (a << 24) | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
        }
    }
    return true;
}
