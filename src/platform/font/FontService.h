#pragma once

// Desktop fonts as the text code needs them: a font is chosen by face name, height and weight
// (400 regular, 700 bold) with an italic flag; it answers a whole-pixel advance per character
// byte and its glyphs as coverage bitmaps packed into one atlas. There is one advance table per
// font and no kerning or shaping, so the width of a text is the sum of its advances and a text
// measured is exactly as wide as the same text drawn glyph by glyph.
//
// Characters are Windows-1252 bytes. The Qt service rasterises with QPainter over fontconfig;
// the fake answers fixed advances and box-shaped glyphs so that layout can be tested exactly.

#include "foundation/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

struct FontRequest {
    Text face;
    int height = 0; // the full line cell in pixels (ascent + descent), as on Windows
    int weight = 400;
    bool italic = false;
};

// Where a glyph's coverage lies in the atlas and where it is put when drawn: the box's top-left
// corner goes to (pen x + left, cell top + top). An empty box draws nothing.
struct GlyphBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// Coverage 0 (nothing) to 255 (full ink), one byte per pixel, rows from the top.
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    GlyphBox glyphs[256];
};

class FontFace {
public:
    virtual ~FontFace();
    // The requested height: the line cell.
    virtual int height() const = 0;
    // Distance from the top of the cell to the baseline.
    virtual int baseline() const = 0;
    // Advance of one character; 0 for the control bytes below 0x20.
    virtual int advance(unsigned char c) const = 0;
    // The family that is drawn (after substitution).
    virtual Text family() const = 0;
    // The glyphs of every character with a glyph; rasterised on the first call and kept.
    virtual const GlyphAtlas& atlas() = 0;

    // Sum of the advances of `length` bytes.
    int width(const char* text, int length) const;
};

class FontService {
public:
    virtual ~FontService();
    // Whether a face of this name, or its substitute, is installed.
    virtual bool faceExists(const Text& face) = 0;
    // Null when the face does not exist or the font cannot be made.
    virtual std::unique_ptr<FontFace> createFont(const FontRequest& request) = 0;
};
