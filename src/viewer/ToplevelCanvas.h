#pragma once

// The canvas of a top-level window: the graphics canvas joined to the shell's window. It is the
// window's view (the shell's Canvas), and its owner side is the window with a copy of the
// window's menu, in which the view keeps its own in-view state over the same platform menu.
// The map viewer derives from it.

#include "graphics/D3DCanvas.h"
#include "shell/Canvas.h"
#include "shell/ToplevelWindow.h"
#include "shell/WindowMenu.h"

#include <memory>

// What the canvas asks of its top-level window and menu.
class ToplevelCanvasOwner final : public CanvasOwner {
public:
    explicit ToplevelCanvasOwner(ToplevelWindow& window);

    WindowHandle ownerWindow() const override { return toplevel.window; }
    void setResizeCanvas(bool passOn) override { toplevel.resizeCanvas = passOn; }
    void saveWindowRect() override { toplevel.saveWindowRect(); }
    void restoreWindowRect() override { toplevel.restoreWindowRect(); }
    void updateTitle() override { toplevel.updateTitle(); }
    void ownerKey(int key, bool isChar) override { toplevel.onKey(key, isChar); }
    void setWindowed(bool windowed) override { toplevel.windowed = windowed; }
    bool cursorHidden() const override { return toplevel.cursorHidden; }
    void setCursorHidden(bool hidden) override { toplevel.cursorHidden = hidden; }
    void setMenuItemEnabled(uint32_t id, bool enabled) override { menu.setEnabled(id, enabled); }
    void discardMenuDisplays() override { menu.discardDisplays(); }
    void toggleInViewMenu() override { menu.toggleInView(); }

    ToplevelWindow& toplevel;
    WindowMenu menu;
};

// The owner side is made before the canvas, which asks it for its window while it is made.
struct ToplevelCanvasOwnerSlot {
    explicit ToplevelCanvasOwnerSlot(ToplevelWindow& window) : ownerSide(window) {}
    ToplevelCanvasOwner ownerSide;
};

class ToplevelCanvas : private ToplevelCanvasOwnerSlot, public D3DCanvas, public Canvas {
public:
    ToplevelCanvas(ToplevelWindow& window, CanvasEnvironment& environment, const CanvasSettings& settings,
                   bool windowed, std::unique_ptr<CanvasInput> input);
    ~ToplevelCanvas() override;

    // The window the canvas fills, and the canvas's copy of its menu.
    ToplevelWindow& toplevel;
    WindowMenu& menu;

    // Canvas, answered by the graphics canvas.
    WindowHandle window() const override { return D3DCanvas::window(); }
    bool windowed() const override { return D3DCanvas::windowed(); }
    bool createDevice() override { return D3DCanvas::createDevice(); }
    bool toggleFullScreen() override { return D3DCanvas::toggleFullScreen(); }
    void statusText(Text& text, bool plain) override { D3DCanvas::statusText(text, plain); }
    void pushKeyDown(int key, bool isChar) override { D3DCanvas::pushKeyDown(key, isChar); }
    void pushKeyUp(int key) override { D3DCanvas::pushKeyUp(key); }
    void setMousePosition(intptr_t lParam) override { D3DCanvas::setMousePosition(lParam); }
    void readModifiers() override { D3DCanvas::readModifiers(); }

    // What both sides leave to the view.
    void render() override = 0;
    void command(uint32_t id) override = 0;
    void startScreenSaver(int mode) override = 0;
    void titleText(Text& text) override = 0;
    void showMapCaption() override = 0;
    void showMapInfo() override = 0;
    void showWelcome() override = 0;
};
