#pragma once

// The font of the utility library: measures with the metrics of a desktop font and draws its
// glyphs, rasterised into a texture, through a sprite into the current render target. The
// implementation (Qt font metrics over fontconfig) comes with the text layout; this is the shape
// the text code is written against.

#include "platform/device/Device.h"

#include <memory>

// Draw-text flags the program uses.
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_CALCRECT = 0x0400;

struct FontDescription {
    int height = 0;      // character height in pixels
    int weight = 400;    // 400 regular, 700 bold
    bool italic = false;
    char face[32] = {};  // Windows-1252 face name
};

class Font {
public:
    virtual ~Font();
    // Draws `length` bytes of Windows-1252 text (-1: up to the terminator) into `rect` in the
    // colour 0xAARRGGBB; with DT_CALCRECT only computes the rectangle the text needs (its right
    // and bottom are set). Returns the height of the text drawn.
    virtual int drawText(const char* text, int length, Rect& rect, uint32_t format, uint32_t colour) = 0;
};
