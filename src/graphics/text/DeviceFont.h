#pragma once

// The device's font: a font of the font service drawn through a sprite. Measuring and drawing
// both walk the font's one advance table, so a rectangle computed with DT_CALCRECT is the one
// the same call draws into. The glyph atlas becomes a texture of the device at the first draw
// (white, with the coverage as alpha), so glyphs blend like any sprite and take the colour of
// the call.
//
// Lines: with DT_SINGLELINE the whole text is one line; otherwise line feeds break it, and with
// DT_WORDBREAK lines are also broken at spaces before a word that would pass the rectangle's
// right edge (a word wider than the rectangle stays whole on its own line). Lines follow each
// other at the font's height. Without DT_NOCLIP glyphs are cut at the rectangle.

#include "platform/device/Font.h"
#include "platform/font/FontService.h"

#include <memory>
#include <vector>

// A flag of our own: the target was cleared to transparent white and the text is drawn in
// white, so that the target ends with the glyph coverage as its alpha. The sprite's blending
// multiplies a target's alpha by the source alpha once more; this flag draws from a copy of the
// atlas whose alpha is the square root of the coverage, which the blending squares back.
constexpr uint32_t DT_COVERAGETARGET = 0x01000000;

class DeviceFont : public Font {
public:
    DeviceFont(Device& device, std::unique_ptr<FontFace> face);
    ~DeviceFont() override;
    DeviceFont(const DeviceFont&) = delete;
    DeviceFont& operator=(const DeviceFont&) = delete;

    FontFace& face() { return *face_; }
    const FontFace& face() const { return *face_; }

    // Draws with a sprite of its own.
    int drawText(const char* text, int length, Rect& rect, uint32_t format, uint32_t colour) override;
    // `sprite`, when given, is open and the glyphs join its queue, so they land after the quads
    // queued in it before them; otherwise as above.
    int drawText(Sprite* sprite, const char* text, int length, Rect& rect, uint32_t format, uint32_t colour);

    // Width of one line of text (no breaks).
    int width(const char* text, int length) const { return face_->width(text, length); }

private:
    struct Line {
        int start;
        int length;
        int width;
    };
    void breakLines(const char* text, int length, uint32_t format, int maxWidth);
    Texture* texture(bool coverageTarget);

    Device& device_;
    std::unique_ptr<FontFace> face_;
    std::unique_ptr<Texture> texture_;
    std::unique_ptr<Texture> coverageTexture_;
    std::unique_ptr<Sprite> sprite_;
    std::vector<Line> lines_;
};
