/*
 * Keeps the windows, messages, menus, dropped files, key states and mouse sinks of the platform in
 * plain tables and calls native hooks where the desktop must follow. Everything is reached by
 * number: a handle is looked up in its table on each call, and an unknown one gives an empty or
 * failing result instead of a crash. Messages go two ways, straight into a window's procedure when
 * sent, or through a queue when posted, to be taken out and dispatched by the caller's loop.
 * Destroying a window runs its procedure, so the tables can change in the middle of that call.
 * File names cross between code page 1252 and UTF-8 at the edge.
 */
#include "platform/PlatformCore.h"

#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"
#include "platform/Cp1252.h"
#include "platform/MenuTemplate.h"
#include "platform/MouseSink.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// Set through setPlatform and not owned here: nothing in these functions deletes it, so whoever
// installs a platform must keep it alive while it is in use.
Platform* thePlatform = nullptr;

// A path as the disk has it: found without regard to letter case when it exists, else as written.
std::filesystem::path onDisk(const Text& path)
{
    const Text found = resolvePath(path);
    const Text& chosen = found.isEmpty() ? path : found;
    // Text holds code page 1252 bytes while the file system is given UTF-8, so a name with an
    // umlaut would miss its file without this conversion.
    return cp1252ToUtf8(std::string_view(chosen.c_str(), static_cast<size_t>(chosen.length())));
}

} // namespace

Platform::~Platform() = default;

// Needs a platform to have been installed, since the pointer is dereferenced unchecked. Code that
// may run before setPlatform or after a reset to null asks installedPlatform instead.
Platform& platform()
{
    return *thePlatform;
}

Platform* installedPlatform() { return thePlatform; }

void setPlatform(Platform* p)
{
    thePlatform = p;
}

PlatformCore::PlatformCore() = default;
PlatformCore::~PlatformCore() = default;

// ---- window classes and windows -------------------------------------------------------------

bool PlatformCore::registerWindowClass(const char* className, WindowProcedureFn procedure)
{
    // A name that is already registered is refused, not replaced; it has to be unregistered before
    // it can get another procedure. Refusing the empty name also lets createWindow treat a null
    // class name as an unknown class.
    if (className == nullptr || *className == '\0' || procedure == nullptr || classes_.count(className))
        return false;
    classes_[className] = procedure;
    return true;
}

void PlatformCore::unregisterWindowClass(const char* className)
{
    // Windows already made from the class go on working, because createWindow copied the procedure
    // into their records.
    classes_.erase(className);
}

// Returns 0 when the class is unknown, the parent is given but does not exist, or the native side
// cannot be made. Parent 0 makes a top-level window.
WindowHandle PlatformCore::createWindow(const char* className, const Text& title, uint32_t style,
                                        WindowHandle parent, int x, int y, int width, int height)
{
    auto cls = classes_.find(className ? className : "");
    if (cls == classes_.end())
        return 0;
    if (parent != 0 && !windowExists(parent))
        return 0;
    WindowRecord w;
    // Handles start at 1 and are not given out again, even when creation fails below. So 0 can
    // stand for no window, and a message still queued for a dead window cannot reach a newer one.
    w.handle = nextWindow_++;
    w.className = cls->first;
    w.procedure = cls->second;
    w.parent = parent;
    w.style = style;
    w.title = title;
    // The record enters the table before the native side is made, so that lookups by handle
    // already work while nativeCreate runs. The hook gets the stored record, not the local copy,
    // and what it changes there is kept. References into a std::map stay valid when other windows
    // are added meanwhile.
    auto& stored = windows_[w.handle];
    stored = w;
    if (!nativeCreate(stored, x, y, width, height)) {
        windows_.erase(w.handle);
        return 0;
    }
    // Only a window that was made completely is listed; until then windows() does not show it,
    // though windowExists already finds it.
    creationOrder_.push_back(w.handle);
    return w.handle;
}

