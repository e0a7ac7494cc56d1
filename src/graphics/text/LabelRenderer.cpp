/*
 * Draws short texts beside map nodes, either straight from a font or as a rectangle of a prepared
 * texture. For a small node drawNodeLabel calls cacheLabel, which finds or adds a LabelPage, has
 * renderIntoPage draw the text there and records page and rectangle in the node's slot for later
 * calls. Larger nodes and labels that could not be cached are drawn with the FontSet of their size
 * class. createLabelRenderer must succeed before drawing, since it sets the device, heights and
 * fonts.
 */
#include "graphics/text/LabelRenderer.h"

#include "graphics/GraphicsFatal.h"
#include "mapdoc/StellarObject.h"
#include "platform/device/TextureLoader.h"

#include <algorithm>

namespace {

constexpr int RoomLeft = 10; // a row with less free width takes no more labels
// Glyphs may reach a pixel past their advances on either side (italic overhangs, accents); a
// label's rectangle keeps that pixel on both sides, so the cached label shows all its ink and
// none of its neighbour's.
constexpr int Margin = 1;
// Pages are cleared to transparent white: the white text drawn into them keeps every pixel
// white and leaves only the coverage in the alpha.
constexpr uint32_t PageClear = 0x00FFFFFFu;
constexpr uint32_t PageText = 0xFFFFFFFFu;

} // namespace

bool LabelPage::create(Device& device, int maxTextureSize, D3DFormat format, int height)
{
    rowHeight = height;
    uint32_t w = uint32_t(std::min(maxTextureSize, 512)), h = uint32_t(std::min(maxTextureSize, 256));
    if (createTexture(device, w, h, 0, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, texture) != D3D_OK || !texture)
        return false;
    SurfaceDesc desc;
    if (texture->getSurfaceLevel(0, &surface) != D3D_OK || texture->getLevelDesc(0, desc) != D3D_OK)
        return false;
    // The size is read back because the texture need not have the size asked for. A height of 256
    // with rows of 13 gives 19 rows.
    pageWidth = int(desc.width);
    pageHeight = int(desc.height);
    rowCount = rowHeight > 0 ? pageHeight / rowHeight : 0;
    if (pageWidth < 64 || rowCount < 1)
        return false;
    freeWidth.assign(size_t(rowCount), pageWidth);
    rowsWithRoom = rowCount;
    Surface* savedTarget = nullptr;
    Surface* savedDepth = nullptr;
    // Pages are made in the middle of label drawing, so the current target and depth surface are
    // put back after the clear.
    device.getRenderTarget(&savedTarget);
    device.getDepthStencilSurface(&savedDepth);
    if (device.setRenderTarget(surface, nullptr) != D3D_OK)
        return false;
    device.clear(0, nullptr, D3DCLEAR_TARGET, PageClear, 1.0f, 0);
    if (device.setRenderTarget(savedTarget, savedDepth) != D3D_OK)
        device.reportFailure("ouch!");
    ok = true;
    return true;
}

bool LabelPage::place(int width, Rect& rect)
{
    for (int row = 0; row < rowCount; ++row) {
        int& room = freeWidth[size_t(row)];
        if (room < width)
            continue;
        // Rows fill from the left: on a page 512 wide with 400 free, a label of 60 takes 112 to
        // 172 and leaves 340.
        rect.left = pageWidth - room;
        rect.top = row * rowHeight;
        rect.right = rect.left + width;
        rect.bottom = rect.top + rowHeight;
        // A row below RoomLeft can still take a narrow label, so rowsWithRoom drops only at the
        // crossing and no row is counted off twice.
        bool hadRoom = room >= RoomLeft;
        room -= width;
        if (hadRoom && room < RoomLeft)
            --rowsWithRoom;
        return true;
    }
    return false;
}

LabelRenderer::LabelRenderer() = default;
LabelRenderer::~LabelRenderer() { destroyLabelRenderer(); }

bool LabelRenderer::createLabelRenderer(FontService& service, const LabelCanvas& labelCanvas, const Text& face,
                                        int baseHeight)
{
    destroyLabelRenderer();
    canvas = labelCanvas;
    if (canvas.device == nullptr)
        return false;
    int a = baseHeight;
    for (int i = 0; i < ClassCount; ++i) {
        // Each class adds an eighth of baseHeight, rounded: 13 gives 13 for class 0, 13 + 17 / 8 =
        // 15 for class 1 and 13 + 147 / 8 = 31 for class 11, with raises of 5, 6 and 11.
        classHeight[i] = a + (4 + i * a) / 8;
        classRaise[i] = classHeight[i] / 3 + 1;
        if (!fonts[i].createFontSet(service, *canvas.device, face, "Arial", classHeight[i]))
            return false;
    }
    useCache = canvas.overlayAlpha;
    return true;
}

void LabelRenderer::destroyLabelRenderer()
{
    for (FontSet& f : fonts)
        f.releaseFontSet();
    pages.clear();
}

