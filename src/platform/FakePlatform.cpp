/*
 * Keeps one state entry per window handle and turns placement changes and simulated mouse input
 * into posted messages, which the program takes from the queue as it would on a desktop.
 * nativeCreate adds the entry and nativeDestroy drops it; queries about a handle without an entry
 * answer with false or empty values. activate and deactivateAll change active_ together with the
 * WM_ACTIVATE messages and the foreground notice. When the program runs out of work, waitForEvents
 * and pollEvents run one queued action each, so a test's script advances at the program's own
 * pace.
 */
#include "platform/FakePlatform.h"

#include "foundation/Encoding.h"
#include "platform/MouseSink.h"

#include <cstdio>
#include <cstdlib>

FakePlatform::FakePlatform()
{
    setPlatform(this);
}

FakePlatform::~FakePlatform()
{
    // A platform installed after this one must stay in place, so only the object that is still
    // installed clears the pointer.
    if (installedPlatform() == this)
        setPlatform(nullptr);
}

const FakeWindowState* FakePlatform::windowState(WindowHandle window) const
{
    auto it = states_.find(window);
    return it == states_.end() ? nullptr : &it->second;
}

std::vector<WindowHandle> FakePlatform::topLevelWindows() const
{
    std::vector<WindowHandle> result;
    for (WindowHandle h : windows()) {
        if (parentWindow(h) == 0)
            result.push_back(h);
    }
    return result;
}

bool FakePlatform::nativeCreate(WindowRecord& window, int x, int y, int width, int height)
{
    if (failWindowCreation)
        return false;
    FakeWindowState s;
    // The default in x decides y as well, and the one in width decides height: CW_USEDEFAULT for
    // both gives the rectangle 40, 40, 840, 640, whatever y and height were.
    if (x == CW_USEDEFAULT)
        x = y = 40;
    if (width == CW_USEDEFAULT) {
        width = 800;
        height = 600;
    }
    s.rect = WindowRect{x, y, x + width, y + height};
    s.normalRect = s.rect;
    states_[window.handle] = s;
    return true;
}

void FakePlatform::nativeDestroy(WindowRecord& window)
{
    states_.erase(window.handle);
    if (focus_ == window.handle)
        focus_ = 0;
    if (active_ != window.handle)
        return;
    // As a desktop does, the next visible top-level window becomes the active one.
    active_ = 0;
    // active_ is already 0, so activate posts no WA_INACTIVE to the window being destroyed. Only
    // one successor is taken, the earliest created that is visible.
    for (WindowHandle h : topLevelWindows()) {
        if (h != window.handle && isVisible(h)) {
            activate(h);
            break;
        }
    }
}

void FakePlatform::mouseMove(WindowHandle window, int x, int y)
{
    if (!windowExists(window))
        return;
    // Posted before the loop below changes x and y, because the message carries client coordinates
    // and the sink gets screen ones.
    postMessage(window, WM_MOUSEMOVE, 0, makeLParam(x, y));
    if (MouseSink* sink = mouseSink(window)) {
        // A child window's rectangle is in its parent's client area, which for the fake begins
        // at the parent's corner.
        for (WindowHandle w = window; w != 0; w = parentWindow(w)) {
            // Adding each corner up to the top-level window gives the screen position: point 5, 5
            // in a child at 10, 20 of a window at 40, 40 becomes 55, 65.
            const WindowRect r = windowRect(w);
            x += r.left;
            y += r.top;
        }
        sink->cursorMoved(x, y);
    }
}

void FakePlatform::mouseButton(WindowHandle window, int button, bool down, int x, int y)
{
    if (!windowExists(window))
        return;
    // The move comes first so that the window and the sink know the position before the button
    // changes. It works on its own copies of x and y, which stay client coordinates here.
    mouseMove(window, x, y);
    if (button == 0)
        postMessage(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, makeLParam(x, y));
    else if (button == 1)
        postMessage(window, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? MK_RBUTTON : 0, makeLParam(x, y));
    if (MouseSink* sink = mouseSink(window))
        sink->buttonChanged(button, down);
}

void FakePlatform::mouseWheel(WindowHandle window, int delta)
{
    if (MouseSink* sink = mouseSink(window))
        sink->wheelTurned(delta);
}

bool FakePlatform::waitForEvents()
{
    ++waits;
    if (idleActions.empty()) {
        starved = true;
        return false;
    }
    // Taken off the queue before it runs, so an action may append further actions and is not run
    // twice if it leads back into the event loop.
    auto action = std::move(idleActions.front());
    idleActions.pop_front();
    action();
    return true;
}