// Takes down a window with all its descendants, depth first. The order is WM_DESTROY to the
// window, then its children in creation order, then its native side, and its record last.
void PlatformCore::destroyWindow(WindowHandle window)
{
    WindowRecord* w = record(window);
    if (w == nullptr || w->destroying)
        return;
    // Set before any handler runs: a procedure that calls destroyWindow again for the same window
    // while handling WM_DESTROY returns at the check above instead of recursing without end.
    w->destroying = true;
    // The window hears of its end first, then its children (which it may already have destroyed).
    sendMessage(window, WM_DESTROY, 0, 0);
    // The children are gathered before the first one is destroyed, because each destruction erases
    // from creationOrder_ and would break a loop running over it. Only direct children are listed;
    // the recursion reaches the deeper ones. A child that another child's handler destroyed in the
    // meantime is simply not found.
    std::vector<WindowHandle> children;
    for (WindowHandle h : creationOrder_) {
        if (const WindowRecord* c = record(h); c && c->parent == window)
            children.push_back(h);
    }
    for (WindowHandle child : children)
        destroyWindow(child);
    // Foreign code has run since the first lookup, so the record is fetched anew before it is used
    // again.
    w = record(window);
    if (w == nullptr)
        return;
    // The hook runs while the record is still complete, menu included. The window's menu and its
    // drop-down menus go with it, so their handles are dead afterwards.
    nativeDestroy(*w);
    mouseSinks_.erase(window);
    if (w->menu != 0)
        destroyMenuTree(w->menu);
    windows_.erase(window);
    creationOrder_.erase(std::remove(creationOrder_.begin(), creationOrder_.end(), window), creationOrder_.end());
}

bool PlatformCore::windowExists(WindowHandle window) const
{
    return record(window) != nullptr;
}

WindowHandle PlatformCore::parentWindow(WindowHandle window) const
{
    const WindowRecord* w = record(window);
    return w ? w->parent : 0;
}

void PlatformCore::setUserData(WindowHandle window, void* data)
{
    if (WindowRecord* w = record(window))
        w->userData = data;
}

void* PlatformCore::userData(WindowHandle window) const
{
    const WindowRecord* w = record(window);
    return w ? w->userData : nullptr;
}

// Where window procedures pass what they do not handle. WM_CLOSE destroys the window, so a
// procedure that wants to keep it open must handle that message itself; everything else is
// answered with 0.
intptr_t PlatformCore::defaultProcedure(WindowHandle window, uint32_t message, uintptr_t, intptr_t)
{
    if (message == WM_CLOSE)
        destroyWindow(window);
    return 0;
}

std::vector<WindowHandle> PlatformCore::windows() const
{
    return creationOrder_;
}

// Climbs the parent links until a window has none. If a parent is no longer in the table, the last
// window found counts as the top; an unknown handle gives 0.
WindowHandle PlatformCore::topLevelOf(WindowHandle window) const
{
    const WindowRecord* w = record(window);
    while (w != nullptr && w->parent != 0) {
        const WindowRecord* up = record(w->parent);
        if (up == nullptr)
            break;
        w = up;
    }
    return w ? w->handle : 0;
}

// The pointer stays valid until that window is erased, whatever happens to others. Do not keep it
// across a call that can run a window procedure.
PlatformCore::WindowRecord* PlatformCore::record(WindowHandle window)
{
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const PlatformCore::WindowRecord* PlatformCore::record(WindowHandle window) const
{
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

// ---- messages --------------------------------------------------------------------------------

intptr_t PlatformCore::sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const WindowRecord* w = record(window);
    if (w == nullptr || w->procedure == nullptr)
        return 0;
    // The procedure runs at once, ahead of anything in the queue. It may destroy its own window,
    // which is why the record is not touched after the call.
    return w->procedure(window, message, wParam, lParam);
}

// The handle is not checked here. If the window is gone by the time the message is dispatched,
// sendMessage finds no record and the message has no effect.
void PlatformCore::postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    queue_.push_back(Message{window, message, wParam, lParam});
}

void PlatformCore::postQuitMessage(int exitCode)
{
    // The quit is a flag, not a queue entry, so messages posted later still come before it. A
    // second call before it is taken only replaces the exit code.
    quitPosted_ = true;
    quitCode_ = exitCode;
}

// Gives out queued messages first, in posting order, and WM_QUIT only once the queue is empty.
// With two messages waiting and a quit posted, the third call yields WM_QUIT with the exit code in
// wParam, and the fourth returns false.
bool PlatformCore::takeQueued(Message& message)
{
    if (!queue_.empty()) {
        message = queue_.front();
        queue_.pop_front();
        return true;
    }
    if (quitPosted_) {
        quitPosted_ = false;
        message = Message{0, WM_QUIT, static_cast<uintptr_t>(quitCode_), 0};
        return true;
    }
    return false;
}

bool PlatformCore::nothingQueued() const
{
    return queue_.empty() && !quitPosted_;
}

// Never waits. WM_QUIT is handed out here with a result of true like any other message, so the
// caller has to look for it, unlike with getMessage.
bool PlatformCore::peekMessage(Message& message)
{
    pollEvents();
    return takeQueued(message);
}

