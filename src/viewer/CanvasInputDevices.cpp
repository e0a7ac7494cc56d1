/*
 * Sets up a canvas's input objects. The clock gets a callback for the vsync setting instead of its
 * value at construction, while mouse and joystick get their devices from their init calls.
 */
#include "viewer/CanvasInputDevices.h"

#include "config/Settings.h"
#include "graphics/D3DCanvas.h"
#include "input/InputInterface.h"
#include "input/WindowMouse.h"
#include "platform/Platform.h"

CanvasInputDevices::CanvasInputDevices(InputInterface& inputs, std::unique_ptr<FrameCounter> counter)
    : clock([] { return globalSettings().getBool(BoolSetting::gfxVsync); }, std::move(counter)), inputs_(inputs)
{
}

CanvasInputDevices::~CanvasInputDevices() = default;

bool CanvasInputDevices::initMouse(WindowHandle owner)
{
    // A mouse that already has a device keeps it, whatever owner is passed.
    if (mouse.device)
        return true;
    if (owner == 0 || !platform().windowExists(owner))
        return false;
    return mouse.initMouse(std::make_unique<WindowMouse>(owner));
}

void CanvasInputDevices::setCursorPosition(int x, int y)
{
    mouse.cursorX = x;
    mouse.cursorY = y;
}

bool CanvasInputDevices::initJoystick(D3DCanvas& canvas, WindowHandle, const Text& axisMap, const Text& buttonMap)
{
    joystick = std::make_unique<JoystickDevice>();
    // The callback holds a plain pointer, so the canvas must outlive the joystick.
    D3DCanvas* target = &canvas;
    return joystick->initJoystick([target](int32_t action) { target->joystickAction(action); },
                                  inputs_.openJoystick(), axisMap, buttonMap);
}
