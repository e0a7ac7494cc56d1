#include "input/MouseDevice.h"

#include <cstdlib>

namespace {

// A device that keeps reporting lost input, or that reads nothing after a successful
// acquisition, must not hang the frame: after this many attempts the poll gives up for now.
constexpr int MaxAcquireAttempts = 16;

struct ButtonEvents {
    bool pressed;
    bool released;
    bool click;
};

ButtonEvents buttonEvents(bool now, bool before, int32_t dx, int32_t dy)
{
    ButtonEvents e{};
    e.pressed = now && !before;
    e.released = !now && before;
    e.click = e.released && std::abs(dx) < 3 && std::abs(dy) < 3;
    return e;
}

} // namespace

bool MouseDevice::initMouse(std::unique_ptr<MouseSource> source)
{
    if (device)
        return true;
    if (!source)
        return false;
    device = std::move(source);
    return true;
}

bool MouseDevice::readDevice()
{
    if (device->readState(state))
        return true;
    for (int attempt = 0; attempt < MaxAcquireAttempts; ++attempt) {
        AcquireResult r = device->acquire();
        if (r == AcquireResult::InputLost)
            continue;
        if (r == AcquireResult::OtherHasPriority || r == AcquireResult::NotAcquired)
            return false;
        if (device->readState(state))
            return true;
    }
    return false;
}

void MouseDevice::pollMouse()
{
    if (!device)
        return;
    if (!readDevice()) {
        // Another window has the mouse: no motion this frame. The held buttons stay as they
        // were; the events of the previous poll are over, or they would be handled twice.
        dx = dy = wheel = 0;
        leftPressed = leftReleased = leftClick = false;
        rightPressed = rightReleased = rightClick = false;
        middlePressed = middleReleased = middleClick = false;
        return;
    }

    bool l = (state.buttons[0] & 0x80) != 0;
    bool r = (state.buttons[1] & 0x80) != 0;
    bool m = (state.buttons[2] & 0x80) != 0;
    int32_t offX = cursorX - pressX;
    int32_t offY = cursorY - pressY;

    ButtonEvents left = buttonEvents(l, leftDown, offX, offY);
    ButtonEvents right = buttonEvents(r, rightDown, offX, offY);
    ButtonEvents middle = buttonEvents(m, middleDown, offX, offY);
    leftPressed = left.pressed;
    leftReleased = left.released;
    leftClick = left.click;
    rightPressed = right.pressed;
    rightReleased = right.released;
    rightClick = right.click;
    middlePressed = middle.pressed;
    middleReleased = middle.released;
    middleClick = middle.click;

    if (leftPressed || rightPressed || middlePressed) {
        pressX = cursorX;
        pressY = cursorY;
    }
    leftDown = l;
    rightDown = r;
    middleDown = m;
    dx = state.x;
    dy = state.y;
    wheel = state.wheel;
}