// Radius 13 gives 6 / 13 = 0, 14 gives 14 / 13 = 1 and 31 gives 150 / 13 = 11. Radii up to
// CachedRadius thus fall in class 0, which is why the cache uses fonts[0] alone.
int LabelRenderer::sizeClassFor(int r) { return clampClass((8 * r - 98) / 13); }

void LabelRenderer::renderIntoPage(LabelPage& page, const Text& text, const Rect& rect)
{
    Device& device = *canvas.device;
    Surface* savedTarget = nullptr;
    Surface* savedDepth = nullptr;
    device.getRenderTarget(&savedTarget);
    device.getDepthStencilSurface(&savedDepth);
    // The null sprite makes the font use its own, apart from the canvas's, while the page is the
    // target.
    if (device.setRenderTarget(page.surface, nullptr) == D3D_OK)
        fonts[0].drawLine(false, text.c_str(), text.length(), rect.left + Margin, rect.top, PageText, nullptr,
                          DT_COVERAGETARGET);
    if (device.setRenderTarget(savedTarget, savedDepth) != D3D_OK)
        device.reportFailure("ouch!");
}

void LabelRenderer::cacheLabel(LabelSlot& slot, const Text& text)
{
    int w = fonts[0].fontWidth(false, text.c_str(), text.length()) + 2 * Margin;
    Rect rect;
    for (size_t k = pages.size(); k-- > 0;) {
        LabelPage& page = *pages[k];
        if (page.rowsWithRoom == 0 || !page.place(w, rect))
            continue;
        renderIntoPage(page, text, rect);
        // Page numbers in a slot start at 1, because 0 stands for a label not cached yet.
        slot.state = int(k) + 1;
        slot.rect[0] = rect.left, slot.rect[1] = rect.top, slot.rect[2] = rect.right, slot.rect[3] = rect.bottom;
        return;
    }
    auto page = std::make_unique<LabelPage>();
    if (!page->create(*canvas.device, canvas.maxTextureSize, canvas.textFormat, classHeight[0]))
        return; // tried again next time
    pages.push_back(std::move(page));
    LabelPage& fresh = *pages.back();
    // A text wider than an empty page can never be cached, so -1 stops further tries; the new page
    // stays in the list for other labels.
    if (w > fresh.pageWidth || !fresh.place(w, rect)) {
        slot.state = -1;
        return;
    }
    renderIntoPage(fresh, text, rect);
    slot.state = int(pages.size());
    slot.rect[0] = rect.left, slot.rect[1] = rect.top, slot.rect[2] = rect.right, slot.rect[3] = rect.bottom;
}

void LabelRenderer::drawObjectLabel(StellarObject& object, int index)
{
    if (index < 0 || index > 1)
        return;
    drawNodeLabel(object.node, index, object.displayTexts[index]);
}

void LabelRenderer::drawNodeLabel(DepthNode& node, int index, const Text& text)
{
    if (text.isEmpty() || index < 0 || index > 1)
        return;
    int r = int(node.pixelRadius);
    int x = (5 * r) / 4 + int(node.screenX) + 4;
    int sy = int(node.screenY);
    uint32_t colour = node.hasFlag(0x8) ? contrastColour : labelColour;
    LabelSlot& slot = node.labels[index];
    if (useCache && r <= CachedRadius && canvas.sprite != nullptr) {
        // The text is read only while the state is 0. A filled slot keeps showing what was drawn
        // into it, so a changed text needs its slot reset.
        if (slot.state == 0)
            cacheLabel(slot, text);
        if (slot.state > 0 && size_t(slot.state) <= pages.size()) {
            LabelPage& page = *pages[size_t(slot.state) - 1];
            Rect source{slot.rect[0], slot.rect[1], slot.rect[2], slot.rect[3]};
            // The page rectangle begins Margin pixels left of the text; subtracting it puts cached
            // and directly drawn glyphs at the same x.
            const float at[2] = {float(x - Margin), float(sy - classRaise[0])};
            canvas.sprite->begin();
            canvas.sprite->draw(page.texture.get(), &source, nullptr, nullptr, 0.0f, at, colour);
            canvas.sprite->end();
            return;
        }
    }
    int d = sizeClassFor(r);
    fonts[d].drawLine(false, text.c_str(), text.length(), x, sy - classRaise[d], colour);
}

void LabelRenderer::drawLabelText(bool bold, const Text& text, int x, int y, int sizeClass, uint32_t colour,
                                  bool raise, bool centre)
{
    int c = clampClass(sizeClass);
    // At class height 13 a raised text starts 9 pixels above y.
    if (raise)
        y = y + 4 - classHeight[c];
    if (centre)
        x = x - fonts[c].fontWidth(bold, text.c_str(), text.length()) / 2;
    fonts[c].drawLine(bold, text.c_str(), text.length(), x, y, colour);
}