void FakePlatform::pollEvents()
{
    // Only looks at an empty queue count, and an action waits until the messages of the previous
    // one have been taken.
    if (!nothingQueued())
        return;
    ++idleLooks;
    if (!idleActions.empty()) {
        auto action = std::move(idleActions.front());
        idleActions.pop_front();
        action();
    } else if (idleLooks > maxIdleLooks) {
        // idleLooks also counts the looks that ran an action, and nothing here resets it. With a
        // limit of 1000, the first look past it that finds no action left ends the loop.
        starved = true;
        postQuitMessage(0);
    }
}

void FakePlatform::postSize(WindowHandle window, uintptr_t kind)
{
    const FakeWindowState* s = windowState(window);
    if (s == nullptr)
        return;
    // The size is read from the stored rectangle, so callers must update that before they call
    // this.
    if (kind == SIZE_MINIMIZED)
        postMessage(window, WM_SIZE, kind, 0);
    else
        postMessage(window, WM_SIZE, kind, makeLParam(s->rect.width(), s->rect.height()));
}

void FakePlatform::activate(WindowHandle topLevel)
{
    // Activating the active window again posts nothing, so repeated setFocus or showWindow calls
    // cause no extra messages.
    if (topLevel == 0 || topLevel == active_)
        return;
    // The old window is told first, so the program never sees two active windows while it works
    // through the queue.
    if (active_ != 0) {
        postMessage(active_, WM_ACTIVATE, WA_INACTIVE, 0);
        mouseForeground(active_, false);
    }
    active_ = topLevel;
    postMessage(active_, WM_ACTIVATE, WA_ACTIVE, 0);
    mouseForeground(active_, true);
}

void FakePlatform::deactivateAll()
{
    if (active_ != 0) {
        postMessage(active_, WM_ACTIVATE, WA_INACTIVE, 0);
        mouseForeground(active_, false);
    }
    active_ = 0;
}

