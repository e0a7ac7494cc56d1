/*
 * Answers what a canvas asks of its surroundings by passing each question on to the display
 * adapter, the global settings or the two callbacks. It caches no answer, so a changed setting
 * shows at the next call.
 */
#include "canvasparts/ProgramCanvasEnvironment.h"

#include "canvasparts/Direct3DAdapterProbe.h"
#include "config/Settings.h"
#include "shellinfo/DisplayAdapter.h"

#include <chrono>
#include <thread>

ProgramCanvasEnvironment::ProgramCanvasEnvironment(IconSheetSource icons, Sleeper sleeper)
    : icons_(std::move(icons)), sleeper_(std::move(sleeper))
{
}

Direct3D* ProgramCanvasEnvironment::direct3D()
{
    DisplayAdapter& adapter = displayAdapter();
    // A probe of another kind has no Direct3D object to lend: the cast then gives null, the same
    // as having no probe.
    auto* probe = dynamic_cast<Direct3DAdapterProbe*>(adapter.adapter());
    if (probe == nullptr || !adapter.usable)
        return nullptr;
    return probe->direct3D();
}

int ProgramCanvasEnvironment::maxTextureSize()
{
    DisplayAdapter& adapter = displayAdapter();
    // The result is dropped; the adapter is asked for before its fields are read.
    adapter.adapter();
    return adapter.maxTextureSize > 0 ? adapter.maxTextureSize : 256;
}

DisplayMode ProgramCanvasEnvironment::desktopMode()
{
    DisplayAdapter& adapter = displayAdapter();
    adapter.adapter();
    DisplayMode mode;
    mode.width = adapter.modeWidth;
    mode.height = adapter.modeHeight;
    mode.format = static_cast<D3DFormat>(adapter.modeFormat);
    return mode;
}

bool ProgramCanvasEnvironment::gfxSafetyMode()
{
    return globalSettings().getBool(BoolSetting::gfxSafetyMode);
}

bool ProgramCanvasEnvironment::gfxVsync()
{
    return globalSettings().getBool(BoolSetting::gfxVsync);
}

bool ProgramCanvasEnvironment::windowMenu()
{
    return globalSettings().getBool(BoolSetting::windowMenu);
}

bool ProgramCanvasEnvironment::iconSheetImage(int sheet, const void*& data, uint32_t& size)
{
    // The source is called for sheets 0 and 1 alone; on refusal `data` and `size` stay untouched.
    if (!icons_ || sheet < 0 || sheet > 1)
        return false;
    return icons_(sheet, data, size);
}

void ProgramCanvasEnvironment::sleepMs(int milliseconds)
{
    // A given sleeper receives zero and negative times too, while the thread sleeps just for
    // positive ones.
    if (sleeper_)
        sleeper_(milliseconds);
    else if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
