/*
 * Carries the program's window, menu, dialog and settings calls over to Qt and brings Qt's events
 * back as posted window messages. Window calls look up their handle in `natives`, where an entry
 * holds either a top-level widget or an OpenGL child surface with its container widget, from
 * nativeCreate until nativeDestroy. Key events come in through an application-wide filter, the
 * others through the window classes and the focus signal; they leave through post(), while mouse
 * events also go straight to the window's MouseSink. Waiting desktop events are handled while
 * pollEvents, waitForEvents or a modal dialog runs Qt's event processing. A parent window must be
 * created before its children.
 */
#include "platform/QtPlatform.h"

#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"
#include "platform/Cp1252.h"
#include "platform/MenuTemplate.h"
#include "platform/MouseSink.h"
#include "platform/QtKeys.h"
#include "platform/QtMessageBox.h"
#include "platform/QtText.h"
#include "platform/QtWindows.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>

namespace {

// A size change from the desktop that is followed by no other for this long ends the size-move.
constexpr int sizeMoveSettleMs = 250;

// Default size of a new top-level window, as a part of the screen.
constexpr double defaultWindowShare = 0.6;

// Each caller gets a fresh object for the same store. Qt shares the data of such objects within
// the process, so a value written through one is seen by the next.
QSettings registryStore()
{
    return QSettings(QStringLiteral("Velmar"), QStringLiteral("Astrava"));
}

// Sees the key events of every window before Qt's own handling (focus chain, shortcuts, menu
// mnemonics), so that every key reaches the program.
class KeyRouter final : public QObject {
public:
    explicit KeyRouter(QtPlatform::Impl& impl) : impl_(impl) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // True ends the event here: neither the receiver nor Qt's shortcut handling gets it.
            return impl_.routeKey(watched, event);
        default:
            return false;
        }
    }

private:
    QtPlatform::Impl& impl_;
};

// Qt gives the buttons as they are after the event, so the press of the left button carries
// MK_LBUTTON and its release does not. With Shift held the press gives MK_LBUTTON | MK_SHIFT.
uintptr_t mouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    uintptr_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Turns dragged URLs into Windows-1252 paths, in their order, leaving out those that are not local
// files. The drag handlers refuse a drag whose list is empty, which is also the result for null
// data and for data without URLs.
std::vector<Text> localFiles(const QMimeData* data)
{
    std::vector<Text> files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        files.push_back(utf8ToCp1252(url.toLocalFile().toStdString()));
    }
    return files;
}

} // namespace

// ---- the native windows ------------------------------------------------------------------------

QtTopWindow::QtTopWindow(QtPlatform::Impl& impl, WindowHandle handle)
    : impl_(impl), handle_(handle), client_(new QWidget(this))
{
    // `natives` keeps the pointer after a close, so the widget has to live until nativeDestroy
    // deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, Qt reports cursor moves only while a button is held.
    client_->setMouseTracking(true);
    client_->setFocusPolicy(Qt::StrongFocus);
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0)); // the light grey of an empty window
    client_->setPalette(palette);
    // The client area is a plain QWidget, so its resize and mouse events are picked up in
    // eventFilter.
    client_->installEventFilter(this);
    setCentralWidget(client_);
}

bool QtTopWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // spontaneous() is true for a change that comes from the window system and false for one
        // made by resize(). eventFilter reads the flag at the client area's own resize and then
        // clears it.
        resizeFromDesktop_ = event->spontaneous();
        break;
    case QEvent::WindowStateChange:
        // State changes also arrive for maximizing and full screen; wasMinimized_ lets through
        // only the step into or out of the minimized state. The way back posts the present client
        // size with fromDesktop false, so it opens no size-move bracket.
        if (isMinimized() && !wasMinimized_) {
            wasMinimized_ = true;
            impl_.post(handle_, WM_SIZE, SIZE_MINIMIZED, 0);
        } else if (!isMinimized() && wasMinimized_) {
            wasMinimized_ = false;
            impl_.clientResized(*this, false);
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool QtTopWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != client_)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        impl_.clientResized(*this, resizeFromDesktop_);
        resizeFromDesktop_ = false;
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Mouse events go two ways: feedMouse calls the sink at once, postMouse queues a message
        // for the program. Wheel and leave have no message here and go to the sink alone. False
        // lets the client area handle the event too.
        impl_.feedMouse(handle_, event);
        impl_.postMouse(handle_, event);
        return false;
    case QEvent::Wheel:
    case QEvent::Leave:
        impl_.feedMouse(handle_, event);
        return false;
    default:
        return false;
    }
}

void QtTopWindow::closeEvent(QCloseEvent* event)
{
    // The program decides what closing means: the close box only asks.
    event->ignore();
    impl_.post(handle_, WM_CLOSE, 0, 0);
}

// Qt delivers the drop only if the drag was accepted, so the files are checked here and again at
// each move.
void QtTopWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void QtTopWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void QtTopWindow::dropEvent(QDropEvent* event)
{
    std::vector<Text> files = localFiles(event->mimeData());
    if (files.empty())
        return;
    event->acceptProposedAction();
    impl_.dropped(handle_, files);
}

QtChildSurface::QtChildSurface(QtPlatform::Impl& impl, WindowHandle handle) : impl_(impl), handle_(handle)
{
    // Must be set before the native surface is created; an OpenGL context can only draw into a
    // surface of this type.
    setSurfaceType(QSurface::OpenGLSurface);
}

