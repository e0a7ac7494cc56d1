/*
 * Renders a panel's content into its own surface and later composes it on the screen with a
 * sprite. createTarget or beginDrawing redirects the device to that surface, the caller draws, and
 * endDrawing puts the earlier target back. The two halves must be paired even after a failure,
 * because savedTarget and savedDepth hold a single level. width and height must be set first,
 * since the choice of tiling and the tile sizes follow from them.
 */
#include "overlays/OverlayPanel.h"

#include <algorithm>

OverlayPanel::OverlayPanel(const PanelCanvas& c) : canvas(c), device(c.device), alphaCapable(c.overlayAlpha)
{
    // Without a device the sprite stays null; createTarget then returns false and drawClipped
    // returns at once.
    if (device)
        device->createSprite(sprite);
}

OverlayPanel::~OverlayPanel()
{
    releaseTextures();
}

bool OverlayPanel::switchTarget()
{
    // Cleared first, so that after a failed query endDrawing has no stale surface to put back.
    savedTarget = savedDepth = nullptr;
    if (failed(device->getRenderTarget(&savedTarget)))
        return false;
    device->getDepthStencilSurface(&savedDepth);
    // When this fails savedTarget is already set, so endDrawing still restores the device.
    return !failed(device->setRenderTarget(targetSurface, nullptr));
}

bool OverlayPanel::createTarget()
{
    if (device == nullptr || width <= 0 || height <= 0)
        return false;
    tiled = width > canvas.maxTextureSize || height > canvas.maxTextureSize;
    if (!tiled) {
        if (failed(device->createTexture(uint32_t(width), uint32_t(height), 1, D3DUSAGE_RENDERTARGET, canvas.textFormat,
                                         D3DPOOL_DEFAULT, texture)) ||
            failed(texture->getSurfaceLevel(0, &targetSurface))) {
            // A texture without its surface is dropped; otherwise beginDrawing would take it for
            // one it can reuse.
            texture.reset();
            targetSurface = nullptr;
            return false;
        }
    } else {
        tileSize = canvas.maxTextureSize;
        if (failed(device->createRenderTarget(uint32_t(width), uint32_t(height), canvas.textFormat, D3DMULTISAMPLE_NONE,
                                              true, ownTarget)))
            return false;
        targetSurface = ownTarget.get();
    }
    return switchTarget();
}

bool OverlayPanel::beginDrawing()
{
    // The texture is reused at the size it was made with, so a changed width or height needs
    // releaseTextures first.
    if (!tiled && texture) {
        if (failed(texture->getSurfaceLevel(0, &targetSurface)))
            return false;
        return switchTarget();
    }
    releaseTextures();
    return createTarget();
}

bool OverlayPanel::endDrawing()
{
    // Stays true when there was nothing to copy, so callers must combine it with the result of
    // createTarget or beginDrawing.
    bool ok = true;
    if (tiled && targetSurface) {
        // Rounded up: 600 pixels in tiles of 256 give 3 columns, the last 88 wide. At 512 the
        // remainder is 0, and the last of the 2 columns is a full 256.
        tileColumns = (width + tileSize - 1) / tileSize;
        tileRows = (height + tileSize - 1) / tileSize;
        tileCount = tileColumns * tileRows;
        lastColumnWidth = width % tileSize == 0 ? tileSize : width % tileSize;
        lastRowHeight = height % tileSize == 0 ? tileSize : height % tileSize;
        tiles.clear();
        for (int i = 0; i < tileRows && ok; ++i) {
            for (int j = 0; j < tileColumns && ok; ++j) {
                const int tw = j == tileColumns - 1 ? lastColumnWidth : tileSize;
                const int th = i == tileRows - 1 ? lastRowHeight : tileSize;
                std::unique_ptr<Texture> tile;
                Surface* surface = nullptr;
                const Rect source{j * tileSize, i * tileSize, j * tileSize + tw, i * tileSize + th};
                const Point at{0, 0};
                ok = !failed(device->createTexture(uint32_t(tw), uint32_t(th), 1, D3DUSAGE_RENDERTARGET,
                                                   canvas.textFormat, D3DPOOL_DEFAULT, tile)) &&
                     !failed(tile->getSurfaceLevel(0, &surface)) &&
                     !failed(device->copyRects(targetSurface, &source, 1, surface, &at));
                if (ok)
                    tiles.push_back(std::move(tile));
            }
        }
    }
    targetSurface = nullptr;
    ownTarget.reset();
    if (savedTarget) {
        if (failed(device->setRenderTarget(savedTarget, savedDepth)))
            device->reportFailure("ouch!");
        savedTarget = savedDepth = nullptr;
    }
    return ok;
}

void OverlayPanel::releaseTextures()
{
    texture.reset();
    tiles.clear();
    ownTarget.reset();
    targetSurface = nullptr;
}

void OverlayPanel::drawClipped(const Rect& clip)
{
    if (!ready || !sprite)
        return;
    // White leaves the texture's colours alone, so only opacity changes: alpha 128 gives
    // 0x80FFFFFF. The mask keeps the low byte, so 256 would count as 0.
    const uint32_t colour = (uint32_t(alpha & 0xFF) << 24) | 0xFFFFFFu;
    sprite->begin();
    if (!tiled) {
        const float at[2] = {float(x), float(y)};
        sprite->draw(texture.get(), &clip, nullptr, nullptr, 0.0f, at, colour);
    } else {
        // Counts row by row, the order in which endDrawing stored the tiles.
        size_t k = 0;
        for (int i = 0; i < tileRows; ++i) {
            for (int j = 0; j < tileColumns; ++j, ++k) {
                // After a failed copy there are fewer tiles than cells; k then stays put, so the
                // later rows stop here too.
                if (k >= tiles.size())
                    break;
                const int left = j * tileSize, top = i * tileSize;
                const int tw = j == tileColumns - 1 ? lastColumnWidth : tileSize;
                const int th = i == tileRows - 1 ? lastRowHeight : tileSize;
                const int l = std::max(left, clip.left), t = std::max(top, clip.top);
                const int r = std::min(left + tw, clip.right), b = std::min(top + th, clip.bottom);
                if (l >= r || t >= b)
                    continue;
                const Rect part{l - left, t - top, r - left, b - top};
                // With tiles of 256, x = 10 and a clip from 200 to 300, the first tile shows 56
                // pixels from 10 and the second starts at 10 + 256 - 200 = 66, directly beside it.
                const float at[2] = {float(x + l - clip.left), float(y + t - clip.top)};
                sprite->draw(tiles[k].get(), &part, nullptr, nullptr, 0.0f, at, colour);
            }
        }
    }
    sprite->end();
}

void OverlayPanel::draw()
{
    drawClipped(Rect{0, 0, width, height});
}

void OverlayPanel::setPosition(int newX, int newY)
{
    x = newX;
    y = newY;
}

void OverlayPanel::centreIn(int w, int h)
{
    setPosition((w - width) / 2, (h - height) / 2);
}
