/*
 * Turns an image held in memory into a device texture. The bytes are decoded to a QImage, by the
 * TGA reader or else by Qt; the image is then brought to 32-bit ARGB, colour-keyed, scaled to the
 * size the device accepts and copied level by level into a new texture. Each level is made from
 * the one before, so the levels must be filled from 0 upwards. The caller's texture pointer is
 * replaced only after the last level is written, so a failure leaves it as it was.
 */
#include "platform/device/QtTextureFiles.h"

#include "platform/device/TgaImage.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

bool isDefault(uint32_t v) { return v == 0 || v == D3DX_DEFAULT; }

// The program's own TGA images, which Qt does not read without an extra plugin.
bool decodeTga(const uint8_t* p, uint32_t size, QImage& image)
{
    TgaImage tga;
    if (!readTga(p, size, tga))
        return false;
    image = QImage(static_cast<int>(tga.width), static_cast<int>(tga.height),
                   tga.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // TgaImage rows are 0xAARRGGBB words from the top, the layout of both QImage formats used
    // here, so they are copied unchanged.
    for (uint32_t y = 0; y < tga.height; ++y) {
        const uint32_t* src = tga.pixels.data() + size_t(y) * tga.width;
        std::copy(src, src + tga.width, reinterpret_cast<uint32_t*>(image.scanLine(static_cast<int>(y))));
    }
    return true;
}

bool decode(const uint8_t* data, uint32_t size, QImage& image)
{
    if (data == nullptr || size == 0)
        return false;
    if (decodeTga(data, size, image))
        return true;
    // fromRawData shares the caller's bytes without copying them; they need to live only until
    // fromData has decoded them.
    image = QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    return !image.isNull();
}

HResult fillTexture(Device& device, const QImage& decoded, uint32_t width, uint32_t height, uint32_t mipLevels,
                    uint32_t usage, D3DFormat format, D3DPool pool, uint32_t filter, uint32_t colourKey,
                    ImageInfo* info, std::unique_ptr<Texture>& texture)
{
    // Asked before the conversion, because an ARGB32 image always reports an alpha channel.
    bool alpha = decoded.hasAlphaChannel();
    QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    // Filled before any scaling and before the texture is made: the size is the file's own, and it
    // is set even if a later step fails.
    if (info) {
        info->width = static_cast<uint32_t>(image.width());
        info->height = static_cast<uint32_t>(image.height());
        info->format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    // An image of 300 by 200 gives a texture of 512 by 256 unless the device's limits reduce it
    // below.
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
            // The whole word is compared, alpha included, so for an opaque image the key needs
            // 0xFF in its top byte. Keying comes before scaling, since smoothing would blend key
            // pixels with their neighbours and they would no longer match.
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
    // The mask drops flags above the low 16 bits, such as D3DX_FILTER_DITHER: 0x80002 still counts
    // as point filtering.
    bool point = (filter & 0xFFFF) == D3DX_FILTER_POINT || (filter & 0xFFFF) == D3DX_FILTER_NONE;
    Qt::TransformationMode mode = point ? Qt::FastTransformation : Qt::SmoothTransformation;
    QImage level = (static_cast<uint32_t>(image.width()) == width && static_cast<uint32_t>(image.height()) == height)
                       ? image
                       : image.scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio, mode);
    for (uint32_t l = 0; l < levels; ++l) {
        if (l > 0) {
            // A side stops at 1 while the other goes on shrinking: 4x1, 2x1, 1x1.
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
            // Rows are stepped by the pitch, which may be larger than the row's pixels.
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

HResult QtTextureFiles::createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size,
                                                        uint32_t width, uint32_t height, uint32_t mipLevels,
                                                        uint32_t usage, D3DFormat format, D3DPool pool,
                                                        uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                                        ImageInfo* info, std::unique_ptr<Texture>& texture) const
{
    (void)mipFilter; // levels are always box-filtered halves
    QImage image;
    if (!decode(static_cast<const uint8_t*>(data), size, image))
        return D3DERR_INVALIDCALL;
    return fillTexture(device, image, width, height, mipLevels, usage, format, pool, filter, colourKey, info, texture);
}
