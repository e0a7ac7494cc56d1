/*
 * Decodes a TGA image held in memory and turns it into a texture, resampling it to the requested
 * size for every mip level. Each request is recorded before decoding, so refused images count too.
 * The caller's texture pointer is assigned only after the last level is filled.
 */
#include "platform/device/FakeTextureFiles.h"

#include "platform/device/TgaImage.h"

HResult FakeTextureFiles::createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size,
                                                          uint32_t width, uint32_t height, uint32_t mipLevels,
                                                          uint32_t usage, D3DFormat format, D3DPool pool, uint32_t,
                                                          uint32_t, uint32_t, ImageInfo* info,
                                                          std::unique_ptr<Texture>& texture) const
{
    requests.push_back(size);
    TgaImage image;
    if (!readTga(static_cast<const uint8_t*>(data), size, image))
        return D3DERR_INVALIDCALL;
    // Reports the file's own size and format, taken before the texture size is chosen below, so
    // the two can differ.
    if (info) {
        info->width = image.width;
        info->height = image.height;
        info->format = image.alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    // Zero and D3DX_DEFAULT both mean the size comes from the image, rounded to a power of two; an
    // explicit size is used as given.
    if (width == 0 || width == D3DX_DEFAULT)
        width = nextPowerOfTwo(image.width);
    if (height == 0 || height == D3DX_DEFAULT)
        height = nextPowerOfTwo(image.height);
    if (format == D3DFMT_UNKNOWN)
        format = image.alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    std::unique_ptr<Texture> made;
    HResult r = createTexture(device, width, height, mipLevels, usage, format, pool, made);
    if (failed(r))
        return r;
    for (uint32_t level = 0; level < made->levelCount(); ++level) {
        SurfaceDesc desc;
        LockedRect locked;
        if (failed(made->getLevelDesc(level, desc)) || failed(made->lockRect(level, locked, nullptr, 0)))
            return D3DERR_INVALIDCALL;
        for (uint32_t y = 0; y < desc.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            // Integer scaling picks the source row, and the columns below work alike: a
            // 3-pixel-wide image in a 4-pixel level reads columns 0, 0, 1, 2.
            const uint32_t sy = y * image.height / desc.height;
            for (uint32_t x = 0; x < desc.width; ++x)
                row[x] = image.pixels[size_t(sy) * image.width + x * image.width / desc.width];
        }
        made->unlockRect(level);
    }
    texture = std::move(made);
    return D3D_OK;
}
