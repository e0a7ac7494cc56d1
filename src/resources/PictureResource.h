#pragma once

// Pictures carried inside the program: the bytes of a BMP file with the size it is drawn at.

#include <cstddef>

struct PictureResource {
    int width;
    int height;
    const unsigned char* bytes; // a whole BMP file
    std::size_t size;
};

// The picture with that resource id; null when there is none.
const PictureResource* pictureResource(int resourceId);

// The screen-saver launcher's preview: a spiral galaxy in a star field, 128 x 96, 256 colours.
constexpr int SaverPreviewPicture = 102;