bool QtChildSurface::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize: {
        const QSize s = size();
        // A child surface reports each size directly, without the size-move bracket that
        // clientResized puts around a top-level window's changes.
        impl_.post(handle_, WM_SIZE, SIZE_RESTORED, makeLParam(s.width(), s.height()));
        break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        impl_.feedMouse(handle_, event);
        impl_.postMouse(handle_, event);
        // Moves, buttons and the wheel end here as handled, while leave goes on to QWindow.
        return true;
    case QEvent::Wheel:
        impl_.feedMouse(handle_, event);
        return true;
    case QEvent::Leave:
        impl_.feedMouse(handle_, event);
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

// ---- Impl --------------------------------------------------------------------------------------

QtNativeWindow* QtPlatform::Impl::native(WindowHandle window)
{
    // Null means the handle has no native window. The pointer leads into the entry itself, so it
    // must not be used once nativeDestroy has erased that entry.
    auto it = natives.find(window);
    return it == natives.end() ? nullptr : &it->second;
}

const QtNativeWindow* QtPlatform::Impl::native(WindowHandle window) const
{
    auto it = natives.find(window);
    return it == natives.end() ? nullptr : &it->second;
}

// Queues a message only while the platform still knows the window. Handlers that keep just a
// handle, such as the menu and size-move lambdas, therefore need no check of their own.
void QtPlatform::Impl::post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (platform.windowExists(window))
        platform.postMessage(window, message, wParam, lParam);
}

// Climbs from a Qt window through its parents to the program's top-level window, or gives 0. The
// whole Popup value is compared because it shares the Window bit with other kinds: a dialog's 3 &
// 9 gives 1, not 9. A dialog over a window therefore counts as 0, and the window behind it as
// inactive.
WindowHandle QtPlatform::Impl::windowOf(QWindow* window) const
{
    for (QWindow* w = window; w != nullptr; w = w->parent()) {
        if (auto* surface = dynamic_cast<QtChildSurface*>(w))
            return platform.topLevelOf(surface->handle());
        // windowHandle() is null for a widget that has no native window yet; as w is not null,
        // such an entry never matches.
        for (const auto& [handle, n] : natives) {
            if (n.top != nullptr && n.top->windowHandle() == w)
                return handle;
        }
        // Menus that drop down from a window's bar keep that window active.
        if (w->parent() == nullptr && (w->flags() & Qt::Popup) == Qt::Popup && w->transientParent() != nullptr)
            return windowOf(w->transientParent());
    }
    return 0;
}

// Finds the top-level window behind the receiver, records the key states and posts the translated
// messages there, also when a child surface has the keyboard. Keys for a message box, a file
// dialog or an open menu find no target and are left to Qt with false.
bool QtPlatform::Impl::routeKey(QObject* receiver, QEvent* event)
{
    WindowHandle target = 0;
    if (auto* surface = dynamic_cast<QtChildSurface*>(receiver)) {
        target = platform.topLevelOf(surface->handle());
    } else if (auto* widget = dynamic_cast<QWidget*>(receiver)) {
        // The menu bar moves through its titles by key, so keys that reach it stay with Qt.
        if (dynamic_cast<QMenuBar*>(widget) != nullptr)
            return false;
        if (auto* top = dynamic_cast<QtTopWindow*>(widget->window()))
            target = top->handle();
    }
    if (target == 0 || !platform.windowExists(target))
        return false;
    // Qt asks with this event before it tries shortcuts. Once accepted, the key comes again as an
    // ordinary KeyPress, and that one is translated; translating both would give two key-downs for
    // one press.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // a key for the program, not for a shortcut
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    KeyEventInput input;
    input.qtKey = key->key();
    input.modifiers = static_cast<uint32_t>(key->modifiers().toInt());
    input.scanCode = key->nativeScanCode();
    input.nativeKey = key->nativeVirtualKey();
    input.text = key->text().toStdString();
    input.pressed = event->type() == QEvent::KeyPress;
    input.autoRepeat = key->isAutoRepeat();
    KeyTranslation t = translateKeyEvent(input);
    // The states change at once, while the messages wait in the queue. By the time the program
    // handles a key-down, the state may already show a later release.
    for (int vk : t.stateKeys)
        setKeyState(vk, t.down);
    for (const KeyMessage& m : t.messages)
        post(target, m.message, m.wParam, 0);
    return true;
}

// The event must be one of the three mouse types, as the cast is not checked. The position is
// relative to the surface that received it, rounded to whole pixels. Only the left and right
// buttons have messages; a middle click reaches the sink alone.
void QtPlatform::Impl::postMouse(WindowHandle window, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    const intptr_t where = makeLParam(p.x(), p.y());
    const uintptr_t flags = mouseKeyFlags(mouse->buttons(), mouse->modifiers());
    switch (event->type()) {
    case QEvent::MouseMove:
        post(window, WM_MOUSEMOVE, flags, where);
        break;
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            post(window, WM_LBUTTONDOWN, flags, where);
        else if (mouse->button() == Qt::RightButton)
            post(window, WM_RBUTTONDOWN, flags, where);
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            post(window, WM_LBUTTONUP, flags, where);
        else if (mouse->button() == Qt::RightButton)
            post(window, WM_RBUTTONUP, flags, where);
        break;
    default:
        break;
    }
}

