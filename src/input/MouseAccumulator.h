#pragma once

// The system mouse as the window system delivers it: the window backend reports cursor
// positions, wheel turns and button changes as they happen, and the mouse object reads the
// motion gathered since its previous poll. The device belongs to the window while that window
// has the focus; after losing it the next read fails until the device is acquired again.
//
// A button pressed and released between two polls still shows as pressed at the next poll, and
// as released at the one after, so that short clicks are not lost on slow frames.

#include "input/MouseSource.h"

class MouseAccumulator : public MouseSource {
public:
    // Cursor position in client pixels; the motion is the step from the previous position.
    void cursorMoved(int32_t x, int32_t y);
    // The cursor left the window: the next position starts a new trace instead of a jump.
    void cursorLeft() { hasPosition_ = false; }
    // Relative motion that does not come from cursor positions (a grabbed pointer).
    void addMotion(int32_t dx, int32_t dy);
    // Wheel angle in eighths of a degree, 120 per notch, positive away from the user.
    void wheelTurned(int32_t delta);
    // button: 0 left, 1 right, 2 middle, 3..7 further buttons.
    void buttonChanged(int button, bool down);
    // The window gained or lost the focus.
    void setForeground(bool foreground);

    bool readState(MouseState& state) override;
    AcquireResult acquire() override;

private:
    void clearMotion();

    MouseState pending_;
    bool down_[8] = {};
    bool pressedSinceRead_[8] = {};
    bool foreground_ = true;
    bool acquired_ = false;
    bool hasPosition_ = false;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};
