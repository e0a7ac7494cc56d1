#pragma once

// The desktop's texture files: images decoded with QImage (JPEG, PNG, BMP) and, for the
// program's own uncompressed TGA images, by the reader of TgaImage.h; scaled to the texture
// size, every level below the first a box-filtered half of the one above.

#include "platform/device/TextureLoader.h"

class QtTextureFiles final : public TextureFiles {
public:
    HResult createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size, uint32_t width,
                                            uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFormat format,
                                            D3DPool pool, uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                            ImageInfo* info, std::unique_ptr<Texture>& texture) const override;
};