namespace {

// The button numbers a MouseSink receives. Any button outside the list gives -1, which feedMouse
// does not pass on.
int mouseButtonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::BackButton: return 3;
    case Qt::ForwardButton: return 4;
    case Qt::TaskButton: return 5;
    case Qt::ExtraButton4: return 6;
    case Qt::ExtraButton5: return 7;
    default: return -1;
    }
}

} // namespace

// Calls the window's sink directly, without the message queue; a window without a sink is skipped.
void QtPlatform::Impl::feedMouse(WindowHandle window, QEvent* event)
{
    MouseSink* sink = platform.mouseSink(window);
    if (sink == nullptr)
        return;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Screen positions: the steps are the same whichever of the window's surfaces has the
        // cursor.
        const QPoint p = mouse->globalPosition().toPoint();
        // The position goes first, so that the sink already has the cursor at the place of the
        // click when it hears of the button.
        sink->cursorMoved(p.x(), p.y());
        if (event->type() != QEvent::MouseMove) {
            const int button = mouseButtonIndex(mouse->button());
            if (button >= 0)
                sink->buttonChanged(button, event->type() == QEvent::MouseButtonPress);
        }
        break;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A sideways turn has y 0 and is left out. The value is in eighths of a degree: a wheel
        // with steps of 15 degrees gives 120 for one step and -120 for one the other way.
        if (wheel->angleDelta().y() != 0)
            sink->wheelTurned(wheel->angleDelta().y());
        break;
    }
    case QEvent::Leave:
        sink->cursorLeft();
        break;
    default:
        break;
    }
}

// Posts the client area's new size. A drag through three sizes gives WM_ENTERSIZEMOVE, three
// WM_SIZE and, once sizeMoveSettleMs has passed without another change, WM_EXITSIZEMOVE from the
// timer set up in nativeCreate. Sizes set by the program, and maximized or full-screen ones, give
// WM_SIZE alone.
void QtPlatform::Impl::clientResized(QtTopWindow& top, bool fromDesktop)
{
    // The minimized state is reported by QtTopWindow::event, so no size is posted for it here.
    QtNativeWindow* n = native(top.handle());
    if (n == nullptr || top.isMinimized())
        return;
    const QSize s = top.client()->size();
    const bool maximized = top.isMaximized();
    // A size dragged by the user arrives as a stream of changes; the program hears of it as one
    // size-move bracket, so it rebuilds what depends on the size once, at the end.
    if (fromDesktop && !maximized && !top.isFullScreen()) {
        if (!n->inSizeMove) {
            n->inSizeMove = true;
            post(top.handle(), WM_ENTERSIZEMOVE, 0, 0);
        }
        // Starting a running timer begins its wait anew, which keeps the bracket open while
        // changes keep coming.
        n->sizeMoveTimer->start(sizeMoveSettleMs);
    }
    post(top.handle(), WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, makeLParam(s.width(), s.height()));
}

// Turns Qt's focus changes into activation messages for top-level windows. A step between a client
// area and its own child surface gives the same handle and posts nothing. From window 1 to window
// 2, window 1 gets WA_INACTIVE before window 2 gets WA_ACTIVE; when another program takes the
// keyboard, only the first is posted and `active` becomes 0.
void QtPlatform::Impl::focusChanged(QWindow* focus)
{
    WindowHandle now = windowOf(focus);
    if (now == active)
        return;
    if (active != 0) {
        post(active, WM_ACTIVATE, WA_INACTIVE, 0);
        platform.mouseForeground(active, false);
    }
    active = now;
    if (active != 0) {
        post(active, WM_ACTIVATE, WA_ACTIVE, 0);
        platform.mouseForeground(active, true);
    } else
        clearKeyStates(); // keys released while another program has the keyboard are never seen
}

// The paths are handed to the platform with addDrop, and the message carries only the value it
// returns, in wParam. For a window that does not accept files nothing is stored.
void QtPlatform::Impl::dropped(WindowHandle window, const std::vector<Text>& files)
{
    const auto* w = platform.record(window);
    if (w == nullptr || !w->acceptsFiles)
        return;
    post(window, WM_DROPFILES, platform.addDrop(files), 0);
}

// Tells whether an entry of this bar has had a tick before. That decides whether its action is
// checkable, so a command that was never ticked stays a plain one. The list outlasts a rebuild of
// the bar and is dropped in nativeDestroy.
bool QtPlatform::Impl::wasEverChecked(MenuHandle bar, uint32_t id) const
{
    auto it = everChecked.find(bar);
    if (it == everChecked.end())
        return false;
    for (uint32_t c : it->second) {
        if (c == id)
            return true;
    }
    return false;
}

void QtPlatform::Impl::noteChecked(MenuHandle bar, uint32_t id)
{
    if (!wasEverChecked(bar, id))
        everChecked[bar].push_back(id);
}

namespace {

void applyState(QAction* action, uint32_t state, bool checkable)
{
    action->setEnabled((state & MF_GRAYED) == 0);
    // Only a checkable action can show a tick, so this is settled before the tick itself.
    action->setCheckable(checkable);
    action->setChecked((state & MF_CHECKED) != 0);
}

} // namespace

