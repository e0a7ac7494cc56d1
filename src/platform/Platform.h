#pragma once

// The services of the desktop that the program's logic uses, in the shapes the logic needs:
// window classes and windows with their message queue, menus, message boxes, the open-file
// dialog, dropped files, the settings store that stands for the registry, files and folders,
// the clock and the keyboard state.
//
// Two implementations: QtPlatform (the real desktop, Qt 6 Widgets) and FakePlatform (in memory,
// for tests: windows without pixels, message boxes recorded and answered from a script, file
// dialog results queued, settings store in memory). Both share PlatformCore, which holds the
// window, menu and queue semantics, so the logic sees the same behaviour from either.
//
// The one platform of the process is reached through `platform()`; it stands for the operating
// system, which is process-wide by nature.
//
// Later services (the 3-D device over OpenGL, mouse and joystick input, sound) join as further
// interfaces reached from here; the Qt backend keeps a native surface per child window for the
// device (see QtWindows.h).

#include "foundation/Text.h"
#include "platform/Messages.h"

#include <cstdint>
#include <vector>

class MouseSink;
struct MenuTemplateItem;

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct ClientSize {
    int width = 0;
    int height = 0;
};

// Message-box types: one button set combined with one icon.
constexpr uint32_t MB_OK = 0x00;
constexpr uint32_t MB_OKCANCEL = 0x01;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_BUTTONMASK = 0x0F;
constexpr uint32_t MB_ICONMASK = 0xF0;
// Message-box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// One entry of a menu as the menu reports it.
struct MenuItemInfo {
    Text text;              // the whole entry text, tab and key name included; empty for separators
    uint32_t id = 0;        // command id (separators may carry one too)
    uint32_t state = 0;     // MF_GRAYED / MF_CHECKED bits (MenuTemplate.h)
    MenuHandle submenu = 0; // the drop-down menu of a menu-bar entry
    bool separator = false;
};

struct FileFilter {
    Text description; // "SX-Karten (*.sxmap)"
    Text pattern;     // "*.sxmap"
};

struct OpenFileRequest {
    WindowHandle owner = 0;
    std::vector<FileFilter> filters;
    Text initialFile;      // folder and pattern the dialog starts with, relative to the current directory
    Text defaultExtension; // added to a typed name without extension
    int bufferSize = 256;  // longest path, terminator included, the caller can take
};

struct OpenFileResult {
    enum Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Cancelled;
    Text path; // full path of the chosen file
};

class Platform {
public:
    virtual ~Platform();

    // Window classes and windows. A class names the procedure that gets the messages of its
    // windows. createWindow returns 0 when the window cannot be made; a window is created hidden.
    virtual bool registerWindowClass(const char* className, WindowProcedureFn procedure) = 0;
    virtual void unregisterWindowClass(const char* className) = 0;
    virtual WindowHandle createWindow(const char* className, const Text& title, uint32_t style,
                                      WindowHandle parent, int x, int y, int width, int height) = 0;
    // Sends WM_DESTROY to the window, then destroys its child windows, then removes it.
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual bool windowExists(WindowHandle window) const = 0;
    virtual WindowHandle parentWindow(WindowHandle window) const = 0;
    virtual void setUserData(WindowHandle window, void* data) = 0;
    virtual void* userData(WindowHandle window) const = 0;
    // What a window procedure returns for a message it does not handle itself; WM_CLOSE destroys
    // the window.
    virtual intptr_t defaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    // Message queue. postMessage queues, sendMessage calls the procedure at once. peekMessage
    // takes the next message without waiting; getMessage waits (using no processor time) and
    // returns false when the message is WM_QUIT. WM_QUIT comes after every message posted before it.
    virtual intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    virtual bool peekMessage(Message& message) = 0;
    virtual bool getMessage(Message& message) = 0;
    virtual intptr_t dispatchMessage(const Message& message) = 0;

    // Window text, placement and state.
    virtual void setWindowText(WindowHandle window, const Text& text) = 0;
    virtual Text windowText(WindowHandle window) const = 0;
    virtual void showWindow(WindowHandle window, int command) = 0;
    virtual bool isVisible(WindowHandle window) const = 0;
    virtual bool isMaximized(WindowHandle window) const = 0;
    // Moves and sizes a window (screen coordinates for top-level windows, client coordinates of
    // the parent for child windows; the size is the outer size).
    virtual void moveWindow(WindowHandle window, int x, int y, int width, int height) = 0;
    virtual void setTopmost(WindowHandle window, bool topmost) = 0;
    virtual WindowRect windowRect(WindowHandle window) const = 0;
    virtual ClientSize clientSize(WindowHandle window) const = 0;
    // Covers the whole screen with the window, without frame and menu bar, or gives the screen back.
    virtual void setFullScreen(WindowHandle window, bool fullScreen) = 0;
    virtual bool isFullScreen(WindowHandle window) const = 0;
    virtual ClientSize desktopSize() const = 0;

