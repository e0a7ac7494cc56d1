/*
 * Measures text by summing advances, reading each byte as unsigned so that 0x80 upwards stays
 * non-negative.
 */
#include "platform/font/FontService.h"

FontFace::~FontFace() = default;
FontService::~FontService() = default;

int FontFace::width(const char* text, int length) const
{
    int w = 0;
    for (int i = 0; i < length; ++i)
        w += advance(static_cast<unsigned char>(text[i]));
    return w;
}