// Builds the whole bar anew from the platform's entries and puts it in place of the old one. A
// window whose menu is 0 loses its bar.
void QtPlatform::Impl::buildMenuBar(WindowHandle window)
{
    QtNativeWindow* n = native(window);
    const auto* w = platform.record(window);
    if (n == nullptr || n->top == nullptr || w == nullptr)
        return;
    // These pointers belong to the old bar's actions, which go away with it, so they are dropped
    // before anything can look them up.
    n->actions.clear();
    if (w->menu == 0) {
        n->top->setMenuWidget(nullptr);
        return;
    }
    const MenuHandle bar = w->menu;
    auto* menuBar = new QMenuBar(n->top);
    // Fills one menu from the platform's entries; drop-down menus within menus are followed.
    std::function<void(QWidget*, MenuHandle)> fill = [&](QWidget* into, MenuHandle menu) {
        // The function calls itself through its own reference, which is valid only during
        // buildMenuBar. A menu without entries is left empty.
        const auto* entries = platform.menuEntries(menu);
        if (entries == nullptr)
            return;
        for (const auto& e : *entries) {
            if (e.submenu != 0) {
                // Each drop-down menu has the menu around it as its Qt parent, so deleting the bar
                // frees the whole tree.
                QMenu* sub = new QMenu(toQString(e.text), into);
                if (auto* asBar = dynamic_cast<QMenuBar*>(into))
                    asBar->addMenu(sub);
                else
                    static_cast<QMenu*>(into)->addMenu(sub);
                fill(sub, e.submenu);
                continue;
            }
            auto* menuWidget = dynamic_cast<QMenu*>(into);
            if (menuWidget == nullptr)
                continue; // a command directly in the bar has no place in a Qt menu bar
            if (e.separator) {
                menuWidget->addSeparator();
                continue;
            }
            // Noted before applyState asks for it, so that an entry ticked from the start is
            // checkable at once.
            if (e.state & MF_CHECKED)
                noteChecked(bar, e.id);
            QAction* action = menuWidget->addAction(toQString(e.text));
            applyState(action, e.state, wasEverChecked(bar, e.id));
            const uint32_t id = e.id;
            // The values are captured by copy because the click comes long after this loop has
            // ended. With the action as context object, the connection ends when the action is
            // deleted.
            QObject::connect(action, &QAction::triggered, action, [this, window, id, action]() {
                // The tick follows the program's state, not the click.
                uint32_t state = 0;
                // Qt flips a checkable action before it sends triggered; this puts the tick back
                // to the platform's state. A changed tick comes only when the program alters the
                // entry, through updateMenuEntry.
                if (platform.menuItemState(platform.windowMenu(window), id, state))
                    action->setChecked((state & MF_CHECKED) != 0);
                post(window, WM_COMMAND, id, 0);
            });
            n->actions.emplace(id, action);
        }
    };
    fill(menuBar, bar);
    n->top->setMenuBar(menuBar);
    // A new bar would show itself above a full-screen window, where setFullScreen has hidden the
    // old one.
    if (n->top->isFullScreen())
        menuBar->hide();
}

// Brings the enabled state and tick of one entry up to date without building the bar again. Texts
// and added or removed entries need buildMenuBar.
void QtPlatform::Impl::updateMenuEntry(WindowHandle window, uint32_t id)
{
    QtNativeWindow* n = native(window);
    const MenuHandle bar = platform.windowMenu(window);
    uint32_t state = 0;
    if (n == nullptr || !platform.menuItemState(bar, id, state))
        return;
    // An entry's first tick makes it checkable from here on, so it is noted before the loop asks.
    if (state & MF_CHECKED)
        noteChecked(bar, id);
    // The same id may stand in several menus, and each of its actions gets the state.
    auto range = n->actions.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        applyState(it->second, state, wasEverChecked(bar, id));
}

// ---- QtPlatform ----------------------------------------------------------------------------------

QtPlatform::QtPlatform(int& argc, char** argv) : impl_(std::make_unique<Impl>(*this))
{
    impl_->start = std::chrono::steady_clock::now();
    // Qt needs the application object before any widget, so it is created before the filter is
    // installed and before nativeCreate can run.
    impl_->app = std::make_unique<QApplication>(argc, argv);
    // Otherwise Qt would ask the application to quit when its last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    impl_->router = std::make_unique<KeyRouter>(*impl_);
    impl_->app->installEventFilter(impl_->router.get());
    // The router is the context object, so this connection ends when the destructor resets it.
    QObject::connect(impl_->app.get(), &QGuiApplication::focusWindowChanged, impl_->router.get(),
                     [this](QWindow* focus) { impl_->focusChanged(focus); });
    setPlatform(this);
}

QtPlatform::~QtPlatform()
{
    // The windows go first, since no widget may outlive the QApplication. The router and the focus
    // connection follow, and deletions still waiting are carried out while the application exists.
    impl_->app->removeEventFilter(impl_->router.get());
    // Child containers are not deleted here: they lie inside a top-level window's client area and
    // go with it.
    for (auto& [handle, n] : impl_->natives) {
        if (n.top != nullptr)
            delete n.top;
    }
    impl_->natives.clear();
    impl_->router.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    impl_->app.reset();
    // If another platform has been installed since, it stays in place.
    if (installedPlatform() == this)
        setPlatform(nullptr);
}

