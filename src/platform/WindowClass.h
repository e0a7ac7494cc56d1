#pragma once

// A class of windows: registers itself with the platform on first use, gives every window its
// title and style, and keeps the list of the live window objects it created, in creation order.
// A class that cannot be registered makes no windows; its owner decides what that means (for
// the program's own classes it is fatal).

#include "foundation/Text.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

// The object behind a window: the top-level window or the canvas. Its window procedure finds it
// in the window's user data.
class WindowObject {
public:
    virtual ~WindowObject() = default;
    virtual intptr_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

class WindowClass {
public:
    WindowClass(const char* className, WindowProcedureFn procedure, const Text& title, uint32_t style);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    // Creates a window for the owner (parent 0: the desktop), lets it take dropped files, lists
    // the owner and stores it in the window's user data. Returns 0 when the window cannot be made
    // (and `registrationFailed` tells whether that was because the class could not be registered).
    WindowHandle create(WindowObject* owner, WindowHandle parent, int x, int y, int width, int height);
    // Unlists the owner; true when it was the last one.
    bool remove(WindowObject* owner);
    bool contains(const WindowObject* owner) const;
    const std::vector<WindowObject*>& windows() const { return windows_; }
    int count() const { return static_cast<int>(windows_.size()); }
    const std::string& name() const { return className_; }
    bool registrationFailed() const { return registrationFailed_; }

    // At the end of the process: deletes every window object still listed, then gives the class
    // back to the platform.
    void shutdown();

private:
    std::string className_;
    WindowProcedureFn procedure_;
    bool registered_ = false;
    bool registrationFailed_ = false;
    Text title_;
    uint32_t style_;
    std::vector<WindowObject*> windows_;
};
