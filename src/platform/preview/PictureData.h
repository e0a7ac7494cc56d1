#pragma once

// A picture carried inside the program: the bytes of a BMP file with the size it is drawn at.

#include <cstddef>

struct PictureResource {
    int width;
    int height;
    const unsigned char* bytes; // a whole BMP file
    std::size_t size;
};
