#pragma once

// The real platform: Qt 6 Widgets on the desktop. Top-level windows are main windows whose
// central area is the client area; child windows are native surfaces inside it (the 3-D view
// draws into one). Desktop events are turned into the program's messages and queued; waiting
// for a message sleeps in Qt's event loop. Menus become the native menu bar, message boxes and
// the open-file dialog are Qt's, the registry is QSettings ("Velmar", "Astrava").
//
// This header carries no Qt types, so the program's entry can make the platform without Qt.

#include "platform/PlatformCore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWindow;

class QtPlatform final : public PlatformCore {
public:
    // Starts the desktop connection; argc and argv are handed to Qt (which may take its own
    // options out of them) and must outlive the platform.
    QtPlatform(int& argc, char** argv);
    ~QtPlatform() override;

    void showWindow(WindowHandle window, int command) override;
    bool isVisible(WindowHandle window) const override;
    bool isMaximized(WindowHandle window) const override;
    void moveWindow(WindowHandle window, int x, int y, int width, int height) override;
    void setTopmost(WindowHandle window, bool topmost) override;
    WindowRect windowRect(WindowHandle window) const override;
    ClientSize clientSize(WindowHandle window) const override;
    void setFullScreen(WindowHandle window, bool fullScreen) override;
    bool isFullScreen(WindowHandle window) const override;
    ClientSize desktopSize() const override;
    void setForeground(WindowHandle window) override;
    void setFocus(WindowHandle window) override;
    WindowHandle activeWindow() const override;
    void setCursorHidden(WindowHandle window, bool hidden) override;
    bool isCursorHidden(WindowHandle window) const override;
    int messageBox(WindowHandle owner, const Text& text, const Text& title, uint32_t type) override;
    OpenFileResult openFileDialog(const OpenFileRequest& request) override;
    bool registryKeyExists() const override;
    bool registryRead(const char* name, Text& value) const override;
    bool registryWrite(const char* name, const Text& value) override;
    bool registryDeleteKey() override;
    Text executableFolder() const override;
    uint32_t milliseconds() const override;
    uint64_t counter() const override;
    uint64_t counterFrequency() const override;
    [[noreturn]] void exitProcess(int exitCode) override;

    // ---- for the 3-D device ----
    // The GL surface of a child window (null for top-level windows and unknown handles).
    QWindow* surfaceWindow(WindowHandle window) const;
    // Whether child windows made from now on wait for the vertical retrace when they present:
    // a surface's swap interval is fixed when it is made, so the program's setting is asked at
    // that moment. Without an answer they do not wait.
    void setSurfaceVsync(std::function<bool()> vsync);

    // ---- for tests that drive the real desktop ----
    // Runs the function from the event loop after the delay (while the program waits or renders).
    void runLater(int milliseconds, std::function<void()> task);
    // Delivers a key press and release to a window as the desktop would (Qt key code, Qt
    // modifier bits, the text the key types as UTF-8).
    void typeKey(WindowHandle window, int qtKey, uint32_t qtModifiers, const char* utf8Text);
    // Drops files (UTF-8 paths) on a window, and asks a window to close, as the desktop would.
    void dropFiles(WindowHandle window, const std::vector<std::string>& utf8Paths);
    void requestClose(WindowHandle window);
    // Answers the open message box with its default button, as a user would; returns its title
    // and text as "title|text" (UTF-8), empty when no box is open.
    std::string closeMessageBox();
    // Chooses the command in the window's native menu bar, as a click on it would.
    bool chooseMenuCommand(WindowHandle window, uint32_t id);
    // The drop-down titles of the window's native menu bar (empty when it has none) and the
    // texts of the entries of drop-down number `top`.
    std::vector<Text> menuBarTitles(WindowHandle window) const;
    std::vector<Text> menuBarEntries(WindowHandle window, int top) const;
    // Whether the native entry of the command is enabled and checked (false when not found).
    bool menuEntryEnabled(WindowHandle window, uint32_t id) const;
    bool menuEntryChecked(WindowHandle window, uint32_t id) const;
    // Moves the mouse over a window, presses or releases a button (0 left, 1 right, 2 middle)
    // and turns the wheel (120 per notch), in the window's client coordinates, as the desktop
    // would: the events reach the window's native surface.
    void moveMouse(WindowHandle window, int x, int y);
    void pressMouse(WindowHandle window, int button, bool down, int x, int y);
    void turnWheel(WindowHandle window, int delta, int x, int y);

    struct Impl;

protected:
    bool nativeCreate(WindowRecord& window, int x, int y, int width, int height) override;
    void nativeDestroy(WindowRecord& window) override;
    void nativeSetText(WindowRecord& window) override;
    void nativeAcceptFiles(WindowRecord& window) override;
    void nativeMenuBar(WindowRecord& window) override;
    void nativeMenuChanged(MenuHandle menu, uint32_t id, bool structure) override;
    void pollEvents() override;
    bool waitForEvents() override;

private:
    friend struct Impl;
    std::unique_ptr<Impl> impl_;
};
