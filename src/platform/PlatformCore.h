#pragma once

// The part of the platform both backends share: window classes, the table of windows with their
// procedures, user data and parents, the message queue with its send, post and dispatch rules,
// menus, drops, the keyboard state and the file services. A backend adds what needs the desktop
// (or, in the fake, a record): geometry, visibility, activation, dialogs, the settings store, the
// clock, and the waiting for events.

#include "platform/Platform.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class PlatformCore : public Platform {
public:
    PlatformCore();
    ~PlatformCore() override;

    bool registerWindowClass(const char* className, WindowProcedureFn procedure) override;
    void unregisterWindowClass(const char* className) override;
    WindowHandle createWindow(const char* className, const Text& title, uint32_t style, WindowHandle parent,
                              int x, int y, int width, int height) override;
    void destroyWindow(WindowHandle window) override;
    bool windowExists(WindowHandle window) const override;
    WindowHandle parentWindow(WindowHandle window) const override;
    void setUserData(WindowHandle window, void* data) override;
    void* userData(WindowHandle window) const override;
    intptr_t defaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void postQuitMessage(int exitCode) override;
    bool peekMessage(Message& message) override;
    bool getMessage(Message& message) override;
    intptr_t dispatchMessage(const Message& message) override;

    void setWindowText(WindowHandle window, const Text& text) override;
    Text windowText(WindowHandle window) const override;
    void acceptFiles(WindowHandle window, bool accept) override;

    int droppedFileCount(uintptr_t drop) const override;
    Text droppedFile(uintptr_t drop, int index) const override;
    void releaseDrop(uintptr_t drop) override;

    bool isKeyDown(int virtualKey) const override;
    void setMouseSink(WindowHandle window, MouseSink* sink) override;
    MouseSink* mouseSink(WindowHandle window) const override;

    MenuHandle loadMenu(const MenuTemplateItem* items) override;
    void destroyMenu(MenuHandle menu) override;
    int menuItemCount(MenuHandle menu) const override;
    bool menuItemAt(MenuHandle menu, int position, MenuItemInfo& info) const override;
    bool setMenuItemState(MenuHandle menu, uint32_t id, uint32_t state) override;
    bool menuItemState(MenuHandle menu, uint32_t id, uint32_t& state) const override;
    bool appendMenuItem(MenuHandle menu, uint32_t id, const Text& text) override;
    bool appendMenuSeparator(MenuHandle menu, uint32_t id) override;
    bool deleteMenuItem(MenuHandle menu, uint32_t id) override;
    void setWindowMenu(WindowHandle window, MenuHandle menu) override;
    MenuHandle windowMenu(WindowHandle window) const override;
    void drawMenuBar(WindowHandle window) override;

    Text currentDirectory() const override;
    bool setCurrentDirectory(const Text& path) override;
    std::vector<Text> listFiles(const Text& folder, const char* extension) const override;


    // The windows alive, in creation order.
    std::vector<WindowHandle> windows() const;
    // The top-level window a window belongs to (itself for a top-level window).
    WindowHandle topLevelOf(WindowHandle window) const;
    // Messages waiting in the queue.
    const std::deque<Message>& queuedMessages() const { return queue_; }

protected:
    struct WindowRecord {
        WindowHandle handle = 0;
        std::string className;
        WindowProcedureFn procedure = nullptr;
        WindowHandle parent = 0;
        uint32_t style = 0;
        Text title;
        void* userData = nullptr;
        MenuHandle menu = 0;
        bool acceptsFiles = false;
        bool destroying = false;
    };

    struct MenuEntry {
        Text text;
        uint32_t id = 0;
        uint32_t state = 0;
        MenuHandle submenu = 0;
        bool separator = false;
    };

    // Backend hooks. nativeCreate makes the window's native side; false means the window
    // cannot be made.
    virtual bool nativeCreate(WindowRecord& window, int x, int y, int width, int height) = 0;
    virtual void nativeDestroy(WindowRecord& window) = 0;
    virtual void nativeSetText(WindowRecord&) {}
    virtual void nativeAcceptFiles(WindowRecord&) {}
    // The menu bar of the window (record.menu, maybe 0) is to be shown anew.
    virtual void nativeMenuBar(WindowRecord&) {}
    // An item of a menu changed its state (structure false) or the menu gained or lost items.
    virtual void nativeMenuChanged(MenuHandle, uint32_t, bool) {}
    // Takes in whatever the desktop has delivered, without waiting (before a message is taken
    // without waiting).
    virtual void pollEvents() {}
    bool nothingQueued() const;
    // Waits until the desktop delivers something (then takes it in). Returns false when nothing
    // can ever arrive.
    virtual bool waitForEvents() = 0;

    WindowRecord* record(WindowHandle window);
    const WindowRecord* record(WindowHandle window) const;
    const std::vector<MenuEntry>* menuEntries(MenuHandle menu) const;
    // True when the menu is the bar or one of the drop-down menus of the window's menu bar.
    bool menuBelongsTo(MenuHandle menu, const WindowRecord& window) const;
    uintptr_t addDrop(std::vector<Text> files);
    void setKeyState(int virtualKey, bool down);
    void clearKeyStates();
    // The top-level window gained or lost the foreground: its mouse sink hears of it.
    void mouseForeground(WindowHandle topLevel, bool foreground);
    const std::map<WindowHandle, WindowRecord>& records() const { return windows_; }

private:
    bool takeQueued(Message& message);
    MenuEntry* findEntry(MenuHandle menu, uint32_t id, MenuHandle* owner);
    const MenuEntry* findEntry(MenuHandle menu, uint32_t id) const;
    void destroyMenuTree(MenuHandle menu);

    std::map<std::string, WindowProcedureFn> classes_;
    std::map<WindowHandle, WindowRecord> windows_;
    std::vector<WindowHandle> creationOrder_;
    WindowHandle nextWindow_ = 1;
    std::deque<Message> queue_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    std::map<MenuHandle, std::vector<MenuEntry>> menus_;
    MenuHandle nextMenu_ = 1;
    std::map<uintptr_t, std::vector<Text>> drops_;
    uintptr_t nextDrop_ = 1;
    bool keys_[256] = {};
    std::map<WindowHandle, MouseSink*> mouseSinks_; // by top-level window
};