// A record without a parent gets a top-level window, which stays hidden until showWindow; one with
// a parent gets an OpenGL surface inside the parent's area. False means the parent has no area for
// the child, and then no entry is stored.
bool QtPlatform::nativeCreate(WindowRecord& window, int x, int y, int width, int height)
{
    QtNativeWindow n;
    if (window.parent == 0) {
        n.top = new QtTopWindow(*impl_, window.handle);
        n.top->setWindowTitle(toQString(window.title));
        n.sizeMoveTimer = new QTimer(n.top);
        n.sizeMoveTimer->setSingleShot(true);
        // The timer runs later, so it keeps the handle and looks the entry up again instead of
        // holding on to the record or `n`.
        const WindowHandle handle = window.handle;
        QObject::connect(n.sizeMoveTimer, &QTimer::timeout, n.top, [this, handle]() {
            if (QtNativeWindow* nw = impl_->native(handle); nw && nw->inSizeMove) {
                nw->inSizeMove = false;
                impl_->post(handle, WM_EXITSIZEMOVE, 0, 0);
            }
        });
        // One default value is enough for both sides to come from the screen: with 1920 by 1080
        // available, the window gets 1152 by 648.
        if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
            const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
            n.top->resize(static_cast<int>(screen.width() * defaultWindowShare),
                          static_cast<int>(screen.height() * defaultWindowShare));
        } else {
            n.top->resize(width, height);
        }
        // Unless both coordinates are given, the window system chooses the place.
        if (x != CW_USEDEFAULT && y != CW_USEDEFAULT)
            n.top->move(x, y);
    } else {
        QtNativeWindow* parent = impl_->native(window.parent);
        QWidget* parentArea = nullptr;
        // A child within a child is placed in its parent's container.
        if (parent != nullptr)
            parentArea = parent->top ? parent->top->client() : parent->container;
        if (parentArea == nullptr)
            return false;
        n.surface = new QtChildSurface(*impl_, window.handle);
        // The 3-D device's context draws into this surface; its format, the swap interval
        // with it, cannot change once the surface exists.
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(0);
        format.setStencilBufferSize(0);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        // Interval 1 makes buffer swaps wait for the screen's refresh, 0 does not. Without a
        // function from setSurfaceVsync it is 0, so that function has to be set before the child
        // window is created.
        format.setSwapInterval(impl_->surfaceVsync && impl_->surfaceVsync() ? 1 : 0);
        n.surface->setFormat(format);
        // The container takes ownership of the surface. From here on it is the container that is
        // placed, shown and deleted.
        n.container = QWidget::createWindowContainer(n.surface, parentArea);
        n.container->setMouseTracking(true);
        n.container->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                                 width == CW_USEDEFAULT ? 640 : width, height == CW_USEDEFAULT ? 480 : height);
    }
    impl_->natives[window.handle] = n;
    return true;
}

void QtPlatform::nativeDestroy(WindowRecord& window)
{
    QtNativeWindow* n = impl_->native(window.handle);
    if (n == nullptr)
        return;
    // Forgotten before hiding, so that the focus change this may cause does not send a
    // deactivation to the window being destroyed.
    if (impl_->active == window.handle)
        impl_->active = 0;
    if (n->top != nullptr) {
        n->top->hide();
        delete n->top;
    } else if (n->container != nullptr) {
        delete n->container; // takes the surface with it
    }
    // The entry is erased last because n points into it.
    impl_->everChecked.erase(window.menu);
    impl_->natives.erase(window.handle);
}

void QtPlatform::nativeSetText(WindowRecord& window)
{
    if (QtNativeWindow* n = impl_->native(window.handle); n && n->top)
        n->top->setWindowTitle(toQString(window.title));
}

void QtPlatform::nativeAcceptFiles(WindowRecord& window)
{
    if (QtNativeWindow* n = impl_->native(window.handle); n && n->top)
        n->top->setAcceptDrops(window.acceptsFiles);
}

void QtPlatform::nativeMenuBar(WindowRecord& window)
{
    impl_->buildMenuBar(window.handle);
}

// Every window that menuBelongsTo ties to the changed menu is brought up to date. A change of
// structure rebuilds its bar; any other change touches just the entry with this id.
void QtPlatform::nativeMenuChanged(MenuHandle menu, uint32_t id, bool structure)
{
    for (const auto& [handle, w] : records()) {
        if (!menuBelongsTo(menu, w))
            continue;
        if (structure)
            impl_->buildMenuBar(handle);
        else
            impl_->updateMenuEntry(handle, id);
    }
}

void QtPlatform::pollEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Objects released with deleteLater, such as a replaced menu bar, are not freed by
    // processEvents when it is called outside a Qt event loop, so their deletion is asked for
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unlike pollEvents this blocks until there is something to handle. A timer from runLater or the
// end of a size-move wakes it as well.
bool QtPlatform::waitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void QtPlatform::showWindow(WindowHandle window, int command)
{
    QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return;
    if (n->top == nullptr) {
        // For a child window every command other than SW_HIDE simply shows it.
        n->container->setVisible(command != SW_HIDE);
        return;
    }
    switch (command) {
    case SW_HIDE:
        n->top->hide();
        return;
    case SW_SHOWMAXIMIZED:
        n->top->showMaximized();
        break;
    case SW_RESTORE:
        n->top->showNormal();
        break;
    default:
        n->top->show();
        break;
    }
    // Any command but SW_HIDE also brings the window forward and gives its client area the
    // keyboard.
    n->top->raise();
    n->top->activateWindow();
    n->top->client()->setFocus();
}

bool QtPlatform::isVisible(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return false;
    return n->top ? n->top->isVisible() : n->container->isVisible();
}

bool QtPlatform::isMaximized(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    return n && n->top && n->top->isMaximized();
}

