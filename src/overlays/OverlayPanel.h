#pragma once

// The base of every panel drawn over the 3-D view: a rectangle of pixels whose content is
// rendered once into a texture of its own (render target) and then put on the screen each frame
// with one sprite draw at the panel's position and alpha. A panel larger than the largest
// texture renders into a stand-alone target and is copied into tiles, drawn so that they meet
// without a seam. Content is rendered again only when it changes.
//
// A panel is a device object: made after the device exists, destroyed before it goes.

#include "platform/device/Device.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a panel needs of its canvas.
struct PanelCanvas {
    Device* device = nullptr;
    int maxTextureSize = 256;
    D3DFormat textFormat = D3DFMT_A8R8G8B8;
    bool overlayAlpha = true;
};

// Shared colours of the displays (0xAARRGGBB).
constexpr uint32_t TitleColour = 0xFFF0C000u;
constexpr uint32_t TextColour = 0xFFFFFFFFu;
constexpr uint32_t DisabledColour = 0xFFA0A0A0u;
constexpr uint32_t MarkerColour = 0xD0E02060u;
constexpr uint32_t ButtonColour = 0xF0D0D0FFu;
constexpr uint32_t ThumbColour = 0xE08080C0u;

class OverlayPanel {
public:
    explicit OverlayPanel(const PanelCanvas& canvas);
    virtual ~OverlayPanel();
    OverlayPanel(const OverlayPanel&) = delete;
    OverlayPanel& operator=(const OverlayPanel&) = delete;

    virtual void draw();
    virtual void setPosition(int newX, int newY);
    virtual void centreIn(int w, int h);
    virtual bool click(int, int) { return false; }
    virtual bool key(int, bool) { return false; }

    // Makes the target of width x height and makes it the device's render target; false when
    // the size is empty or a device call fails.
    bool createTarget();
    // To render the content again into the existing texture (or a new target).
    bool beginDrawing();
    // Copies a tiled target into its tiles and restores the device's target; false when a tile
    // failed. Restoring the target must not fail: if it does, the device's failure exit ends
    // the program ("ouch!").
    bool endDrawing();
    void releaseTextures();
    // Draws the part of the panel inside `clip` (panel coordinates) with its top-left corner at
    // (x, y); nothing while not ready.
    void drawClipped(const Rect& clip);
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    PanelCanvas canvas;
    Device* device;
    std::unique_ptr<Sprite> sprite;
    int width = 0;
    int height = 0;
    bool tiled = false;
    int tileSize = 0;
    int tileRows = 0;
    int tileColumns = 0;
    int tileCount = 0;
    int lastColumnWidth = 0;
    int lastRowHeight = 0;
    std::unique_ptr<Texture> texture;
    std::vector<std::unique_ptr<Texture>> tiles;
    std::unique_ptr<Surface> ownTarget; // the stand-alone target of a tiled panel
    Surface* targetSurface = nullptr;
    Surface* savedTarget = nullptr;
    Surface* savedDepth = nullptr;
    bool ready = false;
    int x = 0;
    int y = 0;
    int alpha = 255;
    bool alphaCapable = true;
    uint32_t tileColour = 0xFFFFFFFFu;

private:
    bool switchTarget();
};
