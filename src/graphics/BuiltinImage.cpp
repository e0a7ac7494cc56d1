/*
 * Builds a TGA file in memory: the constructor sizes the buffer and writes the header, setPixel
 * fills the rows behind it, and createTexture passes the whole buffer to the file loader. Pixel
 * access checks neither the buffer nor the indices, so callers must do that first.
 */
#include "graphics/BuiltinImage.h"

#include "foundation/Text.h"
#include "platform/device/TextureLoader.h"

#include <cstring>
#include <new>

// The initialisers depend on the declaration order of the members: rowBytes feeds byteSize, which
// feeds the allocation. A row of 5 pixels without alpha has 15 bytes and is padded to (15 + 3) &
// ~3 = 16.
BuiltinImage::BuiltinImage(int w, int h, bool alpha)
    : width(w), height(h), hasAlpha(alpha), rowBytes(((alpha ? 4 : 3) * w + 3) & ~3), byteSize(rowBytes * h + HeaderBytes),
      buffer(new (std::nothrow) uint8_t[size_t(byteSize)])
{
    if (!buffer) {
        byteSize = 0;
        reportOutOfMemory(); // the program's "Speichermangel"
        return;
    }
    uint8_t* header = buffer.get();
    std::memset(header, 0, HeaderBytes);
    header[2] = 2; // uncompressed true colour
    // Low byte first: a width of 256 is stored as 0, 1.
    header[12] = uint8_t(width & 0xFF);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 0xFF);
    header[15] = uint8_t(height >> 8);
    header[16] = alpha ? 32 : 24;
    header[17] = 0x28; // 8 alpha bits, the first row at the top
}

void BuiltinImage::clear()
{
    if (buffer)
        std::memset(buffer.get() + HeaderBytes, 0, size_t(byteSize - HeaderBytes));
}

void BuiltinImage::setPixel(int row, int column, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha)
{
    uint8_t* p = pixel(row, column);
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    if (hasAlpha)
        p[3] = alpha;
}

uint32_t BuiltinImage::argb(int row, int column) const
{
    const uint8_t* p = pixel(row, column);
    const uint32_t alpha = hasAlpha ? p[3] : 0xFFu;
    return (alpha << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

std::unique_ptr<Texture> BuiltinImage::createTexture(Device& device) const
{
    std::unique_ptr<Texture> texture;
    if (!buffer)
        return texture;
    // Whatever a failed call may have left in texture is dropped, so callers need only test for
    // null.
    if (failed(createTextureFromFileInMemoryEx(device, buffer.get(), uint32_t(byteSize), 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER,
                                               D3DX_FILTER_BOX, 0, nullptr, texture)))
        texture.reset();
    return texture;
}
