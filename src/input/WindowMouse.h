#pragma once

// The system mouse of a top-level window: the desktop feeds the window's mouse events into it
// (it is the window's mouse sink from construction to destruction), and the canvas's mouse
// object reads the motion gathered since its previous poll.

#include "input/MouseAccumulator.h"
#include "platform/Messages.h"
#include "platform/MouseSink.h"

class WindowMouse final : public MouseAccumulator, public MouseSink {
public:
    // Registers with the platform for the window (which must exist).
    explicit WindowMouse(WindowHandle window);
    ~WindowMouse() override;
    WindowMouse(const WindowMouse&) = delete;
    WindowMouse& operator=(const WindowMouse&) = delete;

    WindowHandle window() const { return window_; }

    void cursorMoved(int32_t x, int32_t y) override { MouseAccumulator::cursorMoved(x, y); }
    void cursorLeft() override { MouseAccumulator::cursorLeft(); }
    void wheelTurned(int32_t delta) override { MouseAccumulator::wheelTurned(delta); }
    void buttonChanged(int button, bool down) override { MouseAccumulator::buttonChanged(button, down); }
    void setForeground(bool foreground) override { MouseAccumulator::setForeground(foreground); }

private:
    WindowHandle window_;
};
