/*
 * Implements the program's main windows, each owning a menu and, once a map is shown, a canvas
 * that fills its client area. The system calls windowProcedure, which finds the object through the
 * window's user data and passes the message to handleMessage; from there keys, mouse and sizes go
 * to the canvas, or keys to onKey when there is none, and menu commands go to onCommand.
 * theActiveWindow is shared by all windows and names the one whose view is active. Windows are
 * made with open and delete themselves on WM_DESTROY, and the last one to go ends the message
 * loop.
 */
#include "shell/ToplevelWindow.h"

#include "mapdoc/MapDocument.h"
#include "platform/Keys.h"
#include "resources/MenuResource.h"
#include "shell/Canvas.h"
#include "shell/MessageBoxes.h"
#include "shell/Registry.h"
#include "shell/ShellServices.h"

namespace {

constexpr const char* className = "Astrava Toplevel Window Class";

ToplevelWindow* theActiveWindow = nullptr;

} // namespace

const char* const ToplevelWindow::titleNotice = "Astrava - (c) Velmar 2005";

WindowClass& ToplevelWindow::windowClass()
{
    static WindowClass cls(className, &ToplevelWindow::windowProcedure, titleNotice, WS_OVERLAPPEDWINDOW);
    return cls;
}

ToplevelWindow* ToplevelWindow::activeWindow()
{
    return theActiveWindow;
}

std::vector<ToplevelWindow*> ToplevelWindow::all()
{
    std::vector<ToplevelWindow*> result;
    for (WindowObject* w : windowClass().windows())
        result.push_back(static_cast<ToplevelWindow*>(w));
    return result;
}

// A failed creation leaves window at 0, which open checks; nothing after that point may run
// without a window. The services are kept by reference and must outlive the object. Without a
// document, a full-screen start falls back to the built-in map.
ToplevelWindow::ToplevelWindow(ShellServices& shellServices, bool fullScreen, bool screenSaverMode,
                               const Text& documentName)
    : services(shellServices), windowed(!fullScreen), screenSaver(screenSaverMode), document(documentName)
{
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    if (screenSaver) {
        const ClientSize desktop = platform().desktopSize();
        x = 0;
        y = 0;
        width = desktop.width;
        height = desktop.height;
    }
    window = windowClass().create(this, 0, x, y, width, height);
    if (window == 0)
        return;
    menu.attach(window, platform().loadMenu(menuResource(MainMenuResource)));
    platform().showWindow(window, SW_SHOWDEFAULT);
    saveWindowRect();
    if (!document.isEmpty())
        openDocument(document);
    else if (!windowed)
        fullScreenWithoutDocument();
}

ToplevelWindow::~ToplevelWindow()
{
    // Noted before theActiveWindow is cleared, because the focus is handed on further down. That
    // happens only after remove, so that the front of the list is another window and not this one.
    const bool wasActive = theActiveWindow == this;
    canvas.reset();
    if (wasActive)
        theActiveWindow = nullptr;
    windowClass().remove(this);
    if (wasActive && windowClass().count() > 0)
        platform().setFocus(static_cast<ToplevelWindow*>(windowClass().windows().front())->window);
    menu.discardDisplays();
    if (window != 0 && menu.menuHandle != 0 && platform().windowMenu(window) != menu.menuHandle)
        platform().destroyMenu(menu.menuHandle); // a menu that never became the bar goes with the model
    menu.tops.clear();
    // Messages that still arrive after WM_DESTROY then find no object and get the default handling
    // instead of reaching freed memory.
    if (window != 0)
        platform().setUserData(window, nullptr);
}

// The returned window belongs to itself: its WM_DESTROY deletes it, so callers must not. Null
// means that creation failed and the user has been told.
ToplevelWindow* ToplevelWindow::open(ShellServices& services, bool fullScreen, bool screenSaverMode,
                                     const Text& documentName)
{
    auto* w = new ToplevelWindow(services, fullScreen, screenSaverMode, documentName);
    if (w->window != 0)
        return w;
    delete w;
    if (windowClass().registrationFailed())
        fatalError("could not register window class");
    Text message(className);
    message.append(": CreateWindow failed");
    showMessage(message, MB_ICONERROR);
    return nullptr;
}

