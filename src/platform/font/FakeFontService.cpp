/*
 * Serves font requests from a fixed list of faces, with fonts whose widths follow from plain
 * arithmetic. createFont logs the request and its outcome, then builds a face that copies the
 * metrics and overrides as they stand at that moment, so later changes reach only fonts made
 * afterwards. The glyph boxes are derived from the same advances, on the first call for the atlas.
 */
#include "platform/font/FakeFontService.h"

namespace {

class FakeFontFace : public FontFace {
public:
    FakeFontFace(const FakeFontService& service, const FontRequest& request) : request_(request)
    {
        // With the default metrics an upright font of weight 700 gets 6 + 1 + 0 = 7. An override
        // replaces the whole sum, style extras included.
        int base = service.metrics.regular + (request.weight >= 700 ? service.metrics.boldExtra : 0) +
                   (request.italic ? service.metrics.italicExtra : 0);
        for (int c = 0; c < 256; ++c)
            advances_[c] = c < 0x20 ? 0 : (service.override[c] >= 0 ? service.override[c] : base);
    }
    int height() const override { return request_.height; }
    int baseline() const override { return request_.height - request_.height / 4; }
    int advance(unsigned char c) const override { return advances_[c]; }
    Text family() const override { return request_.face; }
    const GlyphAtlas& atlas() override
    {
        // build leaves a width of at least 1, so 0 means not built yet.
        if (atlas_.width == 0)
            build();
        return atlas_;
    }

private:
    // Every glyph but the space is a solid box one pixel narrower than its advance, from the
    // second row of the cell to the row above its last; they stand side by side in one row.
    void build()
    {
        int h = request_.height;
        int x = 0;
        // This pass only sums the widths. With every advance at 6, the 223 glyphs take 7 columns
        // each, 1561 in all.
        for (int c = 0x21; c < 256; ++c)
            x += advances_[c] + 1;
        atlas_.width = x > 0 ? x : 1;
        atlas_.height = h > 0 ? h : 1;
        atlas_.coverage.assign(size_t(atlas_.width) * size_t(atlas_.height), 0);
        x = 0;
        for (int c = 0x21; c < 256; ++c) {
            int w = advances_[c] - 1;
            // A glyph too small for a box keeps its empty one, but x must still move on exactly as
            // in the summing pass.
            if (w <= 0 || h < 3) {
                x += advances_[c] + 1;
                continue;
            }
            GlyphBox& box = atlas_.glyphs[c];
            box = {x, 1, w, h - 2, 0, 1};
            for (int row = 1; row < h - 1; ++row)
                for (int col = 0; col < w; ++col)
                    atlas_.coverage[size_t(row) * size_t(atlas_.width) + size_t(x + col)] = 255;
            x += advances_[c] + 1;
        }
    }

    FontRequest request_;
    int advances_[256] = {};
    GlyphAtlas atlas_;
};

} // namespace

FakeFontService::FakeFontService() : installed{Text("Arial"), Text("Verdana"), Text("Times New Roman")}
{
    for (int& a : override)
        a = -1;
}

bool FakeFontService::faceExists(const Text& face)
{
    for (const Text& f : installed)
        if (f.equalsNoCase(face))
            return true;
    return false;
}

std::unique_ptr<FontFace> FakeFontService::createFont(const FontRequest& request)
{
    requests.push_back(request);
    bool ok = request.height > 0 && faceExists(request.face);
    // Both lists grow on every call, failed or not, so granted[i] is the outcome of requests[i].
    granted.push_back(ok);
    if (!ok)
        return nullptr;
    return std::make_unique<FakeFontFace>(*this, request);
}
