#pragma once

// What the canvas needs of the top-level window whose client area it fills, and of the menu it
// keeps a copy of: the window to put its child window in, a pause of the owner's size handling
// while a device is made, the window placement to come back to from full screen, the title, the
// keys every view passes on, the owner's note of a hidden cursor, and the three menu operations
// the canvas itself performs. The shell's top-level window stands behind it in the program
// (joined to the canvas in src/viewer); tests give their own.

#include "platform/Messages.h"

#include <cstdint>

class CanvasOwner {
public:
    virtual ~CanvasOwner() = default;

    virtual WindowHandle ownerWindow() const = 0;
    // While a device is made, size changes of the owner are not passed on to the canvas.
    virtual void setResizeCanvas(bool passOn) = 0;
    // The placement of a window to come back to when full screen ends.
    virtual void saveWindowRect() = 0;
    virtual void restoreWindowRect() = 0;
    virtual void updateTitle() = 0;
    // A key the canvas does not handle itself.
    virtual void ownerKey(int key, bool isChar) = 0;
    // The owner's record of the view's mode.
    virtual void setWindowed(bool windowed) = 0;
    // The owner hid the mouse cursor (full-screen start, screen-saver operation).
    virtual bool cursorHidden() const = 0;
    virtual void setCursorHidden(bool hidden) = 0;

    // The canvas's copy of the menu.
    virtual void setMenuItemEnabled(uint32_t id, bool enabled) = 0;
    virtual void discardMenuDisplays() = 0;
    virtual void toggleInViewMenu() = 0;
};