// Accepts null. Afterwards the pointer is no longer valid, whichever branch ran.
void ToplevelWindow::destroy(ToplevelWindow* w)
{
    if (w == nullptr)
        return;
    if (w->window != 0 && platform().windowExists(w->window))
        platform().destroyWindow(w->window); // its WM_DESTROY deletes the object
    else
        delete w;
}

void ToplevelWindow::destroyCanvas()
{
    canvas.reset();
    // Only a window with a view renders; left active, the loop would look for messages without
    // ever waiting, and spin.
    deactivate();
}

intptr_t ToplevelWindow::windowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // User data is an untyped pointer, so it is first cast back to the WindowObject base and only
    // then down to the derived class.
    auto* self = static_cast<ToplevelWindow*>(static_cast<WindowObject*>(platform().userData(window)));
    if (self == nullptr)
        return platform().defaultProcedure(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        // The destructor takes the window off the class's list, so the count below is that of the
        // remaining windows. self must not be used from here on.
        delete self;
        if (windowClass().count() == 0)
            platform().postQuitMessage(0);
        return platform().defaultProcedure(window, message, wParam, lParam);
    }
    return self->handleMessage(window, message, wParam, lParam);
}

intptr_t ToplevelWindow::handleMessage(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_SIZE: {
        clientWidth = static_cast<unsigned>(lowWord(lParam));
        clientHeight = static_cast<unsigned>(highWord(lParam));
        if (resizeCanvas && canvas) {
            const WindowHandle view = canvas->window();
            platform().moveWindow(view, 0, 0, static_cast<int>(clientWidth), static_cast<int>(clientHeight));
            // While the user drags the frame, the view is moved but not told its new size; the
            // WM_EXITSIZEMOVE at the end of the drag is passed on to it. Maximizing, or the first
            // size after it, is no such drag, so the view gets both messages at once.
            const bool sizeMoving = inSizeMove && !maximizedSeen && wParam != SIZE_MAXIMIZED;
            if (!sizeMoving) {
                platform().sendMessage(view, WM_SIZE, wParam, lParam);
                platform().sendMessage(view, WM_EXITSIZEMOVE, 0, 0);
                inSizeMove = false;
            }
        }
        // Remembers a maximized size for exactly one further WM_SIZE, which clears it whatever its
        // kind.
        if (maximizedSeen)
            maximizedSeen = false;
        else if (wParam == SIZE_MAXIMIZED)
            maximizedSeen = true;
        return 0;
    }
    case WM_ACTIVATE:
        // The low word is nonzero for activation by mouse or otherwise; the high word only tells
        // whether the window is minimized.
        if (lowWord(wParam) != 0)
            activate();
        else
            deactivate();
        return 0;
    case WM_KEYDOWN:
        if (canvas)
            canvas->pushKeyDown(static_cast<int>(wParam), false);
        else
            onKey(static_cast<int>(wParam), false);
        return 0;
    case WM_CHAR:
        if (canvas)
            canvas->pushKeyDown(static_cast<int>(wParam), true);
        else
            onKey(static_cast<int>(wParam), true);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (canvas)
            canvas->pushKeyUp(static_cast<int>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4)
            platform().postQuitMessage(0); // Alt+F4 ends the whole program, not only this window
        else if (wParam != VK_CONTROL && canvas)
            canvas->pushKeyDown(static_cast<int>(wParam), false);
        return 0;
    case WM_COMMAND:
        // A nonzero lParam means that a control sent the message; menu commands, and the one onKey
        // posts, carry 0.
        if (lParam != 0)
            return platform().defaultProcedure(w, message, wParam, lParam);
        onCommand(static_cast<uint32_t>(lowWord(wParam)));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (canvas)
            canvas->setMousePosition(lParam);
        return 0;
    case WM_ENTERSIZEMOVE:
        if (canvas)
            platform().sendMessage(canvas->window(), WM_ENTERSIZEMOVE, 0, 0);
        inSizeMove = true;
        return 0;
    case WM_EXITSIZEMOVE:
        if (canvas)
            platform().sendMessage(canvas->window(), WM_EXITSIZEMOVE, 0, 0);
        inSizeMove = false;
        return 0;
    case WM_DROPFILES:
        onDropFiles(wParam);
        return 0;
    case WM_USER:
        // lParam is the address of a file name in this process and must stay valid until the
        // message has been handled.
        if (wParam == 0 && lParam != 0)
            openDocument(reinterpret_cast<const char*>(lParam));
        return 0;
    default:
        return platform().defaultProcedure(w, message, wParam, lParam);
    }
}

