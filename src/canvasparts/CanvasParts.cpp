/*
 * Ties a set of process-wide hooks to the lifetime of one object: the constructor installs them
 * and the destructor takes them out again. Because the hooks are global, a second object would
 * replace those of the first, and the one destroyed first would clear them for both. The free
 * functions supply what a canvas and the desktop need besides.
 */
#include "canvasparts/CanvasParts.h"

#include "canvasparts/InputInterface.h"
#include "config/Settings.h"
#include "graphics/GraphicsFatal.h"
#include "platform/QtPlatform.h"
#include "platform/device/GlDirect3D.h"
#include "shell/MessageBoxes.h"
#include "shell/ProgramParts.h"
#include "shellinfo/DisplayAdapter.h"

CanvasParts::CanvasParts(Direct3DFactory factory)
{
    displayAdapter().setProbe(std::make_unique<Direct3DAdapterProbe>(std::move(factory)));
    setCanvasEnvironment(&environment);
    setGraphicsFatalHandler([](const char* message) { fatalError(message); });
    programParts().releaseInput = [] { inputInterface().release(); };
}

CanvasParts::~CanvasParts()
{
    // The environment is a member and dies with this object, so its global pointer is withdrawn
    // before the adapter is released.
    setCanvasEnvironment(nullptr);
    setGraphicsFatalHandler(nullptr);
    // A function that does nothing takes the hook's place, so it can still be called afterwards.
    programParts().releaseInput = [] {};
    displayAdapter().release();
}

std::unique_ptr<CanvasInputDevices> newCanvasInput()
{
    return std::make_unique<CanvasInputDevices>(inputInterface());
}

CanvasSettings canvasSettingsOf(const Settings& settings)
{
    CanvasSettings s;
    s.gfxScreenWidth = settings.getInt(IntSetting::gfxScreenWidth);
    s.gfxScreenHeight = settings.getInt(IntSetting::gfxScreenHeight);
    s.gfxOverlayAlpha = settings.getBool(BoolSetting::gfxOverlayAlpha);
    s.speedCursorKeys = settings.getFloat(FloatSetting::speedCursorKeys);
    s.axisMap = settings.getText(TextSetting::axisMap);
    s.buttonMap = settings.getText(TextSetting::buttonMap);
    return s;
}

Direct3DFactory connectDesktopGraphics(QtPlatform& desktop)
{
    desktop.setSurfaceVsync([] { return globalSettings().getBool(BoolSetting::gfxVsync); });
    // The returned lambda outlives this call, so it holds the desktop's address and must not be
    // called once the desktop is gone.
    QtPlatform* d = &desktop;
    return [d]() -> std::unique_ptr<Direct3D> {
        auto direct3D = std::make_unique<GlDirect3D>([d](uint32_t window) { return d->surfaceWindow(window); });
        if (!direct3D->available())
            return nullptr;
        return direct3D;
    };
}
