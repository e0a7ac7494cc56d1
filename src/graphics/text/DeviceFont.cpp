/*
 * Lays out and draws text with glyphs taken from the font face's atlas. drawText has breakLines
 * split the text into lines_, a list reused by every call, and then either measures it or draws
 * one sprite per visible glyph. The textures and the font's own sprite are made on first use and
 * kept. Lines start at the left edge of the rectangle, from its top downwards.
 */
#include "graphics/text/DeviceFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

DeviceFont::DeviceFont(Device& device, std::unique_ptr<FontFace> face) : device_(device), face_(std::move(face)) {}

DeviceFont::~DeviceFont() = default;

int DeviceFont::drawText(const char* text, int length, Rect& rect, uint32_t format, uint32_t colour)
{
    return drawText(nullptr, text, length, rect, format, colour);
}

// Fills lines_ with start, length and pixel width for each line. Every newline starts another
// line, even at the end of the text: "a\n" gives two lines, the second empty, and an empty text
// gives one.
void DeviceFont::breakLines(const char* text, int length, uint32_t format, int maxWidth)
{
    lines_.clear();
    if (format & DT_SINGLELINE) {
        lines_.push_back({0, length, width(text, length)});
        return;
    }
    bool wrap = (format & DT_WORDBREAK) != 0;
    int start = 0;
    while (true) {
        int end = start;
        while (end < length && text[end] != '\n')
            ++end;
        // Drops the carriage return of a CR LF pair, so that it is neither measured nor drawn.
        int stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        // Greedy filling: spaces and the word after them join the line while they fit; at a
        // break the spaces go.
        int lineStart = start, lineEnd = start, lineWidth = 0;
        int i = start;
        while (i < stop) {
            int j = i;
            while (j < stop && text[j] == ' ')
                ++j;
            int k = j;
            while (k < stop && text[k] != ' ')
                ++k;
            if (k == j)
                break; // only spaces are left
            int spaces = width(text + i, j - i), word = width(text + j, k - j);
            // The test for a nonempty line gives a word wider than maxWidth a line of its own
            // instead of breaking endlessly before it. With words of 20, spaces of 5 and a
            // maxWidth of 50, two words take 45; a third would make 70 and opens the next line
            // with width 20.
            if (wrap && lineEnd > lineStart && lineWidth + spaces + word > maxWidth) {
                lines_.push_back({lineStart, lineEnd - lineStart, lineWidth});
                lineStart = j;
                lineWidth = word;
            } else {
                lineWidth += spaces + word;
            }
            lineEnd = k;
            i = k;
        }
        // Also reached for a blank line, which is stored with length 0 and so still takes up its
        // height.
        lines_.push_back({lineStart, lineEnd - lineStart, lineWidth});
        if (end >= length)
            break;
        start = end + 1;
    }
}

// Returns null on failure and leaves the member empty, so the next call tries again.
Texture* DeviceFont::texture(bool coverageTarget)
{
    std::unique_ptr<Texture>& t = coverageTarget ? coverageTexture_ : texture_;
    if (t)
        return t.get();
    const GlyphAtlas& atlas = face_->atlas();
    if (atlas.width <= 0 || atlas.height <= 0)
        return nullptr;
    std::unique_ptr<Texture> made;
    if (device_.createTexture(uint32_t(atlas.width), uint32_t(atlas.height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                              made) != D3D_OK)
        return nullptr;
    LockedRect locked;
    if (made->lockRect(0, locked, nullptr, 0) != D3D_OK)
        return nullptr;
    uint8_t root[256];
    // For a coverage target the alpha is the square root of the coverage: 64 becomes 128, while 0
    // and 255 stay as they are.
    for (int a = 0; a < 256; ++a)
        root[a] = coverageTarget ? uint8_t(std::lround(std::sqrt(a / 255.0) * 255.0)) : uint8_t(a);
    for (int y = 0; y < atlas.height; ++y) {
        // Rows are stepped by the pitch in bytes, which may be larger than four times the width.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch));
        const uint8_t* src = atlas.coverage.data() + size_t(y) * size_t(atlas.width);
        for (int x = 0; x < atlas.width; ++x)
            row[x] = uint32_t(root[src[x]]) << 24 | 0x00FFFFFFu;
    }
    made->unlockRect(0);
    // Stored only once it is completely filled, so a half-made texture is never reused.
    t = std::move(made);
    return t.get();
}

int DeviceFont::drawText(Sprite* sprite, const char* text, int length, Rect& rect, uint32_t format, uint32_t colour)
{
    if (text == nullptr)
        return 0;
    if (length < 0)
        length = int(std::strlen(text));
    breakLines(text, length, format, rect.width());
    int lineHeight = face_->height();
    int total = int(lines_.size()) * lineHeight;
    // Measuring ends here, before any texture or sprite is needed. The wrapping has already used
    // the width of the incoming rect, so the caller must set that beforehand.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines_)
            widest = std::max(widest, l.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    Texture* glyphs = texture((format & DT_COVERAGETARGET) != 0);
    if (glyphs == nullptr)
        return 0;
    Sprite* s = sprite;
    // Without a caller's sprite the font opens its own batch and closes it below; a sprite passed
    // in must already be begun, and ending it stays with the caller.
    if (s == nullptr) {
        if (!sprite_ && device_.createSprite(sprite_) != D3D_OK)
            return 0;
        s = sprite_.get();
        if (s->begin() != D3D_OK)
            return 0;
    }
    const GlyphAtlas& atlas = face_->atlas();
    bool clip = (format & DT_NOCLIP) == 0;
    int y = rect.top;
    for (const Line& l : lines_) {
        int x = rect.left;
        for (int i = l.start; i < l.start + l.length; ++i) {
            // Plain char may be signed; the conversion keeps characters above 127 from becoming
            // negative indices.
            auto c = static_cast<unsigned char>(text[i]);
            const GlyphBox& b = atlas.glyphs[c];
            if (b.width > 0 && b.height > 0) {
                Rect dest{x + b.left, y + b.top, x + b.left + b.width, y + b.top + b.height};
                if (clip) {
                    dest.left = std::max(dest.left, rect.left);
                    dest.top = std::max(dest.top, rect.top);
                    dest.right = std::min(dest.right, rect.right);
                    dest.bottom = std::min(dest.bottom, rect.bottom);
                }
                if (dest.left < dest.right && dest.top < dest.bottom) {
                    // The source shifts by as much as clipping cut off. A glyph 6 wide at x = 8 in
                    // a rect starting at 10 keeps 10 to 14, so dx is 2 and four columns are read
                    // from b.x + 2.
                    int dx = dest.left - (x + b.left), dy = dest.top - (y + b.top);
                    Rect source{b.x + dx, b.y + dy, b.x + dx + dest.width(), b.y + dy + dest.height()};
                    const float at[2] = {float(dest.left), float(dest.top)};
                    s->draw(glyphs, &source, nullptr, nullptr, 0.0f, at, colour);
                }
            }
            // Advances for glyphs without pixels and for clipped ones too, which keeps the
            // following characters in place.
            x += face_->advance(c);
        }
        y += lineHeight;
    }
    if (s != sprite)
        s->end();
    return total;
}
