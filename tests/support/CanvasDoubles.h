#pragma once

// Small stand-ins the canvas tests share: an icon sheet as the program holds its built-in
// images, and a canvas input that has nothing to report.

#include "graphics/CanvasServices.h"

#include <algorithm>
#include <vector>

// A TGA file image of 128 x 64 pixels, every pixel byte `fill`, as the built-in icon sheets
// are held.
inline std::vector<unsigned char> iconSheetFile(unsigned char fill)
{
    std::vector<unsigned char> tga(18 + 128 * 64 * 4, fill);
    std::fill(tga.begin(), tga.begin() + 18, 0);
    tga[2] = 2;
    tga[12] = 128;
    tga[14] = 64;
    tga[16] = 32;
    tga[17] = 0x28;
    return tga;
}

// A clock at 60 frames a second that runs no tasks, a mouse that is always there and no joystick.
class QuietInput final : public CanvasInput {
public:
    void tick() override {}
    double smoothedMs() const override { return 16.0; }
    void runTasks(int) override {}
    void cancelTasks() override {}
    double framesPerSecond() const override { return 0.0; }
    bool initMouse(WindowHandle) override { return true; }
    void releaseMouse() override {}
    void setCursorPosition(int, int) override {}
    bool initJoystick(D3DCanvas&, WindowHandle, const Text&, const Text&) override { return false; }
    void destroyJoystick() override {}
};
