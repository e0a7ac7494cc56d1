#pragma once

// Inside the Qt backend: the native objects behind the platform's windows. A top-level window
// is a QMainWindow whose central widget is the client area; a child window is a QWindow (the
// surface the 3-D device renders into) embedded in its parent's client area.

#include "platform/QtPlatform.h"

#include <QMainWindow>
#include <QWindow>

#include <map>
#include <vector>

#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QApplication;
class QTimer;

class QtTopWindow final : public QMainWindow {
public:
    QtTopWindow(QtPlatform::Impl& impl, WindowHandle handle);

    WindowHandle handle() const { return handle_; }
    QWidget* client() const { return client_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QtPlatform::Impl& impl_;
    WindowHandle handle_;
    QWidget* client_;
    bool resizeFromDesktop_ = false;
    bool wasMinimized_ = false;
};

class QtChildSurface final : public QWindow {
public:
    QtChildSurface(QtPlatform::Impl& impl, WindowHandle handle);
    WindowHandle handle() const { return handle_; }

protected:
    bool event(QEvent* event) override;

private:
    QtPlatform::Impl& impl_;
    WindowHandle handle_;
};

struct QtNativeWindow {
    QtTopWindow* top = nullptr;        // top-level windows
    QtChildSurface* surface = nullptr; // child windows
    QWidget* container = nullptr;      // the widget that holds the surface in the parent's client area
    bool cursorHidden = false;
    bool inSizeMove = false;
    QTimer* sizeMoveTimer = nullptr;
    std::multimap<uint32_t, QAction*> actions; // native menu entries by command id
};

struct QtPlatform::Impl {
    explicit Impl(QtPlatform& owner) : platform(owner) {}

    QtPlatform& platform;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QObject> router;
    std::chrono::steady_clock::time_point start;
    std::map<WindowHandle, QtNativeWindow> natives;
    WindowHandle active = 0;
    std::function<bool()> surfaceVsync;

    QtNativeWindow* native(WindowHandle window);
    const QtNativeWindow* native(WindowHandle window) const;
    void post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // A key event for a window of ours; false when the receiver is none of ours.
    bool routeKey(QObject* receiver, QEvent* event);
    void postMouse(WindowHandle window, QEvent* event);
    // Motion, buttons, wheel and leaving for the mouse sink of the window's top-level window.
    void feedMouse(WindowHandle window, QEvent* event);
    void clientResized(QtTopWindow& top, bool fromDesktop);
    void focusChanged(QWindow* focus);
    WindowHandle windowOf(QWindow* window) const;
    void dropped(WindowHandle window, const std::vector<Text>& files);
    void buildMenuBar(WindowHandle window);
    void updateMenuEntry(WindowHandle window, uint32_t id);
    void setKeyState(int virtualKey, bool down) { platform.setKeyState(virtualKey, down); }
    void clearKeyStates() { platform.clearKeyStates(); }

    // Commands whose entry was ticked once keep a check-mark column.
    std::map<MenuHandle, std::vector<uint32_t>> everChecked;
    bool wasEverChecked(MenuHandle bar, uint32_t id) const;
    void noteChecked(MenuHandle bar, uint32_t id);
};
