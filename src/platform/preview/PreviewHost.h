#pragma once

// The small window the screen-saver launcher shows inside another program's window (the
// preview of a display-settings page): one child window of a foreign native window, one
// picture to draw into it, and the window's messages in the program's message vocabulary.
//
// Drivers: QtPreviewHost (X11 through Qt; the parent is an X11 window id) and FakePreviewHost
// (in memory, messages posted by tests).

#include "platform/Messages.h"
#include "platform/preview/PictureData.h"

#include <cstdint>

// Messages only the preview receives, beside those of platform/Messages.h.
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;

class PreviewHost {
public:
    virtual ~PreviewHost();

    // Makes the window, titled `title`: a child of the native window `parent` at (0, 0) with the
    // size of the parent's client area, or with parent 0 a window covering the whole screen. It
    // is not shown yet. False when the parent does not exist or the window cannot be made.
    virtual bool createWindow(uint64_t parent, const char* title) = 0;
    // Reads the picture at its size for stretchPicture; false when it cannot be read.
    virtual bool loadPicture(const PictureResource& picture) = 0;
    virtual void showWindow() = 0;

    // Waits for the next message of the window; false when it is WM_QUIT, which comes after
    // every message posted before it. The window's size is kept in step with its parent's.
    virtual bool getMessage(Message& message) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    // What the window does with a message its procedure does not handle: WM_CLOSE destroys the
    // window (WM_DESTROY follows); everything else is ignored.
    virtual void defaultProcedure(const Message& message) = 0;

    // Draws the whole picture over the whole window, stretched, each pixel a plain copy of its
    // nearest source pixel (no blending).
    virtual void stretchPicture() = 0;
};
