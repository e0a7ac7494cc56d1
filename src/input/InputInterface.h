#pragma once

// The program's input interface: it opens the first game controller for a canvas and keeps the
// joystick subsystem running while any controller it opened is open. The end of the program
// releases it; with controllers still open (windows outlive the message loop) the subsystem is
// stopped when the last of them closes, never under an open controller. The composition root
// makes the one of the program over the joystick driver.

#include "platform/joystick/JoystickSource.h"

#include <functional>
#include <memory>

class InputInterface {
public:
    using Opener = std::function<std::unique_ptr<JoystickSource>()>;
    using Release = std::function<void()>;

    // Without an opener there is never a controller; without a release nothing is stopped.
    InputInterface(Opener opener, Release release);
    InputInterface(const InputInterface&) = delete;
    InputInterface& operator=(const InputInterface&) = delete;

    // The first attached controller, null when there is none. The interface hears when the
    // controller is destroyed.
    std::unique_ptr<JoystickSource> openJoystick();
    // The end of the program.
    void release();

    int openControllers() const { return open_; }
    bool released() const { return released_; }

private:
    class Controller;
    void closed();

    Opener opener_;
    Release release_;
    int open_ = 0;
    bool releaseRequested_ = false;
    bool released_ = false;
};
