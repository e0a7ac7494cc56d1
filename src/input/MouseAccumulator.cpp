/*
 * Gathers mouse events between reads and hands them over as one relative state. Motion and wheel
 * count only after acquire() succeeds, which needs the foreground; readState() delivers the sums
 * and starts them again from zero. Losing the foreground drops what was gathered, and acquire()
 * must be called again.
 */
#include "input/MouseAccumulator.h"

void MouseAccumulator::cursorMoved(int32_t x, int32_t y)
{
    if (hasPosition_)
        addMotion(x - lastX_, y - lastY_);
    // Kept up to date even while not acquired, so the first move after acquire() counts only its
    // own distance.
    lastX_ = x;
    lastY_ = y;
    hasPosition_ = true;
}

void MouseAccumulator::addMotion(int32_t dx, int32_t dy)
{
    if (!acquired_)
        return;
    pending_.x += dx;
    pending_.y += dy;
}

void MouseAccumulator::wheelTurned(int32_t delta)
{
    if (acquired_)
        pending_.wheel += delta;
}

void MouseAccumulator::buttonChanged(int button, bool down)
{
    if (button < 0 || button >= 8)
        return;
    down_[button] = down;
    // Keeps a press that is released before the next read, so a quick click still reads as 0x80
    // once.
    if (down && acquired_)
        pressedSinceRead_[button] = true;
}

void MouseAccumulator::setForeground(bool foreground)
{
    foreground_ = foreground;
    if (!foreground) {
        // What happened before the focus went is not delivered later.
        acquired_ = false;
        clearMotion();
        for (bool& down : down_)
            down = false;
    }
}

bool MouseAccumulator::readState(MouseState& state)
{
    if (!acquired_)
        return false;
    state.x = pending_.x;
    state.y = pending_.y;
    state.wheel = pending_.wheel;
    for (int i = 0; i < 8; ++i) {
        state.buttons[i] = (down_[i] || pressedSinceRead_[i]) ? 0x80 : 0x00;
        pressedSinceRead_[i] = false;
    }
    pending_.x = pending_.y = pending_.wheel = 0;
    return true;
}

AcquireResult MouseAccumulator::acquire()
{
    if (!foreground_)
        return AcquireResult::OtherHasPriority;
    if (!acquired_) {
        // Motion starts counting from the moment the device is ours.
        clearMotion();
        acquired_ = true;
    }
    return AcquireResult::Ok;
}

void MouseAccumulator::clearMotion()
{
    pending_.x = pending_.y = pending_.wheel = 0;
    for (bool& pressed : pressedSinceRead_)
        pressed = false;
}
