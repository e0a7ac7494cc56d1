#pragma once

// The mouse of a canvas: relative motion, wheel and the three buttons read once per frame,
// with press, release and click events derived from consecutive polls. A release counts as a
// click when the cursor is less than 3 pixels from where the button went down, in both
// directions.

#include "input/MouseSource.h"

#include <cstdint>
#include <memory>

class MouseDevice {
public:
    MouseDevice() = default;
    MouseDevice(const MouseDevice&) = delete;
    MouseDevice& operator=(const MouseDevice&) = delete;

    // Takes the system mouse. Nothing to do when a device is already there; false without one.
    // The device is acquired by the first poll that needs it.
    bool initMouse(std::unique_ptr<MouseSource> source);
    // Once per frame.
    void pollMouse();
    void releaseMouse() { device.reset(); }

    std::unique_ptr<MouseSource> device;
    MouseState state;
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    bool leftPressed = false;
    bool leftReleased = false;
    bool leftClick = false;
    bool rightPressed = false;
    bool rightReleased = false;
    bool rightClick = false;
    bool middlePressed = false;
    bool middleReleased = false;
    bool middleClick = false;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    int32_t cursorX = 0; // client pixels, set by the canvas from window messages
    int32_t cursorY = 0;
    int32_t pressX = 0;  // cursor position at the last button press
    int32_t pressY = 0;

private:
    bool readDevice();
};
