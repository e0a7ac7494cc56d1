#pragma once

// What every canvas of the process shares: the Direct3D object of the display adapter (null
// while the adapter cannot be had or is unusable), the adapter's desktop mode and largest
// texture, the global settings the canvas reads, the built-in icon sheets and the pause of a
// lost device.

#include "graphics/CanvasServices.h"

#include <functional>

class ProgramCanvasEnvironment final : public CanvasEnvironment {
public:
    // The two icon sheets (0 and 1) as TGA images in memory; false when there are none.
    using IconSheetSource = std::function<bool(int sheet, const void*& data, uint32_t& size)>;
    using Sleeper = std::function<void(int milliseconds)>;

    // Without an icon source the canvas has no icon sheets; without a sleeper the thread sleeps.
    explicit ProgramCanvasEnvironment(IconSheetSource icons = {}, Sleeper sleeper = {});

    Direct3D* direct3D() override;
    int maxTextureSize() override;
    DisplayMode desktopMode() override;
    bool gfxSafetyMode() override;
    bool gfxVsync() override;
    bool windowMenu() override;
    bool iconSheetImage(int sheet, const void*& data, uint32_t& size) override;
    void sleepMs(int milliseconds) override;

    void setIconSheetSource(IconSheetSource icons) { icons_ = std::move(icons); }

private:
    IconSheetSource icons_;
    Sleeper sleeper_;
};