void QtPlatform::moveWindow(WindowHandle window, int x, int y, int width, int height)
{
    QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return;
    if (n->top == nullptr) {
        // A child's position is relative to its parent's area, a top-level window's to the screen.
        n->container->setGeometry(x, y, width, height);
        return;
    }
    // The rectangle is meant for the normal state, so the window leaves the maximized or
    // full-screen state first.
    if (n->top->isMaximized() || n->top->isFullScreen())
        n->top->showNormal();
    // The rectangle is the outer one; Qt sizes the inside.
    const QSize frame = n->top->frameGeometry().size() - n->top->geometry().size();
    n->top->move(x, y);
    // With a frame that adds 4 in width and 30 in height, an outer 800 by 600 leaves 796 by 570
    // inside. The lower limit of 1 keeps a rectangle smaller than the frame from giving a negative
    // size.
    n->top->resize(std::max(1, width - frame.width()), std::max(1, height - frame.height()));
}

void QtPlatform::setTopmost(WindowHandle window, bool topmost)
{
    QtNativeWindow* n = impl_->native(window);
    if (n == nullptr || n->top == nullptr)
        return;
    // Read before the flag changes, because afterwards the window is hidden and a window hidden
    // from the start must stay so.
    const bool visible = n->top->isVisible();
    n->top->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        n->top->show(); // changing the flags hides the window
}

WindowRect QtPlatform::windowRect(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return WindowRect{};
    const QRect r = n->top ? n->top->frameGeometry() : n->container->geometry();
    // The right and bottom edges lie just outside the rectangle: left 10 and width 100 give 110,
    // where QRect::right() would give 109.
    return WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

ClientSize QtPlatform::clientSize(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return ClientSize{};
    const QSize s = n->top ? n->top->client()->size() : n->container->size();
    return ClientSize{s.width(), s.height()};
}

void QtPlatform::setFullScreen(WindowHandle window, bool fullScreen)
{
    QtNativeWindow* n = impl_->native(window);
    if (n == nullptr || n->top == nullptr)
        return;
    // The bar would otherwise take its strip from the client area in full screen.
    if (QWidget* bar = n->top->menuWidget())
        bar->setVisible(!fullScreen);
    if (fullScreen)
        n->top->showFullScreen();
    else
        n->top->showNormal();
}

bool QtPlatform::isFullScreen(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    return n && n->top && n->top->isFullScreen();
}

// The whole primary screen, including the space that panels take up, unlike the available area
// used for a new window's default size.
ClientSize QtPlatform::desktopSize() const
{
    const QSize s = QGuiApplication::primaryScreen()->geometry().size();
    return ClientSize{s.width(), s.height()};
}

void QtPlatform::setForeground(WindowHandle window)
{
    QtNativeWindow* n = impl_->native(topLevelOf(window));
    if (n == nullptr || n->top == nullptr)
        return;
    n->top->raise();
    n->top->activateWindow();
}

// Brings the top-level window forward first. A child surface is a QWindow of its own, so it asks
// for the keyboard with requestActivate instead of a widget's setFocus.
void QtPlatform::setFocus(WindowHandle window)
{
    setForeground(window);
    if (QtNativeWindow* n = impl_->native(window); n && n->top)
        n->top->client()->setFocus();
    else if (n && n->surface)
        n->surface->requestActivate();
}

WindowHandle QtPlatform::activeWindow() const
{
    return impl_->active;
}

void QtPlatform::setCursorHidden(WindowHandle window, bool hidden)
{
    QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return;
    n->cursorHidden = hidden;
    const QCursor cursor(hidden ? Qt::BlankCursor : Qt::ArrowCursor);
    if (n->top) {
        n->top->client()->setCursor(cursor);
        // Child surfaces have cursors of their own, so hiding it over a top-level window must
        // reach each surface inside. The flag is kept only for the window named in the call, and
        // isCursorHidden reports just that.
        for (auto& [handle, child] : impl_->natives) {
            if (child.surface && topLevelOf(handle) == window)
                child.surface->setCursor(cursor);
        }
    } else {
        n->surface->setCursor(cursor);
    }
}

bool QtPlatform::isCursorHidden(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    return n && n->cursorHidden;
}

int QtPlatform::messageBox(WindowHandle owner, const Text& text, const Text& title, uint32_t type)
{
    QWidget* parent = nullptr;
    // A hidden owner is not used as parent; the box then stands on its own.
    if (QtNativeWindow* n = impl_->native(topLevelOf(owner)); n && n->top && n->top->isVisible())
        parent = n->top;
    return runQtMessageBox(parent, text, title, type);
}

// Runs the modal dialog and gives one of three results: the untouched default when the user
// cancels, Chosen with a path, or Failed when the path cannot be handed over.
OpenFileResult QtPlatform::openFileDialog(const OpenFileRequest& request)
{
    QWidget* parent = nullptr;
    if (QtNativeWindow* n = impl_->native(topLevelOf(request.owner)); n && n->top)
        parent = n->top;
    // The initial file names the folder (relative to the current directory) and a pattern.
    const Text& initial = request.initialFile;
    int cut = -1;
    for (int i = 0; i < initial.length(); ++i) {
        if (initial.at(i) == '/' || initial.at(i) == '\\')
            cut = i;
    }
    Text folder(".");
    if (cut > 0)
        folder.assign(initial.c_str(), cut);
    const Text found = resolvePath(folder);
    // If resolvePath finds nothing, the folder is used as it was given.
    const std::filesystem::path start = cp1252ToUtf8((found.isEmpty() ? folder : found).c_str());

    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(QString::fromStdString(std::filesystem::absolute(start).string()));
    // The list shows each description as given ("SX-Karten (*.sxmap)"); the pattern Qt filters
    // with follows it in parentheses and stays hidden. "*.*" means every file, also one
    // without a dot in its name.
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        QString pattern = toQString(f.pattern);
        if (pattern == QStringLiteral("*.*"))
            pattern = QStringLiteral("*");
        filters << toQString(f.description) + QStringLiteral(" (") + pattern + QStringLiteral(")");
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (!request.defaultExtension.isEmpty()) {
        Text extension = request.defaultExtension;
        // Qt takes the suffix without pattern or dot, so "*.sxmap" becomes "sxmap".
        while (extension.first() == '*' || extension.first() == '.')
            extension.removeFirst(1);
        dialog.setDefaultSuffix(toQString(extension));
    }
    OpenFileResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    Text path;
    // The extra 1 is for the closing zero: a buffer of 260 holds a path of at most 259 characters.
    // A path with characters that Windows-1252 lacks fails as well.
    if (!utf8ToCp1252Exact(dialog.selectedFiles().first().toStdString(), path) || path.length() + 1 > request.bufferSize) {
        result.outcome = OpenFileResult::Failed; // a name the program cannot hold
        return result;
    }
    result.outcome = OpenFileResult::Chosen;
    result.path = path;
    return result;
}

// A store without values counts as a key that does not exist.
bool QtPlatform::registryKeyExists() const
{
    return !registryStore().allKeys().isEmpty();
}

// False means that the value is missing or that its text has no exact form in Windows-1252.
bool QtPlatform::registryRead(const char* name, Text& value) const
{
    QSettings store = registryStore();
    const QString key = QString::fromLatin1(name);
    if (!store.contains(key))
        return false;
    return utf8ToCp1252Exact(store.value(key).toString().toStdString(), value);
}

bool QtPlatform::registryWrite(const char* name, const Text& value)
{
    QSettings store = registryStore();
    store.setValue(QString::fromLatin1(name), toQString(value));
    // Writes the change out now, so that the status below tells whether it was stored.
    store.sync();
    return store.status() == QSettings::NoError;
}

// False means there was nothing to delete or the emptied store could not be written.
bool QtPlatform::registryDeleteKey()
{
    QSettings store = registryStore();
    if (store.allKeys().isEmpty())
        return false;
    store.clear();
    store.sync();
    if (store.status() != QSettings::NoError)
        return false;
    // Clearing removes the values, not the file that held them.
    QFile::remove(store.fileName());
    return true;
}

Text QtPlatform::executableFolder() const
{
    Text folder;
    utf8ToCp1252Exact(QCoreApplication::applicationDirPath().toStdString(), folder);
    return folder;
}

// The count is cut to 32 bits and starts again from 0 after about 49.7 days. Times have to be
// compared by unsigned difference: from 4294967290 to 4 are 10 ms.
uint32_t QtPlatform::milliseconds() const
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Counts from the construction of the platform, while milliseconds() counts from the steady
// clock's own zero point, so the two cannot be set against each other.
uint64_t QtPlatform::counter() const
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now() - impl_->start).count());
}

