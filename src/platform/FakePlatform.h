#pragma once

// The in-memory platform the tests drive and inspect: windows without pixels (placement, state
// and activation are recorded), message boxes recorded and answered from a script, open-file
// dialog results queued, the settings store in memory, a clock that moves only when told.
// While it exists it is the process's platform.
//
// The user acts through `idleActions`: whenever the program has nothing to do (it waits for a
// message, or it looks for one while its views render) the next action runs, and usually posts
// messages as a user would. When none is left the fake notes that it was starved and lets the
// loop end with WM_QUIT (a rendering loop after `maxIdleLooks` empty looks).
//
// Files and folders are the real ones (tests use temporary folders).

#include "platform/PlatformCore.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct RecordedMessageBox {
    WindowHandle owner = 0;
    Text title;
    Text text;
    uint32_t type = 0;
    int answer = 0;
    uint32_t icon() const { return type & MB_ICONMASK; }
    uint32_t buttons() const { return type & MB_BUTTONMASK; }
};

struct FakeWindowState {
    WindowRect rect;       // outer rectangle; for the fake the client area is the same size
    WindowRect normalRect; // rectangle to come back to from maximised or full-screen placement
    bool visible = false;
    bool shownOnce = false;
    bool maximized = false;
    bool fullScreen = false;
    bool topmost = false;
    bool cursorHidden = false;
};

class FakePlatform : public PlatformCore {
public:
    FakePlatform();
    ~FakePlatform() override;

    // ---- what the tests set and read ----
    std::vector<RecordedMessageBox> messageBoxes;
    // Answers for the boxes that have a Cancel button, in order; without one such a box answers IDOK.
    std::deque<int> messageBoxAnswers;
    // Called while a box is "open", after it was recorded.
    std::function<void(const RecordedMessageBox&)> onMessageBox;
    // Also write every box to stderr (UTF-8), for tests that watch a process end.
    bool echoMessageBoxes = false;

    std::vector<OpenFileRequest> fileDialogs;
    std::deque<OpenFileResult> fileDialogResults; // without one the dialog is cancelled

    std::map<std::string, Text> registryValues;
    bool registryKeyPresent = false;
    bool failRegistryWrites = false;
    bool failRegistryDelete = false;

    Text executableFolderPath;
    uint32_t clockMilliseconds = 0;
    uint64_t counterTicks = 0;
    ClientSize desktop{1920, 1080};

    bool failWindowCreation = false;

    std::deque<std::function<void()>> idleActions;
    int waits = 0;     // times the loop waited for a message
    int idleLooks = 0; // times the loop looked for a message without waiting and found none
    int maxIdleLooks = 1000;
    bool starved = false;

    const FakeWindowState* windowState(WindowHandle window) const;
    WindowHandle focusWindow() const { return focus_; }
    // Another program takes the foreground: the active window is told it is inactive.
    void deactivateAll();
    // A key goes down or up physically (what isKeyDown reports); no message is posted.
    void setKeyDown(int virtualKey, bool down) { setKeyState(virtualKey, down); }
    // Files dropped on a window: WM_DROPFILES is posted when the window accepts files. Returns
    // the drop handle (0 when the window refused the drop).
    uintptr_t dropFiles(WindowHandle window, std::vector<Text> files);
    // Top-level windows alive, in creation order.
    std::vector<WindowHandle> topLevelWindows() const;
    // The mouse over a window, in the window's client coordinates, as the desktop delivers it:
    // the window gets its mouse message (for buttons: left and right only), the mouse sink of its
    // top-level window the screen position, the button or the wheel turn.
    void mouseMove(WindowHandle window, int x, int y);
    // button: 0 left, 1 right, 2 middle.
    void mouseButton(WindowHandle window, int button, bool down, int x, int y);
    void mouseWheel(WindowHandle window, int delta);

    // ---- Platform ----
    void showWindow(WindowHandle window, int command) override;
    bool isVisible(WindowHandle window) const override;
    bool isMaximized(WindowHandle window) const override;
    void moveWindow(WindowHandle window, int x, int y, int width, int height) override;
    void setTopmost(WindowHandle window, bool topmost) override;
    WindowRect windowRect(WindowHandle window) const override;
    ClientSize clientSize(WindowHandle window) const override;
    void setFullScreen(WindowHandle window, bool fullScreen) override;
    bool isFullScreen(WindowHandle window) const override;
    ClientSize desktopSize() const override { return desktop; }
    void setForeground(WindowHandle window) override;
    void setFocus(WindowHandle window) override;
    WindowHandle activeWindow() const override { return active_; }
    void setCursorHidden(WindowHandle window, bool hidden) override;
    bool isCursorHidden(WindowHandle window) const override;
    int messageBox(WindowHandle owner, const Text& text, const Text& title, uint32_t type) override;
    OpenFileResult openFileDialog(const OpenFileRequest& request) override;
    bool registryKeyExists() const override { return registryKeyPresent; }
    bool registryRead(const char* name, Text& value) const override;
    bool registryWrite(const char* name, const Text& value) override;
    bool registryDeleteKey() override;
    Text executableFolder() const override { return executableFolderPath; }
    uint32_t milliseconds() const override { return clockMilliseconds; }
    uint64_t counter() const override { return counterTicks; }
    uint64_t counterFrequency() const override { return 1000000; }
    [[noreturn]] void exitProcess(int exitCode) override;

protected:
    bool nativeCreate(WindowRecord& window, int x, int y, int width, int height) override;
    void nativeDestroy(WindowRecord& window) override;
    bool waitForEvents() override;
    void pollEvents() override;

private:
    void activate(WindowHandle topLevel);
    void postSize(WindowHandle window, uintptr_t kind);

    std::map<WindowHandle, FakeWindowState> states_;
    WindowHandle active_ = 0;
    WindowHandle focus_ = 0;
};
