#pragma once

// What the canvas needs from beside the graphics platform, as two narrow seams:
// - CanvasEnvironment, shared by the canvases of the program: the Direct3D object and the
//   adapter facts, the texture files, the global settings the canvas reads, the built-in icon
//   images, the pause of a lost device and the fatal-error exit.
// - CanvasInput, one per canvas: its frame clock (with the timed tasks), mouse and joystick.
// The program's composition root connects them to the display adapter, the settings and the
// input devices and hands them to every canvas it makes; tests put fakes in.

#include "foundation/Text.h"
#include "platform/Messages.h"
#include "platform/device/Direct3D.h"

#include <cstdint>

class TextureFiles;

class CanvasEnvironment {
public:
    virtual ~CanvasEnvironment();
    // The shared Direct3D object, made on first use; null when there is none or the adapter is
    // not usable.
    virtual Direct3D* direct3D() = 0;
    virtual int maxTextureSize() = 0; // 256 when unknown
    virtual DisplayMode desktopMode() = 0;
    // Global settings.
    virtual bool gfxSafetyMode() = 0;
    virtual bool gfxVsync() = 0;
    virtual bool windowMenu() = 0;
    // What turns image files into textures on the devices the canvases make; null for none.
    virtual const TextureFiles* textureFiles() = 0;
    // The two icon sheets as TGA file images in memory (sheet 0 and 1); false when missing.
    virtual bool iconSheetImage(int sheet, const void*& data, uint32_t& size) = 0;
    virtual void sleepMs(int milliseconds) = 0;
    // A failure that leaves nothing sensible to do: the program ends after the message. In
    // tests it may return; the caller then carries on safely with what it has.
    virtual void fatalError(const char* message) = 0;
};

class D3DCanvas;

class CanvasInput {
public:
    virtual ~CanvasInput();
    // Frame clock.
    virtual void tick() = 0;
    virtual double smoothedMs() const = 0;
    // Phase 0 runs the tasks of the before-render group, phase 1 those of the after-render group.
    virtual void runTasks(int phase) = 0;
    virtual void cancelTasks() = 0;
    virtual double framesPerSecond() const = 0;
    // Mouse.
    virtual bool initMouse(WindowHandle owner) = 0;
    virtual void releaseMouse() = 0;
    virtual void setCursorPosition(int x, int y) = 0;
    // Joystick; a failed joystick is destroyed and the canvas runs without one.
    virtual bool initJoystick(D3DCanvas& canvas, WindowHandle owner, const Text& axisMap, const Text& buttonMap) = 0;
    virtual void destroyJoystick() = 0;
};
