#pragma once

// Names beside stars and other short texts of the 3-D view, in twelve size classes of growing
// height. Small labels (objects of at most 13 pixels radius) are cached: their text is drawn
// once into a page, a texture used as a render target and filled row by row from the left, and
// from then on each frame draws only its rectangle of the page with the sprite.
//
// Text is drawn white into the pages, whose alpha ends as the glyph coverage, so that the
// sprite's colour gives the label its colour once and a cached label looks like one drawn with
// the font. Pages are only added, never compacted; they die with the renderer, after which the
// label slots of the map must be reset (they name pages by number). The renderer is a device
// object: it is destroyed before its device.

#include "foundation/Text.h"
#include "graphics/text/FontSet.h"
#include "mapdoc/DepthNode.h"

#include <memory>
#include <vector>

class StellarObject;

// What the renderer takes from the canvas.
struct LabelCanvas {
    Device* device = nullptr;
    Sprite* sprite = nullptr;   // the canvas's sprite, for the cached labels
    int maxTextureSize = 256;
    D3DFormat textFormat = D3DFMT_A8R8G8B8;
    bool overlayAlpha = true;   // the global gfxOverlayAlpha: labels are cached
};

class LabelPage {
public:
    // A page of rows `rowHeight` high; false unless the texture could be made, is at least 64
    // pixels wide and holds a row, and was cleared.
    bool create(Device& device, int maxTextureSize, D3DFormat format, int rowHeight);
    // The first row from the top with room for `width` pixels takes it.
    bool place(int width, Rect& rect);

    std::unique_ptr<Texture> texture;
    Surface* surface = nullptr;
    int pageWidth = 0;
    int pageHeight = 0;
    int rowHeight = 0;
    int rowCount = 0;
    std::vector<int> freeWidth;
    int rowsWithRoom = 0;
    bool ok = false;
};

class LabelRenderer {
public:
    static constexpr int ClassCount = 12;
    static constexpr int CachedRadius = 13;

    LabelRenderer();
    ~LabelRenderer();
    LabelRenderer(const LabelRenderer&) = delete;
    LabelRenderer& operator=(const LabelRenderer&) = delete;

    // baseHeight is 13 x fontSizeFactor rounded, face the setting fontNormal; false when a font
    // set cannot be made.
    bool createLabelRenderer(FontService& service, const LabelCanvas& canvas, const Text& face, int baseHeight);
    void destroyLabelRenderer();

    // Label text `index` (0 the name, 1 the alternative) of a stellar object, beside it.
    void drawObjectLabel(StellarObject& object, int index);
    // The same for any node with its text.
    void drawNodeLabel(DepthNode& node, int index, const Text& text);
    // A free text in a size class: raised so that y is near its baseline, centred on x.
    void drawLabelText(bool bold, const Text& text, int x, int y, int sizeClass, uint32_t colour, bool raise,
                       bool centre);
    int classLineHeight(int sizeClass) const { return classHeight[clampClass(sizeClass)]; }

    // The size class of the font path for an object of pixel radius r.
    static int sizeClassFor(int r);
    static int clampClass(int sizeClass) { return sizeClass < 0 ? 0 : (sizeClass >= ClassCount ? ClassCount - 1 : sizeClass); }

    FontSet& font(int sizeClass) { return fonts[clampClass(sizeClass)]; }

    LabelCanvas canvas;
    bool useCache = false;
    FontSet fonts[ClassCount];
    int classHeight[ClassCount] = {};
    int classRaise[ClassCount] = {};
    uint32_t labelColour = 0xFFFFFFFF;
    uint32_t contrastColour = 0xFFFFFFFF;
    std::vector<std::unique_ptr<LabelPage>> pages;

private:
    // Makes a slot cached (state above 0), uncacheable (below 0) or leaves it for the next try.
    void cacheLabel(LabelSlot& slot, const Text& text);
    void renderIntoPage(LabelPage& page, const Text& text, const Rect& rect);
};
