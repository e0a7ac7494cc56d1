#pragma once

// The program's composition root: every service of the program is made here, in one visible
// place, from the drivers it is given (the desktop's in the program, fakes in tests), and handed
// down by constructor: the program's built-in images, the display adapter over the device's
// probe, the canvas environment over the adapter with the texture files, the icon sheets and
// the fatal-error exit, the input interface over the joystick driver, the font and sound
// services the drivers bring, and the shell's services (the viewer, the drawing of the built-in
// images at start-up, the end of the input, the manual, the adapter's description).
//
// The map viewer joins as `shell.createViewer`, which makes the viewer over `canvasEnvironment`,
// `newCanvasInput()`, `builtinImages`, `fonts` (its font sets and label renderer) and `sound`
// (its SoundEngine); a later service joins as a member taken from ServiceDrivers.
//
// Going, the services release the display adapter (and the Direct3D object with it): the
// program lets them go before the desktop.

#include "graphics/AdapterCanvasEnvironment.h"
#include "graphics/BuiltinImages.h"
#include "graphics/Direct3DAdapterProbe.h"
#include "graphics/DisplayAdapter.h"
#include "input/InputInterface.h"
#include "platform/device/TextureLoader.h"
#include "platform/font/FontService.h"
#include "platform/sound/SoundService.h"
#include "shell/ShellServices.h"
#include "viewer/CanvasInputDevices.h"

#include <memory>

// What the services are made from.
struct ServiceDrivers {
    // Makes the Direct3D object of the display adapter, on first use; may make none.
    Direct3DFactory direct3D;
    // What turns image files into textures on the canvases' devices; none makes no textures
    // from images.
    std::unique_ptr<TextureFiles> textureFiles;
    // The desktop's fonts; without one the viewer draws no text.
    std::unique_ptr<FontService> fonts;
    // The sound output; without one the viewer is silent.
    std::unique_ptr<SoundService> sound;
    // The joystick driver: opens the first controller, stops the subsystem.
    InputInterface::Opener openJoystick;
    InputInterface::Release releaseJoystick;
    // The fatal-error exit (the shell's fatalError in the program).
    GraphicsFatalHandler fatalError;
    // The pause of a lost device; the thread sleeps without one.
    AdapterCanvasEnvironment::Sleeper sleeper;
    // The manual in the user's browser; without one the shell opens none.
    std::function<void()> openManual;
};

class Services {
public:
    explicit Services(ServiceDrivers drivers);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The input a new canvas is made with: its clock, mouse and joystick over the input
    // interface.
    std::unique_ptr<CanvasInputDevices> newCanvasInput();

    std::unique_ptr<TextureFiles> textureFiles;
    // Drawn by the start-up, lent to every device of the run (the canvases' icon sheets).
    BuiltinImages builtinImages;
    DisplayAdapter displayAdapter;
    AdapterCanvasEnvironment canvasEnvironment;
    InputInterface input;
    std::unique_ptr<FontService> fonts;  // null when the drivers bring none
    std::unique_ptr<SoundService> sound; // null when the drivers bring none
    ShellServices shell;
};

// The display adapter's lines of the system information; false when there is no adapter.
bool describeAdapter(DisplayAdapter& adapter, AdapterDescription& description);