    // Activation and keyboard focus. setForeground brings a top-level window to the front and
    // activates it; setFocus gives a window the keyboard focus, activating its top-level window.
    virtual void setForeground(WindowHandle window) = 0;
    virtual void setFocus(WindowHandle window) = 0;
    virtual WindowHandle activeWindow() const = 0;

    // Dropped files. A window that accepts files gets WM_DROPFILES with a drop handle; the handle
    // answers until it is released.
    virtual void acceptFiles(WindowHandle window, bool accept) = 0;
    virtual int droppedFileCount(uintptr_t drop) const = 0;
    virtual Text droppedFile(uintptr_t drop, int index) const = 0;
    virtual void releaseDrop(uintptr_t drop) = 0;

    // The mouse cursor over a window.
    virtual void setCursorHidden(WindowHandle window, bool hidden) = 0;
    virtual bool isCursorHidden(WindowHandle window) const = 0;

    // The mouse over a top-level window (and its child windows) goes to its sink, which is told
    // at once whether the window has the foreground; null removes it. A sink set for a child
    // window belongs to the child's top-level window. mouseSink answers for the top-level window
    // of the given one.
    virtual void setMouseSink(WindowHandle window, MouseSink* sink) = 0;
    virtual MouseSink* mouseSink(WindowHandle window) const = 0;

    // Whether a key is down right now (VK_ codes, also the left and right variants of Shift,
    // Ctrl and Alt).
    virtual bool isKeyDown(int virtualKey) const = 0;

    // Menus, built from menu data (MenuTemplate.h; 0 for none). Items are addressed by position
    // within one menu, or by command id within a menu and all its drop-down menus.
    virtual MenuHandle loadMenu(const MenuTemplateItem* items) = 0;
    virtual void destroyMenu(MenuHandle menu) = 0;
    virtual int menuItemCount(MenuHandle menu) const = 0;
    virtual bool menuItemAt(MenuHandle menu, int position, MenuItemInfo& info) const = 0;
    virtual bool setMenuItemState(MenuHandle menu, uint32_t id, uint32_t state) = 0;
    virtual bool menuItemState(MenuHandle menu, uint32_t id, uint32_t& state) const = 0;
    virtual bool appendMenuItem(MenuHandle menu, uint32_t id, const Text& text) = 0;
    virtual bool appendMenuSeparator(MenuHandle menu, uint32_t id) = 0;
    virtual bool deleteMenuItem(MenuHandle menu, uint32_t id) = 0;
    // The menu bar of a top-level window; 0 removes it. drawMenuBar shows changes to the bar.
    virtual void setWindowMenu(WindowHandle window, MenuHandle menu) = 0;
    virtual MenuHandle windowMenu(WindowHandle window) const = 0;
    virtual void drawMenuBar(WindowHandle window) = 0;

    // Dialogs. messageBox returns IDOK or IDCANCEL; owner 0 means no owner window.
    virtual int messageBox(WindowHandle owner, const Text& text, const Text& title, uint32_t type) = 0;
    virtual OpenFileResult openFileDialog(const OpenFileRequest& request) = 0;

    // The settings store that stands for the registry key Software\Velmar\Astrava: named text
    // values. registryKeyExists tells whether the key is there at all; registryWrite creates it.
    virtual bool registryKeyExists() const = 0;
    virtual bool registryRead(const char* name, Text& value) const = 0;
    virtual bool registryWrite(const char* name, const Text& value) = 0;
    virtual bool registryDeleteKey() = 0;

    // Files and folders. Paths are Windows-1252 texts; the platform converts them at its edge.
    virtual Text executableFolder() const = 0;
    virtual Text currentDirectory() const = 0;
    virtual bool setCurrentDirectory(const Text& path) = 0;
    // Names (without folder) of the regular files in a folder whose names end in the extension
    // (".sxmap"), letter case ignored, in the order the file system lists them.
    virtual std::vector<Text> listFiles(const Text& folder, const char* extension) const = 0;

    // The clock: a millisecond timer (32 bits, wraps around) and a high-resolution counter.
    virtual uint32_t milliseconds() const = 0;
    virtual uint64_t counter() const = 0;
    virtual uint64_t counterFrequency() const = 0;

    // Ends the process at once with the exit code.
    [[noreturn]] virtual void exitProcess(int exitCode) = 0;
};

// The platform of the process. The program and each test install one before using the logic.
Platform& platform();
void setPlatform(Platform* p);
// The installed platform, null when there is none: a platform that goes asks this whether it is
// still the installed one (a newer one may have come and gone, leaving none).
Platform* installedPlatform();
