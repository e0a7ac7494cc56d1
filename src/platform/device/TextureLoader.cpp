/*
 * Fits texture requests to the device's limits and passes them on. Empty textures go from
 * checkTextureRequirements straight to the device. A file is read whole and then takes the same
 * path as an image in memory, which ends at the device's texture-file service. Nothing here
 * decodes an image or keeps state between calls.
 */
#include "platform/device/TextureLoader.h"

#include "foundation/Encoding.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool isDefault(uint32_t v) { return v == 0 || v == D3DX_DEFAULT; }

} // namespace

TextureFiles::~TextureFiles() = default;

uint32_t nextPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    // The second condition stops at the top bit; another shift would make p zero and the loop
    // endless. 300 gives 512, 256 stays 256, and anything above 0x80000000 gives 0x80000000.
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

HResult checkTextureRequirements(Device& device, uint32_t* width, uint32_t* height, uint32_t* levels, uint32_t usage,
                                 D3DFormat* format, D3DPool pool)
{
    (void)usage;
    (void)pool;
    DeviceCaps caps;
    HResult r = device.getDeviceCaps(caps);
    if (failed(r))
        return r;
    // Each pointer may be null. A missing size is treated as 0, so it becomes 256 and still counts
    // for the levels below.
    uint32_t w = width ? *width : 0;
    uint32_t h = height ? *height : 0;
    if (isDefault(w))
        w = 256;
    if (isDefault(h))
        h = 256;
    if (caps.textureCaps & D3DPTEXTURECAPS_POW2) {
        w = nextPowerOfTwo(w);
        h = nextPowerOfTwo(h);
    }
    // Too large a request is halved (keeping powers of two) until it fits.
    while (caps.maxTextureWidth > 0 && w > caps.maxTextureWidth)
        w = std::max(1u, w / 2);
    // A limit of 0 means no limit. With a limit of 2048 and powers of two required, 5000 is first
    // rounded up to 8192, then halved to 4096 and 2048.
    while (caps.maxTextureHeight > 0 && h > caps.maxTextureHeight)
        h = std::max(1u, h / 2);
    if (width)
        *width = w;
    if (height)
        *height = h;
    // Counted from the adjusted size, so this has to follow the rounding and halving.
    if (levels)
        *levels = textureLevelCount(w, h, isDefault(*levels) ? 0 : *levels);
    if (format && formatBytesPerPixel(*format) == 0)
        *format = D3DFMT_A8R8G8B8;
    return D3D_OK;
}

HResult createTexture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                      D3DFormat format, D3DPool pool, std::unique_ptr<Texture>& texture)
{
    // The parameters are this function's own copies, so the caller does not learn of the adjusted
    // values.
    HResult r = checkTextureRequirements(device, &width, &height, &levels, usage, &format, pool);
    if (failed(r))
        return r;
    return device.createTexture(width, height, levels, usage, format, pool, texture);
}

HResult createTextureFromFileEx(Device& device, const Text& fileName, uint32_t width, uint32_t height,
                                uint32_t mipLevels, uint32_t usage, D3DFormat format, D3DPool pool, uint32_t filter,
                                uint32_t mipFilter, uint32_t colourKey, ImageInfo* info,
                                std::unique_ptr<Texture>& texture)
{
    if (fileName.isEmpty())
        return D3DERR_INVALIDCALL;
    std::ifstream file(cp1252ToUtf8(fileName.c_str()), std::ios::binary);
    if (!file)
        return D3DERR_NOTFOUND;
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. The bytes live until the call below has returned.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return createTextureFromFileInMemoryEx(device, bytes.data(), static_cast<uint32_t>(bytes.size()), width, height,
                                           mipLevels, usage, format, pool, filter, mipFilter, colourKey, info,
                                           texture);
}

HResult createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFormat format,
                                        D3DPool pool, uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                        ImageInfo* info, std::unique_ptr<Texture>& texture)
{
    const TextureFiles* files = device.textureFiles();
    if (files == nullptr)
        return D3DERR_NOTAVAILABLE;
    return files->createTextureFromFileInMemoryEx(device, data, size, width, height, mipLevels, usage, format, pool,
                                                  filter, mipFilter, colourKey, info, texture);
}