bool PlatformCore::getMessage(Message& message)
{
    // The queue is tried before each wait, so messages already there are not held up by an idle
    // desktop. A wait may bring in events that queue nothing, hence the loop.
    while (!takeQueued(message)) {
        if (!waitForEvents()) {
            // Nothing can ever arrive; ending is better than waiting for ever.
            message = Message{0, WM_QUIT, 0, 0};
            break;
        }
    }
    // False for WM_QUIT, which ends the usual message loop; the exit code is then in
    // message.wParam.
    return message.message != WM_QUIT;
}

intptr_t PlatformCore::dispatchMessage(const Message& message)
{
    if (message.window == 0)
        return 0;
    return sendMessage(message.window, message.message, message.wParam, message.lParam);
}

// ---- text, drops, keys --------------------------------------------------------------------------

void PlatformCore::setWindowText(WindowHandle window, const Text& text)
{
    if (WindowRecord* w = record(window)) {
        w->title = text;
        nativeSetText(*w);
    }
}

Text PlatformCore::windowText(WindowHandle window) const
{
    const WindowRecord* w = record(window);
    return w ? w->title : Text();
}

void PlatformCore::acceptFiles(WindowHandle window, bool accept)
{
    if (WindowRecord* w = record(window)) {
        w->acceptsFiles = accept;
        nativeAcceptFiles(*w);
    }
}

uintptr_t PlatformCore::addDrop(std::vector<Text> files)
{
    // Numbers start at 1, so 0 names no drop. The list stays in memory until releaseDrop is called
    // with the number.
    uintptr_t drop = nextDrop_++;
    drops_[drop] = std::move(files);
    return drop;
}

int PlatformCore::droppedFileCount(uintptr_t drop) const
{
    auto it = drops_.find(drop);
    return it == drops_.end() ? 0 : static_cast<int>(it->second.size());
}

