#pragma once

// Texture creation of the utility library: empty textures adjusted to what the device can hold,
// and textures from image files or from file images in memory. Written against the Device
// interface only, so it fills textures of any device. Decoding the images is the device's
// texture-file service (Device::setTextureFiles): the desktop's decodes with QImage (JPEG, PNG,
// BMP, and the program's own TGA images; QtTextureFiles.h), the fake one TGA images only
// (FakeTextureFiles.h); without one, no texture is made from an image.

#include "foundation/Text.h"
#include "platform/device/Device.h"

#include <memory>

constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;
constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
constexpr uint32_t D3DX_FILTER_BOX = 5;
constexpr uint32_t D3DX_FILTER_DITHER = 0x80000;

// What an image file holds.
struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    D3DFormat format = D3DFMT_UNKNOWN; // A8R8G8B8 when the file has alpha, X8R8G8B8 otherwise
};

// Adjusts the request to what the device accepts: D3DX_DEFAULT or 0 sizes become 256, sizes are
// kept within the maximum texture size (and rounded up to powers of two when the device needs
// them), levels 0 or D3DX_DEFAULT become the full chain, a format the device cannot hold becomes
// A8R8G8B8.
HResult checkTextureRequirements(Device& device, uint32_t* width, uint32_t* height, uint32_t* levels, uint32_t usage,
                                 D3DFormat* format, D3DPool pool);

HResult createTexture(Device& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                      D3DFormat format, D3DPool pool, std::unique_ptr<Texture>& texture);

// Turns file images into textures: the part of the texture loading that needs an image decoder.
class TextureFiles {
public:
    virtual ~TextureFiles();
    // As createTextureFromFileInMemoryEx below.
    virtual HResult createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size, uint32_t width,
                                                    uint32_t height, uint32_t mipLevels, uint32_t usage,
                                                    D3DFormat format, D3DPool pool, uint32_t filter,
                                                    uint32_t mipFilter, uint32_t colourKey, ImageInfo* info,
                                                    std::unique_ptr<Texture>& texture) const = 0;
};

// width or height D3DX_DEFAULT or 0: the image's size rounded up to a power of two. The image is
// scaled to the texture size; every level below the first is a box-filtered half of the one above.
// format D3DFMT_UNKNOWN: the file's own (see ImageInfo). `info` receives the file's facts.
// D3DERR_NOTFOUND for a file that cannot be read, D3DERR_INVALIDCALL for data that is no image,
// D3DERR_NOTAVAILABLE for a device without texture-file service.
HResult createTextureFromFileEx(Device& device, const Text& fileName, uint32_t width, uint32_t height,
                                uint32_t mipLevels, uint32_t usage, D3DFormat format, D3DPool pool, uint32_t filter,
                                uint32_t mipFilter, uint32_t colourKey, ImageInfo* info,
                                std::unique_ptr<Texture>& texture);
HResult createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFormat format,
                                        D3DPool pool, uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                        ImageInfo* info, std::unique_ptr<Texture>& texture);

// The smallest power of two not below n (1 for 0).
uint32_t nextPowerOfTwo(uint32_t n);