// Ticks per second; it has to match the nanoseconds that counter() returns.
uint64_t QtPlatform::counterFrequency() const
{
    return 1000000000ull;
}

void QtPlatform::exitProcess(int exitCode)
{
    // _Exit runs no destructors or exit handlers and need not write out buffered output, so both
    // streams are flushed first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

// ---- for the 3-D device ----

QWindow* QtPlatform::surfaceWindow(WindowHandle window) const
{
    const QtNativeWindow* n = impl_->native(window);
    return n ? n->surface : nullptr;
}

// Asked once for each child surface, at its creation; a different answer later does not change the
// surfaces that exist.
void QtPlatform::setSurfaceVsync(std::function<bool()> vsync)
{
    impl_->surfaceVsync = std::move(vsync);
}

// ---- for tests ----------------------------------------------------------------------------------

void QtPlatform::runLater(int ms, std::function<void()> task)
{
    // The task runs when events are next handled after the delay, also inside a modal dialog. A
    // test can therefore line up closeMessageBox before it opens a box that blocks.
    QTimer::singleShot(ms, impl_->app.get(), std::move(task));
}

// sendEvent passes through the application's event filter, so the key takes the same way through
// KeyRouter as one from the desktop. Scan code and native key stay 0, which counts as unknown. A
// null text is taken as empty.
void QtPlatform::typeKey(WindowHandle window, int qtKey, uint32_t qtModifiers, const char* utf8Text)
{
    QtNativeWindow* n = impl_->native(topLevelOf(window));
    if (n == nullptr || n->top == nullptr)
        return;
    const auto modifiers = Qt::KeyboardModifiers::fromInt(static_cast<int>(qtModifiers));
    const QString text = QString::fromUtf8(utf8Text ? utf8Text : "");
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(n->top->client(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(n->top->client(), &release);
}

void QtPlatform::dropFiles(WindowHandle window, const std::vector<std::string>& utf8Paths)
{
    QtNativeWindow* n = impl_->native(topLevelOf(window));
    if (n == nullptr || n->top == nullptr)
        return;
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : utf8Paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    const QPointF where(10, 10);
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(n->top, &enter);
    // As in a real drag, the drop follows only an accepted enter; without a local file among the
    // paths it ends here.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(n->top, &drop);
}

void QtPlatform::requestClose(WindowHandle window)
{
    // Goes through closeEvent, so the window stays and the program gets WM_CLOSE.
    if (QtNativeWindow* n = impl_->native(window); n && n->top)
        n->top->close();
}

std::string QtPlatform::closeMessageBox()
{
    auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return std::string();
    // Read before the click, which ends the box. The separator tells a box without title and text,
    // which gives "|", from no box at all, which gives an empty string.
    const std::string seen = (box->windowTitle() + QStringLiteral("|") + box->text()).toStdString();
    if (QPushButton* button = box->defaultButton())
        button->click();
    else
        box->accept();
    return seen;
}

// Sets off the action as a click would. On return WM_COMMAND is only queued, so the program has
// not acted on it yet.
bool QtPlatform::chooseMenuCommand(WindowHandle window, uint32_t id)
{
    QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return false;
    auto it = n->actions.find(id);
    if (it == n->actions.end() || !it->second->isEnabled())
        return false;
    it->second->trigger();
    return true;
}

std::vector<Text> QtPlatform::menuBarTitles(WindowHandle window) const
{
    std::vector<Text> titles;
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr || n->top == nullptr)
        return titles;
    auto* bar = dynamic_cast<QMenuBar*>(n->top->menuWidget());
    if (bar == nullptr)
        return titles;
    for (QAction* a : bar->actions())
        titles.push_back(fromQString(a->text()));
    return titles;
}

std::vector<Text> QtPlatform::menuBarEntries(WindowHandle window, int top) const
{
    std::vector<Text> entries;
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr || n->top == nullptr)
        return entries;
    auto* bar = dynamic_cast<QMenuBar*>(n->top->menuWidget());
    if (bar == nullptr || top < 0 || top >= bar->actions().size())
        return entries;
    QMenu* menu = bar->actions().at(top)->menu();
    if (menu == nullptr)
        return entries;
    // A separator gives an empty text, so that positions in the list match those in the menu.
    for (QAction* a : menu->actions())
        entries.push_back(a->isSeparator() ? Text() : fromQString(a->text()));
    return entries;
}

bool QtPlatform::menuEntryEnabled(WindowHandle window, uint32_t id) const
{
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return false;
    auto it = n->actions.find(id);
    return it != n->actions.end() && it->second->isEnabled();
}

bool QtPlatform::menuEntryChecked(WindowHandle window, uint32_t id) const
{
    const QtNativeWindow* n = impl_->native(window);
    if (n == nullptr)
        return false;
    auto it = n->actions.find(id);
    return it != n->actions.end() && it->second->isCheckable() && it->second->isChecked();
}

namespace {

// The object a window's mouse events go to: a child window's surface, a top-level window's
// client area.
QObject* mouseTarget(const QtNativeWindow* n)
{
    if (n == nullptr)
        return nullptr;
    if (n->surface != nullptr)
        return n->surface;
    return n->top ? n->top->client() : nullptr;
}

// Needs an entry with a surface or a top-level window; callers make sure through mouseTarget
// first.
QPointF globalOf(const QtNativeWindow* n, const QPointF& local)
{
    if (n->surface != nullptr)
        return n->surface->mapToGlobal(local);
    return n->top->client()->mapToGlobal(local);
}

// The reverse of mouseButtonIndex for its first three numbers. Any other number gives NoButton,
// and pressMouse then sends nothing.
Qt::MouseButton qtButton(int button)
{
    switch (button) {
    case 0: return Qt::LeftButton;
    case 1: return Qt::RightButton;
    case 2: return Qt::MiddleButton;
    default: return Qt::NoButton;
    }
}

} // namespace

void QtPlatform::moveMouse(WindowHandle window, int x, int y)
{
    const QtNativeWindow* n = impl_->native(window);
    QObject* target = mouseTarget(n);
    if (target == nullptr)
        return;
    const QPointF local(x, y);
    // Sent straight to the target, so it takes the same way to sink and message queue as a move
    // from the desktop.
    QMouseEvent move(QEvent::MouseMove, local, local, globalOf(n, local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

void QtPlatform::pressMouse(WindowHandle window, int button, bool down, int x, int y)
{
    const QtNativeWindow* n = impl_->native(window);
    QObject* target = mouseTarget(n);
    const Qt::MouseButton b = qtButton(button);
    if (target == nullptr || b == Qt::NoButton)
        return;
    const QPointF local(x, y);
    // The set of held buttons is that after the event: the button itself on a press, none on a
    // release. The posted message then has MK_LBUTTON for a left press and no flags for its
    // release.
    QMouseEvent press(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, local, globalOf(n, local),
                      b, down ? Qt::MouseButtons(b) : Qt::MouseButtons(Qt::NoButton), Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

void QtPlatform::turnWheel(WindowHandle window, int delta, int x, int y)
{
    const QtNativeWindow* n = impl_->native(window);
    QObject* target = mouseTarget(n);
    if (target == nullptr)
        return;
    const QPointF local(x, y);
    // The delta goes in as the vertical angle, so 120 reaches the sink as wheelTurned(120). A
    // delta of 0 is dropped in feedMouse.
    QWheelEvent wheel(local, globalOf(n, local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}
