#pragma once

// Where the desktop delivers the mouse of a top-level window: the motion, buttons and wheel over
// the window and its child windows as they happen, and whether the window has the foreground.
// The mouse object of a view registers one for the window it is set up for; the desktop calls
// it from its event handling, on the user-interface thread.

#include <cstdint>

class MouseSink {
public:
    virtual ~MouseSink() = default;
    // The cursor is at this screen position; only the steps between positions count.
    virtual void cursorMoved(int32_t x, int32_t y) = 0;
    // The cursor left the window: the next position starts a new trace.
    virtual void cursorLeft() = 0;
    // Wheel angle in eighths of a degree, 120 per notch, positive away from the user.
    virtual void wheelTurned(int32_t delta) = 0;
    // button: 0 left, 1 right, 2 middle, 3..7 further buttons.
    virtual void buttonChanged(int button, bool down) = 0;
    // The window gained or lost the foreground.
    virtual void setForeground(bool foreground) = 0;
};