void FakePlatform::showWindow(WindowHandle window, int command)
{
    auto it = states_.find(window);
    if (it == states_.end())
        return;
    FakeWindowState& s = it->second;
    const bool topLevel = parentWindow(window) == 0;
    if (command == SW_HIDE) {
        s.visible = false;
        // Hiding leaves no window active, whereas destroying the active window passes activation
        // on.
        if (active_ == window)
            deactivateAll();
        return;
    }
    // Read before shownOnce is set below. The first show reports the size even when nothing
    // changed it; a later plain show posts no WM_SIZE.
    const bool firstShow = !s.shownOnce;
    s.visible = true;
    s.shownOnce = true;
    if (command == SW_SHOWMAXIMIZED && !s.maximized) {
        // Saved before the desktop rectangle replaces it, since SW_RESTORE returns to this
        // placement.
        s.normalRect = s.rect;
        s.rect = WindowRect{0, 0, desktop.width, desktop.height};
        s.maximized = true;
        postSize(window, SIZE_MAXIMIZED);
    } else if (command == SW_RESTORE && s.maximized) {
        s.rect = s.normalRect;
        s.maximized = false;
        postSize(window, SIZE_RESTORED);
    } else if (firstShow) {
        postSize(window, s.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
    }
    // Comes last, so WM_SIZE is queued ahead of WM_ACTIVATE. Showing a child window leaves
    // activation alone.
    if (topLevel)
        activate(window);
}

bool FakePlatform::isVisible(WindowHandle window) const
{
    const FakeWindowState* s = windowState(window);
    return s && s->visible;
}

bool FakePlatform::isMaximized(WindowHandle window) const
{
    const FakeWindowState* s = windowState(window);
    return s && s->maximized;
}

void FakePlatform::moveWindow(WindowHandle window, int x, int y, int width, int height)
{
    auto it = states_.find(window);
    if (it == states_.end())
        return;
    FakeWindowState& s = it->second;
    // Compared before the rectangle is replaced. A pure move, such as 800 by 600 to a new corner,
    // posts no WM_SIZE.
    const bool resized = s.rect.width() != width || s.rect.height() != height;
    s.rect = WindowRect{x, y, x + width, y + height};
    s.maximized = false;
    if (resized)
        postSize(window, SIZE_RESTORED);
}

void FakePlatform::setTopmost(WindowHandle window, bool topmost)
{
    auto it = states_.find(window);
    if (it != states_.end())
        it->second.topmost = topmost;
}

WindowRect FakePlatform::windowRect(WindowHandle window) const
{
    const FakeWindowState* s = windowState(window);
    return s ? s->rect : WindowRect{};
}

ClientSize FakePlatform::clientSize(WindowHandle window) const
{
    const FakeWindowState* s = windowState(window);
    return s ? ClientSize{s->rect.width(), s->rect.height()} : ClientSize{};
}

void FakePlatform::setFullScreen(WindowHandle window, bool fullScreen)
{
    auto it = states_.find(window);
    // A repeated request must stop here: entering full screen twice would save the desktop
    // rectangle as the one to come back to.
    if (it == states_.end() || it->second.fullScreen == fullScreen)
        return;
    FakeWindowState& s = it->second;
    if (fullScreen) {
        s.normalRect = s.rect;
        s.rect = WindowRect{0, 0, desktop.width, desktop.height};
    } else {
        s.rect = s.normalRect;
    }
    s.fullScreen = fullScreen;
    postSize(window, SIZE_RESTORED);
}

bool FakePlatform::isFullScreen(WindowHandle window) const
{
    const FakeWindowState* s = windowState(window);
    return s && s->fullScreen;
}

void FakePlatform::setForeground(WindowHandle window)
{
    activate(topLevelOf(window));
}

void FakePlatform::setFocus(WindowHandle window)
{
    if (!windowExists(window))
        return;
    // The focus stays with the given window, which may be a child, while activation goes to its
    // top-level window.
    focus_ = window;
    activate(topLevelOf(window));
}

void FakePlatform::setCursorHidden(WindowHandle window, bool hidden)
{
    auto it = states_.find(window);
    if (it != states_.end())
        it->second.cursorHidden = hidden;
}

bool FakePlatform::isCursorHidden(WindowHandle window) const
{
    const FakeWindowState* s = windowState(window);
    return s && s->cursorHidden;
}

uintptr_t FakePlatform::dropFiles(WindowHandle window, std::vector<Text> files)
{
    const WindowRecord* w = record(window);
    // Refused before a drop is made, so the caller has no handle to release.
    if (w == nullptr || !w->acceptsFiles)
        return 0;
    uintptr_t drop = addDrop(std::move(files));
    postMessage(window, WM_DROPFILES, drop, 0);
    return drop;
}

int FakePlatform::messageBox(WindowHandle owner, const Text& text, const Text& title, uint32_t type)
{
    RecordedMessageBox box;
    box.owner = owner;
    box.title = title;
    box.text = text;
    box.type = type;
    box.answer = IDOK;
    // The mask removes the icon bits: MB_OKCANCEL with MB_ICONWARNING is 0x31, and 0x31 & 0x0F is
    // 0x01. A box with only OK leaves the scripted answers for later boxes.
    if ((type & MB_BUTTONMASK) == MB_OKCANCEL && !messageBoxAnswers.empty()) {
        box.answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
    }
    if (echoMessageBoxes) {
        std::fprintf(stderr, "[message box] %s | %s\n", cp1252ToUtf8(title.c_str()).c_str(), cp1252ToUtf8(text.c_str()).c_str());
        std::fflush(stderr);
    }
    messageBoxes.push_back(box);
    // The callback gets the local copy, not the element in messageBoxes, so it may open another
    // box even if the vector then reallocates.
    if (onMessageBox)
        onMessageBox(box);
    return box.answer;
}

OpenFileResult FakePlatform::openFileDialog(const OpenFileRequest& request)
{
    fileDialogs.push_back(request);
    if (fileDialogResults.empty())
        return OpenFileResult{};
    OpenFileResult result = fileDialogResults.front();
    fileDialogResults.pop_front();
    return result;
}

bool FakePlatform::registryRead(const char* name, Text& value) const
{
    // Values a test puts in registryValues stay invisible until registryKeyPresent is set. On
    // failure `value` is left unchanged.
    if (!registryKeyPresent)
        return false;
    auto it = registryValues.find(name);
    if (it == registryValues.end())
        return false;
    value = it->second;
    return true;
}

bool FakePlatform::registryWrite(const char* name, const Text& value)
{
    if (failRegistryWrites)
        return false;
    registryKeyPresent = true;
    registryValues[name] = value;
    return true;
}

bool FakePlatform::registryDeleteKey()
{
    if (failRegistryDelete || !registryKeyPresent)
        return false;
    registryValues.clear();
    registryKeyPresent = false;
    return true;
}

void FakePlatform::exitProcess(int exitCode)
{
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output is
    // written out first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
