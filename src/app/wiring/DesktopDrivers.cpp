/*
 * Fills a ServiceDrivers with the desktop's implementations and hands it to the caller by value.
 * The vsync reader goes to the desktop itself and asks the global settings anew at each call. The
 * Direct3D factory keeps only the desktop's address, so the desktop must outlive the services
 * built from these drivers.
 */
#include "app/wiring/DesktopDrivers.h"

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "platform/QtPlatform.h"
#include "platform/device/GlDirect3D.h"
#include "platform/device/QtTextureFiles.h"
#include "platform/font/QtFontService.h"
#include "platform/joystick/SdlJoystick.h"
#include "platform/sound/OpenAlSoundService.h"
#include "shell/Manual.h"
#include "shell/MessageBoxes.h"

ServiceDrivers desktopDrivers(QtPlatform& desktop)
{
    ServiceDrivers drivers;
    desktop.setSurfaceVsync([] { return globalSettings().getBool(BoolSetting::gfxVsync); });
    QtPlatform* d = &desktop;
    drivers.direct3D = [d]() -> std::unique_ptr<Direct3D> {
        auto direct3D = std::make_unique<GlDirect3D>([d](uint32_t window) { return d->surfaceWindow(window); });
        // An object that reports itself unavailable is destroyed here, so whoever calls the
        // factory has just one failure to test for: null.
        if (!direct3D->available())
            return nullptr;
        return direct3D;
    };
    drivers.textureFiles = std::make_unique<QtTextureFiles>();
    drivers.fonts = createQtFontService();
    drivers.sound = createOpenAlSoundService();
    drivers.openJoystick = openFirstJoystick;
    drivers.releaseJoystick = releaseJoystickSubsystem;
    drivers.fatalError = [](const char* message) { fatalError(message); };
    drivers.openManual = [] {
        openManual(InstallDir, systemManualHooks([](const Text& message) { showMessage(message, MB_ICONWARNING); }));
    };
    return drivers;
}
