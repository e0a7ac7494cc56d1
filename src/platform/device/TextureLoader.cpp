#include "platform/device/TextureLoader.h"

#include "foundation/Encoding.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>

uint32_t nextPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

namespace {

bool isDefault(uint32_t v) { return v == 0 || v == D3DX_DEFAULT; }

// The program's own pictures are uncompressed true-colour TGA images (32 bits with alpha, or 24
// bits), which Qt does not read without an extra plugin.
bool decodeTga(const uint8_t* p, uint32_t size, QImage& image)
{
    if (size < 18 || p[1] != 0 || p[2] != 2)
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
    uint64_t needed = 18 + idLength + rowBytes * (height - 1) + bpp * width;
    if (needed > size)
        return false;
    image = QImage(static_cast<int>(width), static_cast<int>(height),
                   bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const uint8_t* pixels = p + 18 + idLength;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + rowBytes * (topFirst ? y : height - 1 - y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < width; ++x, src += bpp) {
            uint32_t a = bpp == 4 ? src[3] : 0xFF;
            dst[x] = (a << 24) | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
        }
    }
    return true;
}

bool decode(const uint8_t* data, uint32_t size, QImage& image)
{
    if (data == nullptr || size == 0)
        return false;
    if (decodeTga(data, size, image))
        return true;
    image = QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    return !image.isNull();
}

HResult fillTexture(Device& device, const QImage& decoded, uint32_t width, uint32_t height, uint32_t mipLevels,
                    uint32_t usage, D3DFormat format, D3DPool pool, uint32_t filter, uint32_t colourKey,
                    ImageInfo* info, std::unique_ptr<Texture>& texture)
{
    bool alpha = decoded.hasAlphaChannel();
    QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    if (info) {
        info->width = static_cast<uint32_t>(image.width());
        info->height = static_cast<uint32_t>(image.height());
        info->format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    if (isDefault(width))
        width = nextPowerOfTwo(static_cast<uint32_t>(image.width()));
    if (isDefault(height))
        height = nextPowerOfTwo(static_cast<uint32_t>(image.height()));
    if (format == D3DFMT_UNKNOWN)
        format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    uint32_t levels = mipLevels;
    HResult r = checkTextureRequirements(device, &width, &height, &levels, usage, &format, pool);
    if (failed(r))
        return r;
    if (colourKey != 0) {
        // Pixels of the key colour become transparent black.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == colourKey)
                    row[x] = 0;
        }
    }
    std::unique_ptr<Texture> made;
    r = device.createTexture(width, height, levels, usage, format, pool, made);
    if (failed(r))
        return r;
    levels = made->levelCount();
    bool point = (filter & 0xFFFF) == D3DX_FILTER_POINT || (filter & 0xFFFF) == D3DX_FILTER_NONE;
    Qt::TransformationMode mode = point ? Qt::FastTransformation : Qt::SmoothTransformation;
    QImage level = (static_cast<uint32_t>(image.width()) == width && static_cast<uint32_t>(image.height()) == height)
                       ? image
                       : image.scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio, mode);
    for (uint32_t l = 0; l < levels; ++l) {
        if (l > 0) {
            int w = std::max(1, level.width() / 2);
            int h = std::max(1, level.height() / 2);
            level = level.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        LockedRect locked;
        r = made->lockRect(l, locked, nullptr, 0);
        if (failed(r))
            return r;
        bool opaque = !formatHasAlpha(format);
        for (int y = 0; y < level.height(); ++y) {
            auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            const auto* src = reinterpret_cast<const uint32_t*>(level.constScanLine(y));
            for (int x = 0; x < level.width(); ++x)
                dst[x] = opaque ? (src[x] | 0xFF000000u) : src[x];
        }
        made->unlockRect(l);
    }
    texture = std::move(made);
    return D3D_OK;
}

} // namespace

HResult checkTextureRequirements(Device& device, uint32_t* width, uint32_t* height, uint32_t* levels, uint32_t usage,
                                 D3DFormat* format, D3DPool pool)
{
    (void)usage;
    (void)pool;
    DeviceCaps caps;
    HResult r = device.getDeviceCaps(caps);
    if (failed(r))
        return r;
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
    while (caps.maxTextureHeight > 0 && h > caps.maxTextureHeight)
        h = std::max(1u, h / 2);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (levels)
        *levels = textureLevelCount(w, h, isDefault(*levels) ? 0 : *levels);
    if (format && formatBytesPerPixel(*format) == 0)
        *format = D3DFMT_A8R8G8B8;
    return D3D_OK;
}

HResult createTexture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                      D3DFormat format, D3DPool pool, std::unique_ptr<Texture>& texture)
{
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
    QFile file(QString::fromStdString(cp1252ToUtf8(fileName.c_str())));
    if (!file.open(QIODevice::ReadOnly))
        return D3DERR_NOTFOUND;
    QByteArray bytes = file.readAll();
    return createTextureFromFileInMemoryEx(device, bytes.constData(), static_cast<uint32_t>(bytes.size()), width,
                                           height, mipLevels, usage, format, pool, filter, mipFilter, colourKey,
                                           info, texture);
}

HResult createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFormat format,
                                        D3DPool pool, uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                        ImageInfo* info, std::unique_ptr<Texture>& texture)
{
    (void)mipFilter; // levels are always box-filtered halves
    QImage image;
    if (!decode(static_cast<const uint8_t*>(data), size, image))
        return D3DERR_INVALIDCALL;
    return fillTexture(device, image, width, height, mipLevels, usage, format, pool, filter, colourKey, info, texture);
}
