/*
 * Answers the canvas's questions from the display adapter, the global settings and the callbacks
 * given at construction or set later. The queries about the adapter call adapter() first and read
 * its fields afterwards. No answer is kept here, so each call reads the current values.
 */
#include "graphics/AdapterCanvasEnvironment.h"

#include "config/Settings.h"
#include "graphics/Direct3DAdapterProbe.h"
#include "graphics/DisplayAdapter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

AdapterCanvasEnvironment::AdapterCanvasEnvironment(DisplayAdapter& adapter, GraphicsFatalHandler fatal,
                                                   const TextureFiles* textureFiles, IconSheetSource icons,
                                                   Sleeper sleeper)
    : adapter_(adapter), fatal_(std::move(fatal)), textureFiles_(textureFiles), icons_(std::move(icons)),
      sleeper_(std::move(sleeper))
{
}

Direct3D* AdapterCanvasEnvironment::direct3D()
{
    DisplayAdapter& adapter = adapter_;
    // The cast yields null for a null probe as well as for one of another kind, so a single test
    // covers both; usable is read only once adapter() has run.
    auto* probe = dynamic_cast<Direct3DAdapterProbe*>(adapter.adapter());
    if (probe == nullptr || !adapter.usable)
        return nullptr;
    return probe->direct3D();
}

int AdapterCanvasEnvironment::maxTextureSize()
{
    DisplayAdapter& adapter = adapter_;
    adapter.adapter();
    // A size of 0 or less becomes 256, so the result is always positive.
    return adapter.maxTextureSize > 0 ? adapter.maxTextureSize : 256;
}

DisplayMode AdapterCanvasEnvironment::desktopMode()
{
    DisplayAdapter& adapter = adapter_;
    adapter.adapter();
    DisplayMode mode;
    mode.width = adapter.modeWidth;
    mode.height = adapter.modeHeight;
    mode.format = static_cast<D3DFormat>(adapter.modeFormat);
    return mode;
}

bool AdapterCanvasEnvironment::gfxSafetyMode()
{
    return globalSettings().getBool(BoolSetting::gfxSafetyMode);
}

bool AdapterCanvasEnvironment::gfxVsync()
{
    return globalSettings().getBool(BoolSetting::gfxVsync);
}

bool AdapterCanvasEnvironment::windowMenu()
{
    return globalSettings().getBool(BoolSetting::windowMenu);
}

bool AdapterCanvasEnvironment::iconSheetImage(int sheet, const void*& data, uint32_t& size)
{
    // A refused request leaves data and size untouched.
    if (!icons_ || sheet < 0 || sheet > 1)
        return false;
    return icons_(sheet, data, size);
}

void AdapterCanvasEnvironment::sleepMs(int milliseconds)
{
    // A sleeper that is set also receives zero and negative times; only the thread's own sleep
    // filters them out.
    if (sleeper_)
        sleeper_(milliseconds);
    else if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void AdapterCanvasEnvironment::fatalError(const char* message)
{
    if (fatal_) {
        // If the handler returns, so does this method; abort is reached only without a handler.
        fatal_(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}
