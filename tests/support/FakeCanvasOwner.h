#pragma once

// The top-level side of a canvas without the shell: a plain window of the platform (made with
// the fake or the real desktop) and a record of what the canvas asked of its owner and menu.
// Coming back from full screen it restores its placement and, as a top-level window does,
// passes its size on to the canvas window (when the test names it in `canvasWindow`).

#include "graphics/CanvasOwner.h"
#include "platform/Platform.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FakeCanvasOwner final : public CanvasOwner {
public:
    // The owner window: a top-level window of its own class, shown at the given size.
    FakeCanvasOwner(int width, int height)
    {
        platform().registerWindowClass(ClassName, &procedure); // refused when it is there already
        window = platform().createWindow(ClassName, "Besitzer", WS_OVERLAPPEDWINDOW, 0, 0, 0, width, height);
        platform().showWindow(window, SW_SHOWDEFAULT);
    }
    ~FakeCanvasOwner() override
    {
        if (platform().windowExists(window))
            platform().destroyWindow(window);
    }

    WindowHandle ownerWindow() const override { return window; }
    void setResizeCanvas(bool passOn) override { calls.push_back(passOn ? "resize on" : "resize off"); }
    void saveWindowRect() override
    {
        calls.push_back("save rect");
        saved = platform().windowRect(window);
    }
    void restoreWindowRect() override
    {
        calls.push_back("restore rect");
        platform().moveWindow(window, saved.left, saved.top, saved.width(), saved.height());
        if (canvasWindow == 0)
            return;
        const ClientSize size = platform().clientSize(window);
        platform().moveWindow(canvasWindow, 0, 0, size.width, size.height);
        platform().sendMessage(canvasWindow, WM_SIZE, SIZE_RESTORED, makeLParam(size.width, size.height));
        platform().sendMessage(canvasWindow, WM_EXITSIZEMOVE, 0, 0);
    }
    void updateTitle() override { calls.push_back("title"); }
    void ownerKey(int key, bool isChar) override { keys.emplace_back(key, isChar); }
    void setWindowed(bool isWindowed) override { windowed = isWindowed; }
    bool cursorHidden() const override { return hidden; }
    void setCursorHidden(bool isHidden) override { hidden = isHidden; }
    void setMenuItemEnabled(uint32_t id, bool enabled) override { menuStates.emplace_back(id, enabled); }
    void discardMenuDisplays() override { calls.push_back("discard menu"); }
    void toggleInViewMenu() override { calls.push_back("in-view menu"); }

    static constexpr const char* ClassName = "Fake Canvas Owner";

    WindowHandle window = 0;
    WindowHandle canvasWindow = 0;
    WindowRect saved;
    bool windowed = true;
    bool hidden = false;
    std::vector<std::string> calls;
    std::vector<std::pair<int, bool>> keys;
    std::vector<std::pair<uint32_t, bool>> menuStates;

private:
    static intptr_t procedure(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        return platform().defaultProcedure(w, message, wParam, lParam);
    }
};
