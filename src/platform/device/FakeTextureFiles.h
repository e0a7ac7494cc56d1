#pragma once

// Texture files for tests without a desktop: the program's own TGA images (TgaImage.h) become
// textures of the size the request asks for, every level filled by taking the nearest image
// pixel; anything else is refused as no image. Every request is recorded.

#include "platform/device/TextureLoader.h"

#include <cstdint>
#include <vector>

class FakeTextureFiles final : public TextureFiles {
public:
    HResult createTextureFromFileInMemoryEx(Device& device, const void* data, uint32_t size, uint32_t width,
                                            uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFormat format,
                                            D3DPool pool, uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                                            ImageInfo* info, std::unique_ptr<Texture>& texture) const override;

    // The sizes in bytes of the file images asked for, in order.
    mutable std::vector<uint32_t> requests;
};
