#pragma once

// The canvas environment over the program's display adapter: its Direct3D object (null while
// the adapter cannot be had or is unusable, or when its probe is not a Direct3D one), its
// desktop mode and largest texture, the global settings the canvas reads, the built-in icon
// sheets, the pause of a lost device and the fatal-error exit.

#include "graphics/CanvasServices.h"
#include "graphics/GraphicsFatal.h"

#include <functional>

class DisplayAdapter;

class AdapterCanvasEnvironment final : public CanvasEnvironment {
public:
    // The two icon sheets (0 and 1) as TGA images in memory; false when there are none.
    using IconSheetSource = std::function<bool(int sheet, const void*& data, uint32_t& size)>;
    using Sleeper = std::function<void(int milliseconds)>;

    // Without an icon source the canvas has no icon sheets; without a sleeper the thread sleeps;
    // without a fatal handler a fatal error prints its message and aborts. The adapter outlives
    // the environment.
    // The texture files, when there are any, outlive the environment too.
    explicit AdapterCanvasEnvironment(DisplayAdapter& adapter, GraphicsFatalHandler fatal = {},
                                      const TextureFiles* textureFiles = nullptr, IconSheetSource icons = {},
                                      Sleeper sleeper = {});

    Direct3D* direct3D() override;
    int maxTextureSize() override;
    DisplayMode desktopMode() override;
    const TextureFiles* textureFiles() override { return textureFiles_; }
    bool gfxSafetyMode() override;
    bool gfxVsync() override;
    bool windowMenu() override;
    bool iconSheetImage(int sheet, const void*& data, uint32_t& size) override;
    void sleepMs(int milliseconds) override;
    void fatalError(const char* message) override;

    void setIconSheetSource(IconSheetSource icons) { icons_ = std::move(icons); }
    void setSleeper(Sleeper sleeper) { sleeper_ = std::move(sleeper); }

private:
    DisplayAdapter& adapter_;
    GraphicsFatalHandler fatal_;
    const TextureFiles* textureFiles_;
    IconSheetSource icons_;
    Sleeper sleeper_;
};
