#pragma once

// A canvas's input: its frame clock (reading `gfxVsync` from the global settings), its mouse
// over the owner window's mouse events, and its joystick, the first game controller of the
// input interface. The view polls the mouse every frame and the joystick while `joystickOn`;
// the canvas drives the rest through CanvasInput.

#include "graphics/CanvasServices.h"
#include "input/FrameClock.h"
#include "input/JoystickDevice.h"
#include "input/MouseDevice.h"

#include <memory>

class InputInterface;

class CanvasInputDevices final : public CanvasInput {
public:
    // Without a counter the clock uses the steady clock.
    explicit CanvasInputDevices(InputInterface& inputs, std::unique_ptr<FrameCounter> counter = nullptr);
    ~CanvasInputDevices() override;

    // The devices of a canvas made with them; null for a canvas without.
    static CanvasInputDevices* of(CanvasInput* input) { return dynamic_cast<CanvasInputDevices*>(input); }

    void tick() override { clock.update(); }
    double smoothedMs() const override { return clock.smoothedMs; }
    void runTasks(int phase) override { clock.runTasks(phase); }
    void cancelTasks() override { clock.cancelTasks(0); }
    double framesPerSecond() const override { return clock.framesPerSecond(); }

    // The mouse of the owner window; false when that window does not exist.
    bool initMouse(WindowHandle owner) override;
    void releaseMouse() override { mouse.releaseMouse(); }
    void setCursorPosition(int x, int y) override;

    // The controller's actions go to the canvas's joystickAction.
    bool initJoystick(D3DCanvas& canvas, WindowHandle owner, const Text& axisMap, const Text& buttonMap) override;
    void destroyJoystick() override { joystick.reset(); }

    FrameClock clock;
    MouseDevice mouse;
    std::unique_ptr<JoystickDevice> joystick; // null while the canvas runs without one

private:
    InputInterface& inputs_;
};
