#pragma once

// The first game controller through SDL2's joystick subsystem. Axes are scaled to the range the
// joystick object sets (-100..100), hats are reported in hundredths of degrees clockwise from
// north (-1 centred), buttons as bytes with bit 7 for pressed. SDL knows no axis kinds; axes are
// taken in the order the kernel reports them: X, Y, Z, Rx, Ry, Rz, then two sliders.

#include "platform/joystick/JoystickSource.h"

#include <memory>

// The process-wide joystick subsystem: started on first use, stopped once at the end of the
// program after every controller is closed. False when SDL cannot start it.
bool joystickSubsystem();
void releaseJoystickSubsystem();

// Opens the first attached controller that can be opened; null when there is none.
std::unique_ptr<JoystickSource> openFirstJoystick();
// Opens the controller with this SDL device index; null when that fails.
std::unique_ptr<JoystickSource> openJoystick(int deviceIndex);
