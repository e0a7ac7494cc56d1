/*
 * Moves each driver into the service that needs it and wires the services together through
 * callbacks. The canvas environment fetches icon sheets from the built-in images, and the shell
 * reaches images, input and adapter data through functions set here. Those callbacks hold this
 * object's address, so it must stay in place while they can be called.
 */
#include "app/Services.h"

#include "config/Settings.h"
#include "shell/SystemInfo.h"

// The canvas environment is given the adapter and the texture files, so both must be declared
// before it: declaration order decides, not this list.
Services::Services(ServiceDrivers drivers)
    : textureFiles(std::move(drivers.textureFiles)),
      displayAdapter(std::make_unique<Direct3DAdapterProbe>(std::move(drivers.direct3D))),
      canvasEnvironment(displayAdapter, std::move(drivers.fatalError), textureFiles.get(),
                        [this](int sheet, const void*& data, uint32_t& size) {
                            return builtinImages.iconSheet(sheet, data, size);
                        },
                        std::move(drivers.sleeper)),
      input(std::move(drivers.openJoystick), std::move(drivers.releaseJoystick)),
      fonts(std::move(drivers.fonts)),
      sound(std::move(drivers.sound))
{
    // After the settings were read and the random numbers seeded: the rayed halo follows the
    // settings, the cloud the random numbers.
    shell.prepareBuiltinImages = [this] { builtinImages.prepare(globalSettings().getInt(IntSetting::haloNumRays)); };
    shell.releaseInput = [this] { input.release(); };
    shell.openManual = std::move(drivers.openManual);
    shell.describeAdapter = [this](AdapterDescription& description) {
        return describeAdapter(displayAdapter, description);
    };
}

Services::~Services()
{
    // Runs before any member is destroyed, so the other services still exist at this point.
    displayAdapter.release();
}

std::unique_ptr<CanvasInputDevices> Services::newCanvasInput()
{
    return std::make_unique<CanvasInputDevices>(input);
}

bool describeAdapter(DisplayAdapter& adapter, AdapterDescription& description)
{
    // Without an adapter the description stays untouched.
    if (adapter.adapter() == nullptr)
        return false;
    description.description = adapter.description;
    description.driver = adapter.driver;
    description.modeText = adapter.modeText;
    description.maxTextureSize = adapter.maxTextureSize;
    return true;
}
