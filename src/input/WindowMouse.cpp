#include "input/WindowMouse.h"

#include "platform/Platform.h"

WindowMouse::WindowMouse(WindowHandle window) : window_(window)
{
    platform().setMouseSink(window_, this);
}

WindowMouse::~WindowMouse()
{
    // A newer mouse of the same window keeps its place.
    if (platform().mouseSink(window_) == this)
        platform().setMouseSink(window_, nullptr);
}
