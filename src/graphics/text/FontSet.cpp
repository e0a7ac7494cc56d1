/*
 * Builds a DeviceFont for each of four weight and slant pairs and derives the spacing used by the
 * layout from the requested height. createFontSet fills fonts and measures; the measuring and
 * drawing methods pick a font by style and forward to it. A style without a font measures 0 and
 * draws as false, so calls before creation or after release have no effect.
 */
#include "graphics/text/FontSet.h"

#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<FontFace> createStyle(FontService& service, const Text& face, const Text& fallbackFace, int height,
                                      int weight, bool italic)
{
    const Text candidates[] = {face, fallbackFace, "Verdana", "Arial", "Courier New", "Courier", "Times New Roman"};
    for (const Text& candidate : candidates) {
        FontRequest request;
        // The cut to 31 comes before faceExists, so the name looked up is the name the font is
        // made from; an empty candidate is skipped.
        request.face.appendRange(candidate.c_str(), std::min(candidate.length(), 31));
        request.height = height;
        request.weight = weight;
        request.italic = italic;
        if (request.face.isEmpty() || !service.faceExists(request.face))
            continue;
        // The first face that exists is the one used; when its font cannot be made the style fails.
        return service.createFont(request);
    }
    return nullptr;
}

// Resolves a negative length before FontFace sees it. Only styleWidth needs this; the drawText
// calls hand their length on unchanged.
int lengthOf(const char* text, int length) { return length < 0 ? int(std::strlen(text)) : length; }

} // namespace

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

bool FontSet::createFontSet(FontService& service, Device& onDevice, const Text& face, const Text& fallbackFace,
                            int fontHeight)
{
    // Releasing first keeps a repeated call from mixing styles of two faces, and valid stays false
    // until all four fonts exist.
    releaseFontSet();
    device = &onDevice;
    height = fontHeight;
    static const struct {
        int weight;
        bool italic;
    } styles[4] = {{400, false}, {700, false}, {400, true}, {700, true}};
    for (int s = 0; s < 4; ++s) {
        std::unique_ptr<FontFace> f = createStyle(service, face, fallbackFace, height, styles[s].weight, styles[s].italic);
        if (!f) {
            releaseFontSet();
            return false;
        }
        fonts_[s] = std::make_unique<DeviceFont>(onDevice, std::move(f));
    }
    // With height 13: halfHeight 6, paragraphSpace 15 / 3 = 5 (a third rounded up), columnGap
    // max(12, 13) = 13 and lineHeight 12.
    halfHeight = std::max(0, height / 2);
    paragraphSpace = (height + 2) / 3;
    columnGap = std::max(2 * halfHeight, height);
    lineHeight = height - 1;
    valid = true;
    return true;
}

void FontSet::releaseFontSet()
{
    for (auto& f : fonts_)
        f.reset();
    valid = false;
}

int FontSet::styleWidth(int style, const char* text, int length) const
{
    const FontFace* f = face(style);
    return f ? f->width(text, lengthOf(text, length)) : 0;
}

int FontSet::gdiWidth(bool bold, const Text& text) const
{
    return styleWidth(bold ? StyleBold : StyleRegular, text.c_str(), text.length());
}

int FontSet::fontWidth(bool bold, const char* text, int length)
{
    DeviceFont* f = font(bold ? StyleBold : StyleRegular);
    if (f == nullptr)
        return 0;
    Rect r;
    f->drawText(text, length, r, DT_CALCRECT | DT_NOCLIP, 0);
    return r.right - r.left;
}

void FontSet::fontWrappedRect(bool bold, const char* text, int length, Rect& rect)
{
    if (DeviceFont* f = font(bold ? StyleBold : StyleRegular))
        f->drawText(text, length, rect, DT_CALCRECT | DT_NOCLIP | DT_WORDBREAK, 0);
}

bool FontSet::drawLine(bool bold, const char* text, int length, int x, int y, uint32_t colour, Sprite* sprite,
                       uint32_t extraFlags)
{
    DeviceFont* f = font(bold ? StyleBold : StyleRegular);
    // With DT_SINGLELINE and DT_NOCLIP the right edge of 16384 neither breaks nor cuts the text;
    // the rectangle only places it.
    Rect r{x, y, 16384, y + height};
    return f && f->drawText(sprite, text, length, r, DT_NOCLIP | DT_SINGLELINE | extraFlags, colour) != 0;
}

bool FontSet::drawInRect(bool bold, const char* text, int length, const Rect& rect, uint32_t colour, Sprite* sprite)
{
    DeviceFont* f = font(bold ? StyleBold : StyleRegular);
    // drawText takes a non-const reference, so a copy keeps the caller's rectangle unchanged.
    Rect r = rect;
    return f && f->drawText(sprite, text, length, r, DT_SINGLELINE, colour) != 0;
}

bool FontSet::drawBox(bool bold, const char* text, int length, const Rect& rect, uint32_t colour, bool wrap,
                      Sprite* sprite)
{
    DeviceFont* f = font(bold ? StyleBold : StyleRegular);
    Rect r = rect;
    return f && f->drawText(sprite, text, length, r, DT_NOCLIP | (wrap ? DT_WORDBREAK : 0), colour) != 0;
}
