#pragma once

// What a top-level window needs of the 3-D view that fills its client area. The view (the map
// viewer on its canvas) implements it; the window owns at most one.

#include "foundation/Text.h"
#include "platform/Messages.h"

#include <cstdint>
#include <memory>

class MapDocument;

class Canvas {
public:
    virtual ~Canvas() = default;

    // The child window the view renders into.
    virtual WindowHandle window() const = 0;
    virtual bool windowed() const = 0;

    // Creates the device and what depends on it; false when there can be no device.
    virtual bool createDevice() = 0;
    virtual void render() = 0;
    virtual bool toggleFullScreen() = 0;
    virtual void command(uint32_t id) = 0;
    virtual void startScreenSaver(int mode) = 0;
    virtual void titleText(Text& text) = 0;
    // Appends the frame rate and what the view shows: plain text for a message box, otherwise
    // with the control bytes of the text layout.
    virtual void statusText(Text& text, bool plain) = 0;
    virtual void showMapCaption() = 0;
    virtual void showMapInfo() = 0;
    virtual void showWelcome() = 0;
    // Shows another map (which the view then takes); false when that fails.
    virtual bool reinitialise(std::unique_ptr<MapDocument>& map) = 0;

    // Keyboard and mouse as the window receives them.
    virtual void pushKeyDown(int key, bool isChar) = 0;
    virtual void pushKeyUp(int key) = 0;
    virtual void setMousePosition(intptr_t lParam) = 0;
    virtual void readModifiers() = 0;
};