Text PlatformCore::droppedFile(uintptr_t drop, int index) const
{
    auto it = drops_.find(drop);
    if (it == drops_.end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return Text();
    return it->second[static_cast<size_t>(index)];
}

void PlatformCore::releaseDrop(uintptr_t drop)
{
    drops_.erase(drop);
}

bool PlatformCore::isKeyDown(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < 256 && keys_[virtualKey];
}

void PlatformCore::setKeyState(int virtualKey, bool down)
{
    // Code 0 is what a key without a virtual key has, so it is not recorded, and isKeyDown(0)
    // stays false.
    if (virtualKey > 0 && virtualKey < 256)
        keys_[virtualKey] = down;
}

void PlatformCore::clearKeyStates()
{
    std::fill(std::begin(keys_), std::end(keys_), false);
}

void PlatformCore::setMouseSink(WindowHandle window, MouseSink* sink)
{
    // Sinks are filed under the top-level window, so setting one through a child serves the whole
    // window and replaces the sink set before. The table does not own the sink: it must be taken
    // out with null, or its window destroyed, before it is deleted.
    const WindowHandle top = topLevelOf(window);
    if (top == 0)
        return;
    if (sink == nullptr) {
        mouseSinks_.erase(top);
        return;
    }
    mouseSinks_[top] = sink;
    // A new sink learns the present state at once; otherwise it would know nothing until the next
    // change of foreground.
    sink->setForeground(activeWindow() == top);
}

MouseSink* PlatformCore::mouseSink(WindowHandle window) const
{
    auto it = mouseSinks_.find(topLevelOf(window));
    return it == mouseSinks_.end() ? nullptr : it->second;
}

void PlatformCore::mouseForeground(WindowHandle topLevel, bool foreground)
{
    if (MouseSink* sink = mouseSink(topLevel))
        sink->setForeground(foreground);
}

// ---- menus ---------------------------------------------------------------------------------------

MenuHandle PlatformCore::loadMenu(const MenuTemplateItem* item)
{
    if (item == nullptr)
        return 0;
    MenuHandle bar = nextMenu_++;
    menus_[bar];
    // The menus still being filled, innermost last: new entries go to open.back().
    std::vector<MenuHandle> open{bar};
    for (; !open.empty(); ++item) {
        auto& entries = menus_[open.back()];
        switch (item->kind) {
        case MenuTemplateItem::Popup: {
            MenuHandle sub = nextMenu_++;
            menus_[sub];
            MenuEntry e;
            e.text = item->text;
            e.state = item->state;
            e.submenu = sub;
            // The popup's entry must go into the enclosing menu before sub is put on the stack,
            // because afterwards open.back() is the new menu itself.
            menus_[open.back()].push_back(e);
            open.push_back(sub);
            break;
        }
        case MenuTemplateItem::Item: {
            MenuEntry e;
            e.text = item->text;
            e.id = item->id;
            e.state = item->state;
            entries.push_back(e);
            break;
        }
        case MenuTemplateItem::Separator: {
            MenuEntry e;
            e.id = item->id;
            e.separator = true;
            entries.push_back(e);
            break;
        }
        case MenuTemplateItem::End:
            open.pop_back();
            break;
        }
    }
    return bar;
}

void PlatformCore::destroyMenuTree(MenuHandle menu)
{
    auto it = menus_.find(menu);
    if (it == menus_.end())
        return;
    // The handles of the drop-down menus are copied out because erasing the menu frees its
    // entries. As the menu goes before its children, a handle met twice is not found the second
    // time.
    std::vector<MenuHandle> subs;
    for (const MenuEntry& e : it->second) {
        if (e.submenu)
            subs.push_back(e.submenu);
    }
    menus_.erase(it);
    for (MenuHandle s : subs)
        destroyMenuTree(s);
}

void PlatformCore::destroyMenu(MenuHandle menu)
{
    // Windows showing this menu as their bar let go of it first, so that nativeMenuBar sees menu 0
    // and not a dead handle. The hook is called inside a walk over windows_, so it must not
    // destroy the window it is given.
    for (auto& [handle, w] : windows_) {
        if (w.menu == menu) {
            w.menu = 0;
            nativeMenuBar(w);
        }
    }
    destroyMenuTree(menu);
}

const std::vector<PlatformCore::MenuEntry>* PlatformCore::menuEntries(MenuHandle menu) const
{
    auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : &it->second;
}

int PlatformCore::menuItemCount(MenuHandle menu) const
{
    const auto* entries = menuEntries(menu);
    // An unknown menu gives -1, which keeps it apart from an existing menu without entries, which
    // gives 0.
    return entries ? static_cast<int>(entries->size()) : -1;
}

bool PlatformCore::menuItemAt(MenuHandle menu, int position, MenuItemInfo& info) const
{
    const auto* entries = menuEntries(menu);
    // On failure info is left as the caller passed it.
    if (entries == nullptr || position < 0 || position >= static_cast<int>(entries->size()))
        return false;
    const MenuEntry& e = (*entries)[static_cast<size_t>(position)];
    info.text = e.text;
    info.id = e.id;
    info.state = e.state;
    info.submenu = e.submenu;
    info.separator = e.separator;
    return true;
}

// Commands are found in menu order, drop-down menus searched where they stand.
PlatformCore::MenuEntry* PlatformCore::findEntry(MenuHandle menu, uint32_t id, MenuHandle* owner)
{
    auto it = menus_.find(menu);
    if (it == menus_.end())
        return nullptr;
    for (MenuEntry& e : it->second) {
        // An entry that opens a drop-down menu is never matched by its own id, only searched. When
        // an id occurs twice, the first in this depth-first order wins.
        if (e.submenu != 0) {
            if (MenuEntry* found = findEntry(e.submenu, id, owner))
                return found;
        } else if (e.id == id) {
            // The owner is the menu that directly holds the entry, which can lie several levels
            // below the one the search began with. The returned pointer is good only until that
            // menu gains or loses entries.
            if (owner)
                *owner = menu;
            return &e;
        }
    }
    return nullptr;
}

const PlatformCore::MenuEntry* PlatformCore::findEntry(MenuHandle menu, uint32_t id) const
{
    // Shares the search above, which only reads the tables, so casting away const changes nothing.
    return const_cast<PlatformCore*>(this)->findEntry(menu, id, nullptr);
}

bool PlatformCore::setMenuItemState(MenuHandle menu, uint32_t id, uint32_t state)
{
    MenuHandle owner = 0;
    MenuEntry* e = findEntry(menu, id, &owner);
    if (e == nullptr)
        return false;
    // The whole state is replaced, not merged: to change one flag, read it with menuItemState
    // first and pass the others back. The hook is told the owner, as the item may sit in a
    // drop-down menu.
    e->state = state;
    nativeMenuChanged(owner, id, false);
    return true;
}

bool PlatformCore::menuItemState(MenuHandle menu, uint32_t id, uint32_t& state) const
{
    const MenuEntry* e = findEntry(menu, id);
    if (e == nullptr)
        return false;
    state = e->state;
    return true;
}

// Adds to exactly the menu named, without looking into its drop-down menus, and at its end. The
// new item starts with state 0, and an id already in use is not refused.
bool PlatformCore::appendMenuItem(MenuHandle menu, uint32_t id, const Text& text)
{
    auto it = menus_.find(menu);
    if (it == menus_.end())
        return false;
    MenuEntry e;
    e.text = text;
    e.id = id;
    it->second.push_back(e);
    nativeMenuChanged(menu, id, true);
    return true;
}

bool PlatformCore::appendMenuSeparator(MenuHandle menu, uint32_t id)
{
    auto it = menus_.find(menu);
    if (it == menus_.end())
        return false;
    MenuEntry e;
    e.id = id;
    e.separator = true;
    it->second.push_back(e);
    nativeMenuChanged(menu, id, true);
    return true;
}

bool PlatformCore::deleteMenuItem(MenuHandle menu, uint32_t id)
{
    MenuHandle owner = 0;
    MenuEntry* e = findEntry(menu, id, &owner);
    if (e == nullptr) {
        // Separators carry ids too and can be deleted by them.
        auto it = menus_.find(menu);
        if (it == menus_.end())
            return false;
        for (MenuEntry& m : it->second) {
            if (m.submenu != 0 && deleteMenuItem(m.submenu, id))
                return true;
        }
        auto sep = std::find_if(it->second.begin(), it->second.end(),
                                [id](const MenuEntry& m) { return m.separator && m.id == id; });
        if (sep == it->second.end())
            return false;
        it->second.erase(sep);
        nativeMenuChanged(menu, id, true);
        return true;
    }
    auto& entries = menus_[owner];
    // The entry's distance from the start of the array is its index: a pointer two entries past
    // data() erases the third.
    entries.erase(entries.begin() + (e - entries.data()));
    nativeMenuChanged(owner, id, true);
    return true;
}

void PlatformCore::setWindowMenu(WindowHandle window, MenuHandle menu)
{
    if (WindowRecord* w = record(window)) {
        // The menu that was set before is only detached, not destroyed; its handle stays valid
        // until destroyMenu.
        w->menu = menu;
        nativeMenuBar(*w);
    }
}

MenuHandle PlatformCore::windowMenu(WindowHandle window) const
{
    const WindowRecord* w = record(window);
    return w ? w->menu : 0;
}

void PlatformCore::drawMenuBar(WindowHandle window)
{
    if (WindowRecord* w = record(window))
        nativeMenuBar(*w);
}

bool PlatformCore::menuBelongsTo(MenuHandle menu, const WindowRecord& window) const
{
    if (window.menu == 0)
        return false;
    if (menu == window.menu)
        return true;
    // Walks the drop-down menus with a list of menus still to visit instead of recursion. Menus
    // that no longer exist are passed over.
    std::vector<MenuHandle> pending{window.menu};
    while (!pending.empty()) {
        MenuHandle m = pending.back();
        pending.pop_back();
        const auto* entries = menuEntries(m);
        if (entries == nullptr)
            continue;
        for (const MenuEntry& e : *entries) {
            if (e.submenu == menu)
                return true;
            if (e.submenu)
                pending.push_back(e.submenu);
        }
    }
    return false;
}

// ---- files ---------------------------------------------------------------------------------------

Text PlatformCore::currentDirectory() const
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::current_path(ec);
    Text result;
    // Empty text stands for failure, also when the path has characters that code page 1252 cannot
    // express exactly.
    if (ec || !utf8ToCp1252Exact(p.string(), result))
        return Text();
    return result;
}