// Keeps at most one window active by clearing the flag of the previous one. A window without a
// canvas is not activated, since it has nothing to render. The modifiers are read afresh because
// keys may have changed while another window had the focus.
void ToplevelWindow::activate()
{
    if (theActiveWindow == this || !canvas)
        return;
    if (theActiveWindow != nullptr)
        theActiveWindow->active = false;
    theActiveWindow = this;
    active = true;
    canvas->readModifiers();
}

void ToplevelWindow::deactivate()
{
    // Cleared only if it names this window, so that a late deactivation does not undo the
    // activation of another one.
    if (theActiveWindow == this)
        theActiveWindow = nullptr;
    active = false;
}

void ToplevelWindow::updateTitle()
{
    Text title(titleNotice);
    if (canvas) {
        Text caption;
        canvas->titleText(caption);
        if (!caption.isEmpty()) {
            title.append(":  ");
            title.append(caption);
        }
    }
    platform().setWindowText(window, title);
}

void ToplevelWindow::saveWindowRect()
{
    if (platform().isMaximized(window))
        platform().showWindow(window, SW_RESTORE);
    else
        restoreRect = platform().windowRect(window);
}

void ToplevelWindow::restoreWindowRect()
{
    platform().setTopmost(window, false);
    platform().moveWindow(window, restoreRect.left, restoreRect.top, restoreRect.width(), restoreRect.height());
    platform().sendMessage(window, WM_SIZE, SIZE_RESTORED, makeLParam(restoreRect.width(), restoreRect.height()));
}

void ToplevelWindow::fullScreenWithoutDocument()
{
    showBuiltinMap();
    // The canvas can still be missing if no view could be made. One that is already full screen is
    // left alone, because toggling would take it back to a window.
    if (canvas && canvas->windowed())
        canvas->toggleFullScreen();
}

void ToplevelWindow::onCommand(uint32_t id)
{
    switch (id) {
    case 40001:
        ToplevelWindow::open(services, false, false, EmptyText);
        break;
    case 40002:
        chooseAndOpenDocument();
        break;
    case 40003:
        // Posted, not sent, so that this method has returned before the window and its object can
        // go. The next command ends the whole program instead.
        platform().postMessage(window, WM_CLOSE, 0, 0);
        break;
    case 40004:
        platform().postQuitMessage(0);
        break;
    case 40005:
        showInfoBox(window, canvas.get(), services);
        break;
    case 40006:
        openManual();
        break;
    case 40037:
        if (canvas)
            canvas->command(id);
        else
            fullScreenWithoutDocument();
        break;
    case 40056:
        removeRegistryEntries();
        break;
    default:
        // Other commands belong to the view and are dropped while there is none.
        if (canvas)
            canvas->command(id);
        break;
    }
}

void ToplevelWindow::onKey(int key, bool isChar)
{
    // Characters and virtual keys share number ranges: 0x7A is 'z' as a character but VK_F11 as a
    // key. The two kinds must therefore be told apart before the value is tested.
    if (isChar) {
        switch (key) {
        case 'I':
        case 'i':
            if (canvas)
                canvas->showMapInfo();
            else
                showInfoBox(window, nullptr, services);
            break;
        case 'L':
        case 'l':
            // Opening a map or a new window by key is ignored in full screen; the dialog is
            // reached through a posted command, after the key has been dealt with.
            if (!canvas || canvas->windowed())
                platform().postMessage(window, WM_COMMAND, 40002, 0);
            break;
        case 'M':
        case 'm':
            openManual();
            break;
        case 'N':
        case 'n':
            if (!canvas || canvas->windowed())
                ToplevelWindow::open(services, false, false, EmptyText);
            break;
        default:
            break;
        }
        return;
    }
    if (key == VK_LWIN) {
        if (canvas && !canvas->windowed())
            canvas->toggleFullScreen();
    } else if (key == VK_F11) {
        fullScreenWithoutDocument();
    }
}

void ToplevelWindow::openManual()
{
    if (services.openManual)
        services.openManual();
}
