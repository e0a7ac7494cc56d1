#pragma once

// A font in its four styles (regular, bold, italic, bold italic) with the measures the text
// layout derives from its height. Each style is one font of the font service, used both for
// measuring and, through the device, for drawing, so widths measured here are the widths drawn.
//
// The face is looked for in a chain of candidates: the face asked for, the fallback face, then
// "Verdana", "Arial", "Courier New", "Courier" and "Times New Roman"; the first that exists is
// taken (names are cut to 31 characters, as face names are).
//
// A font set is a device object: its glyph textures belong to the device, so it is released
// (or destroyed) before the device is.

#include "foundation/Text.h"
#include "graphics/text/DeviceFont.h"
#include "platform/device/Device.h"
#include "platform/font/FontService.h"

#include <memory>

enum TextStyle : int { StyleRegular = 0, StyleBold = 1, StyleItalic = 2, StyleBoldItalic = 3 };

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Releases what the set held, then makes the four styles; on any failure releases all and
    // returns false.
    bool createFontSet(FontService& service, Device& device, const Text& face, const Text& fallbackFace, int height);
    void releaseFontSet();

    // Widths of one line of text; `length` -1 is up to the terminator.
    int gdiWidth(bool bold, const Text& text) const;
    int styleWidth(int style, const char* text, int length) const;
    int fontWidth(bool bold, const char* text, int length = -1);
    // The rectangle the text needs when wrapped at the rectangle's width (right and bottom set).
    void fontWrappedRect(bool bold, const char* text, int length, Rect& rect);

    // Drawing. `sprite`, when given, is an open sprite the glyphs join (see DeviceFont);
    // `extraFlags` are added to the draw-text flags.
    // One line at (x, y), unclipped.
    bool drawLine(bool bold, const char* text, int length, int x, int y, uint32_t colour, Sprite* sprite = nullptr,
                  uint32_t extraFlags = 0);
    // One line clipped to the rectangle.
    bool drawInRect(bool bold, const char* text, int length, const Rect& rect, uint32_t colour,
                    Sprite* sprite = nullptr);
    // Lines from the rectangle's top, broken at its width when `wrap`, unclipped.
    bool drawBox(bool bold, const char* text, int length, const Rect& rect, uint32_t colour, bool wrap,
                 Sprite* sprite = nullptr);

    DeviceFont* font(int style) { return fonts_[style & 3].get(); }
    const FontFace* face(int style) const { return fonts_[style & 3] ? &fonts_[style & 3]->face() : nullptr; }

    int height = 0;         // requested character height: the line cell
    int halfHeight = 0;     // height / 2: the width of a space in height estimates
    int lineHeight = 0;     // height - 1: the step from line to line
    int paragraphSpace = 0; // (height + 2) / 3: extra space of a paragraph break or rule
    int columnGap = 0;      // space after each table column (equals height)
    Device* device = nullptr;
    bool valid = false;

private:
    std::unique_ptr<DeviceFont> fonts_[4];
};
