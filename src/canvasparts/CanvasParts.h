#pragma once

// The real services of the canvases, put in for as long as the object lives: the display
// adapter's probe over the Direct3D object the factory makes, the environment every canvas
// shares, the device layer's fatal errors ending the program through its fatal-error exit, and
// the end of the program releasing the input interface. Going, it releases the adapter (and
// the Direct3D object with it): the program lets it go before the desktop.

#include "canvasparts/CanvasInputDevices.h"
#include "canvasparts/Direct3DAdapterProbe.h"
#include "canvasparts/ProgramCanvasEnvironment.h"
#include "graphics/D3DCanvas.h"

#include <memory>

class Settings;

class CanvasParts {
public:
    explicit CanvasParts(Direct3DFactory factory);
    ~CanvasParts();
    CanvasParts(const CanvasParts&) = delete;
    CanvasParts& operator=(const CanvasParts&) = delete;

    ProgramCanvasEnvironment environment;
};

// The input a new canvas is made with: its clock, mouse and joystick over the process's input
// interface.
std::unique_ptr<CanvasInputDevices> newCanvasInput();

// The canvas's copy of the settings it reads, from the settings it is made with (the map's).
CanvasSettings canvasSettingsOf(const Settings& settings);

class QtPlatform;
// The desktop's part: child windows are made as GL surfaces that wait for the vertical retrace
// when the global `gfxVsync` says so at that moment, and the factory makes the GL Direct3D object
// over those surfaces (nothing when no GL 3.3 context can be had).
Direct3DFactory connectDesktopGraphics(QtPlatform& desktop);
