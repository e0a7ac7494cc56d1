#pragma once

// An image the program draws itself: held as a complete uncompressed TGA file image in memory, so
// that every device (a new one after a lost device, or another window's) makes its texture from
// the same bytes through the file-in-memory loader. The image is drawn once; textures come and go
// with devices.
//
// The buffer starts with the 18-byte TGA header: no identifier, no colour map, type 2
// (uncompressed true colour), origin 0, width and height (little-endian), 32 or 24 bits per pixel
// and the descriptor 0x28 (8 alpha bits, first row at the top). Rows follow from the top, each
// pixel as blue, green, red (and alpha), each row padded to a multiple of four bytes.

#include "platform/device/Device.h"

#include <cstdint>
#include <memory>

class BuiltinImage {
public:
    static constexpr int HeaderBytes = 18;

    // Allocates the buffer and writes the header; the pixels are undefined until drawn. Without
    // the memory the program ends through the device layer's fatal exit ("Speichermangel"); the
    // image is then empty (byteSize 0).
    BuiltinImage(int width, int height, bool hasAlpha);
    BuiltinImage(const BuiltinImage&) = delete;
    BuiltinImage& operator=(const BuiltinImage&) = delete;

    // Every pixel byte (not the header) 0: black and fully transparent.
    void clear();

    // The pixel at row i (from the top) and column j: blue, green, red[, alpha].
    uint8_t* pixel(int row, int column) { return buffer.get() + HeaderBytes + row * rowBytes + column * bytesPerPixel(); }
    const uint8_t* pixel(int row, int column) const
    {
        return buffer.get() + HeaderBytes + row * rowBytes + column * bytesPerPixel();
    }
    void setPixel(int row, int column, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha);
    // The pixel as 0xAARRGGBB (alpha 0xFF for images without alpha).
    uint32_t argb(int row, int column) const;

    // A managed texture of the image's own size with a full mip chain, filtered linearly and
    // dithered, the levels box-filtered; none when the device refuses it (the caller decides).
    std::unique_ptr<Texture> createTexture(Device& device) const;

    int bytesPerPixel() const { return hasAlpha ? 4 : 3; }

    int width;
    int height;
    bool hasAlpha;
    int rowBytes; // bytes per pixel * width, rounded up to a multiple of four
    int byteSize; // rowBytes * height + the header; 0 without a buffer
    std::unique_ptr<uint8_t[]> buffer;
};