bool PlatformCore::setCurrentDirectory(const Text& path)
{
    if (path.isEmpty())
        return false;
    std::error_code ec;
    // This changes the directory of the whole process, so relative paths used elsewhere resolve
    // differently afterwards.
    std::filesystem::current_path(onDisk(path), ec);
    return !ec;
}

// Names come without their folder and in whatever order the file system gives them, so a caller
// needing an order must sort. A folder that cannot be opened gives an empty list, and an error on
// the way ends the list early.
std::vector<Text> PlatformCore::listFiles(const Text& folder, const char* extension) const
{
    std::vector<Text> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(onDisk(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that one entry whose type cannot be read is skipped without ending
        // the whole walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        Text name;
        if (!utf8ToCp1252Exact(it->path().filename().string(), name))
            continue; // a name the program could not open again
        int extLength = static_cast<int>(std::char_traits<char>::length(extension));
        // Compares the tail of the name without regard to case. With ".sav", \"Game.SAV\" has 8
        // characters, so the comparison starts at 4 and matches. The length test comes first, or a
        // shorter name would be read from before its start. The dot counts only if the caller
        // includes it.
        if (name.length() < extLength || compareNoCase(name.c_str() + name.length() - extLength, extension) != 0)
            continue;
        names.push_back(name);
    }
    return names;
}
