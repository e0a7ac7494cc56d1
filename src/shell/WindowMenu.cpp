/*
 * Mirrors a platform menu in `tops` and works an in-view version of it. attach reads the menu;
 * later state changes go to the model, the platform menu and the list display, if one exists.
 * showInView makes the displays through `canvas`, then keys and mouse move `current`, `open` and
 * the highlight of each drop-down, and a choice is posted to `window` as messages. Entries
 * appended or deleted at run time change the platform menu alone, so rebuild must follow before
 * the model knows them.
 */
#include "shell/WindowMenu.h"

#include "platform/Keys.h"
#include "platform/Platform.h"
#include "resources/MenuResource.h"
#include "config/Settings.h"

namespace {

// Texts are read through a buffer of 1024 bytes.
constexpr int longestText = 1023;

constexpr uint32_t loadMapCommand = 40002;

// Posts a one-character shortcut as the keyboard would deliver it: the desktop's key messages
// arrive with the character the key types, and the view takes most of its one-key commands as
// characters. A letter or a digit goes down as its key (the upper-case code), then comes its
// character as the shortcut writes it ("C" and "c" are different commands). Other characters
// ("-", "+", "?") come as the character alone: their codes name other keys (0x2D is Insert).
void postShortcut(WindowHandle window, unsigned char c)
{
    // For 'c' (0x63) the window gets WM_KEYDOWN with 0x43 and then WM_CHAR with 0x63; for 'C' both
    // carry 0x43.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        platform().postMessage(window, WM_KEYDOWN, c, 0);
    else if (c >= 'a' && c <= 'z')
        platform().postMessage(window, WM_KEYDOWN, static_cast<uintptr_t>(c - 'a' + 'A'), 0);
    platform().postMessage(window, WM_CHAR, c, 0);
}

} // namespace

// The drop-downs are copied field by field because each owns its display through a unique_ptr. The
// copy's displays and bar stay null, so even with `shown` copied as true drawInView draws nothing
// until displays are made.
WindowMenu::WindowMenu(const WindowMenu& other)
    : window(other.window), menuHandle(other.menuHandle), shown(other.shown), current(other.current),
      open(other.open), canvas(other.canvas), drawStyle(other.drawStyle)
{
    tops.reserve(other.tops.size());
    for (const MenuTop& t : other.tops) {
        MenuTop copy;
        copy.submenu = t.submenu;
        copy.position = t.position;
        copy.title = t.title;
        copy.highlighted = t.highlighted;
        copy.items = t.items;
        tops.push_back(std::move(copy));
    }
}

// Copying comes first, so an exception there leaves this object unchanged. The old displays are
// dropped while `canvas` and `tops` are still the old ones, because discardDisplays does nothing
// without a canvas and a list may refer to its MenuTop.
WindowMenu& WindowMenu::operator=(const WindowMenu& other)
{
    if (this != &other) {
        WindowMenu copy(other);
        discardDisplays();
        window = copy.window;
        menuHandle = copy.menuHandle;
        tops = std::move(copy.tops);
        shown = copy.shown;
        current = copy.current;
        open = copy.open;
        canvas = copy.canvas;
        drawStyle = copy.drawStyle;
    }
    return *this;
}

WindowMenu::~WindowMenu() = default;

// ---- model ---------------------------------------------------------------------------------------

void WindowMenu::attach(WindowHandle w, MenuHandle menu)
{
    window = w;
    menuHandle = menu;
    // With the setting off the window gets no menu bar, but the handle is kept and read all the
    // same, so the in-view menu and the item states still work.
    platform().setWindowMenu(window, globalSettings().getBool(BoolSetting::windowMenu) ? menu : 0);
    readModel();
}

// Reading starts from nothing: highlights return to -1, list displays go with their drop-downs,
// and pointers returned by item() are no longer valid.
void WindowMenu::readModel()
{
    tops.clear();
    MenuItemInfo info;
    for (int position = 0; platform().menuItemAt(menuHandle, position, info); ++position) {
        MenuTop top;
        top.submenu = info.submenu;
        top.position = position;
        top.title = info.text;
        top.title.truncate(longestText);
        MenuItemInfo entry;
        for (int i = 0; platform().menuItemAt(top.submenu, i, entry); ++i) {
            MenuItem item;
            item.id = entry.id;
            Text text = entry.text;
            text.truncate(longestText);
            // For "Karte\tL" the tab is at 5: the label is the first five characters, "Karte", and
            // the shortcut is "L". A second tab would stay in the shortcut.
            const int tab = text.find('\t');
            if (tab < 0) {
                item.label = text;
            } else {
                item.label.assign(text.c_str(), tab);
                item.shortcut.assign(text.c_str() + tab + 1);
            }
            item.state = entry.state;
            item.checkable = (entry.state & MF_CHECKED) != 0;
            top.items.push_back(std::move(item));
        }
        tops.push_back(std::move(top));
    }
}

// The search goes through the drop-downs in order and returns the first match. The pointer leads
// into `tops`, so it must not be kept across attach or rebuild.
const MenuItem* WindowMenu::item(uint32_t id) const
{
    for (const MenuTop& t : tops) {
        for (const MenuItem& i : t.items) {
            if (i.id == id)
                return &i;
        }
    }
    return nullptr;
}

void WindowMenu::setTicked(uint32_t id, bool on)
{
    if (on)
        setState(id, MF_CHECKED, 0);
    else
        setState(id, 0, MF_CHECKED);
}

void WindowMenu::setEnabled(uint32_t id, bool on)
{
    if (on)
        setState(id, 0, MF_GRAYED);
    else
        setState(id, MF_GRAYED, 0);
}

void WindowMenu::disableAndUntick(uint32_t id)
{
    setState(id, MF_GRAYED, MF_CHECKED);
}

// Changes the first item with this id and stops; an id the model does not know changes nothing, in
// the platform menu either.
void WindowMenu::setState(uint32_t id, uint32_t set, uint32_t clear)
{
    for (MenuTop& t : tops) {
        for (size_t i = 0; i < t.items.size(); ++i) {
            MenuItem& item = t.items[i];
            if (item.id != id)
                continue;
            // Clearing comes before setting, so a bit given in both ends up set. disableAndUntick
            // on a ticked item (8) gives (8 & ~8) | 1 = 1, grayed and without its tick.
            item.state = (item.state & ~clear) | set;
            platform().setMenuItemState(menuHandle, id, item.state);
            if (set & MF_CHECKED)
                item.checkable = true;
            if (t.display) {
                if (t.display->needsRebuild()) {
                    t.display->rebuild();
                } else {
                    t.display->beginUpdate();
                    t.display->drawItem(static_cast<int>(i));
                    t.display->endUpdate();
                }
            }
            return;
        }
    }
}

void WindowMenu::appendSeparator(int top, uint32_t id)
{
    if (top >= 0 && top < static_cast<int>(tops.size()))
        platform().appendMenuSeparator(tops[static_cast<size_t>(top)].submenu, id);
}

void WindowMenu::appendItem(int top, const Text& text, uint32_t id)
{
    if (top >= 0 && top < static_cast<int>(tops.size()))
        platform().appendMenuItem(tops[static_cast<size_t>(top)].submenu, id, text);
}

// Ids are deleted upwards until one is missing, so run-time commands need consecutive ids: with 5,
// 6 and 8 present, a call with 5 stops at 7 and leaves 8.
void WindowMenu::deleteCommandsFrom(uint32_t firstId)
{
    for (uint32_t id = firstId; platform().deleteMenuItem(menuHandle, id); ++id) {
    }
}

// The displays must go before the model is read again, since they were made for the old
// drop-downs. New ones are made at once when there is a canvas, but `shown` stays false until the
// next showInView.
void WindowMenu::rebuild()
{
    discardDisplays();
    tops.clear();
    attach(window, menuHandle);
    platform().drawMenuBar(window);
    if (canvas != nullptr) {
        current = 0;
        createDisplays();
    }
}

void WindowMenu::discardDisplays()
{
    shown = false;
    // createDisplays makes nothing without a canvas, so there is nothing to drop.
    if (canvas == nullptr)
        return;
    for (MenuTop& t : tops)
        t.display.reset();
    bar.reset();
}

// ---- in-view menu --------------------------------------------------------------------------------

bool WindowMenu::createDisplays()
{
    if (canvas == nullptr)
        return false;
    bar = canvas->createMenuBar(*this);
    bool usable = bar && bar->usable();
    // The first display that is missing or unusable ends the loop, and the block below then
    // removes those already made.
    for (size_t i = 0; usable && i < tops.size(); ++i) {
        // The list receives a reference to its MenuTop and may keep it, so `tops` must not grow or
        // be replaced while displays exist.
        tops[i].display = canvas->createMenuList(*this, tops[i]);
        usable = tops[i].display && tops[i].display->usable();
    }
    if (!usable) {
        // Nothing half made stays: the next showing tries again.
        for (MenuTop& t : tops)
            t.display.reset();
        bar.reset();
    }
    return usable;
}

void WindowMenu::showInView()
{
    shown = true;
    // With the displays still there from an earlier showing, `current` is kept and the menu
    // returns at the title last selected. Only a fresh set starts at the first.
    if (!bar) {
        current = 0;
        open = false;
        if (!createDisplays())
            shown = false;
    }
}

// The displays are kept, so the next showInView need not make them again.
void WindowMenu::hideInView()
{
    shown = false;
    open = false;
}

void WindowMenu::toggleInView()
{
    if (shown)
        hideInView();
    else
        showInView();
}

void WindowMenu::drawInView()
{
    if (!shown || !bar)
        return;
    bar->draw();
    if (open && current >= 0 && current < static_cast<int>(tops.size())) {
        if (MenuListView* list = tops[static_cast<size_t>(current)].display.get())
            list->draw();
    }
}

// A negative index deselects and closes, the current index only opens or closes its list, and an
// index past the end is ignored. Each time a list opens, its highlight is cleared.
void WindowMenu::selectTop(int index, bool openList)
{
    if (index < 0) {
        current = -1;
        if (bar)
            bar->redraw();
        open = false;
        return;
    }
    if (index == current) {
        if (openList != open) {
            open = openList;
            if (open)
                setHighlight(index, -1);
        }
        return;
    }
    if (index >= static_cast<int>(tops.size()))
        return;
    // `current` changes before the redraw, which is to show the new selection.
    current = index;
    if (bar)
        bar->redraw();
    open = openList;
    if (open)
        setHighlight(index, -1);
}

void WindowMenu::setHighlight(int top, int index)
{
    if (top < 0 || top >= static_cast<int>(tops.size()))
        return;
    MenuTop& t = tops[static_cast<size_t>(top)];
    // All negative indexes become -1, so the comparison below recognises "no highlight" whatever
    // value was passed.
    if (index < 0)
        index = -1;
    if (index == t.highlighted)
        return;
    if (t.display && t.display->needsRebuild()) {
        t.highlighted = index;
        t.display->rebuild();
        return;
    }
    // Moving the highlight from 2 to 5 draws just these two items again, the old one because it
    // loses its mark.
    const int old = t.highlighted;
    t.highlighted = index;
    if (t.display) {
        t.display->beginUpdate();
        if (old >= 0)
            t.display->drawItem(old);
        if (index >= 0)
            t.display->drawItem(index);
        t.display->endUpdate();
    }
}

// The range checks let callers pass -1 for the drop-down or the item, as itemAt may return. An
// item with an empty label cannot be chosen, nor can a grayed one.
bool WindowMenu::selectable(int top, int index) const
{
    if (top < 0 || top >= static_cast<int>(tops.size()))
        return false;
    const MenuTop& t = tops[static_cast<size_t>(top)];
    if (index < 0 || index >= static_cast<int>(t.items.size()))
        return false;
    const MenuItem& item = t.items[static_cast<size_t>(index)];
    return !item.label.isEmpty() && (item.state & MF_GRAYED) == 0;
}

// The first selectable item from `from` on, going by `step`; -1 when there is none.
int WindowMenu::nextSelectable(int top, int from, int step) const
{
    // `top` must be valid here, which the callers check first. `from` may lie outside the list: -1
    // or the item count gives -1 at once.
    const int count = static_cast<int>(tops[static_cast<size_t>(top)].items.size());
    for (int i = from; i >= 0 && i < count; i += step) {
        if (selectable(top, i))
            return i;
    }
    return -1;
}

// Messages are posted, not sent, so the command runs after this call has returned and the menu is
// already hidden.
void WindowMenu::executeItem(const MenuItem& item, bool byMouse)
{
    const uint32_t id = item.id;
    const Text shortcut = item.shortcut;
    hideInView();
    if (byMouse) {
        // Loading from the in-view menu opens the view's own map list, not the file dialog.
        if (id == loadMapCommand)
            postShortcut(window, 'L');
        else
            platform().postMessage(window, WM_COMMAND, id, 0);
    } else if (shortcut.length() == 1) {
        // A key choice with the shortcut "L" arrives as that key; one with "F5" or no shortcut
        // goes out as its command id. The cast keeps characters above 0x7F from becoming negative.
        postShortcut(window, static_cast<unsigned char>(shortcut.first()));
    } else {
        platform().postMessage(window, WM_COMMAND, id, 0);
    }
}

// True means the key was used up, even where it moves nothing, such as Left at the first title.
// Character messages are left to the caller, as are all keys while no title is selected.
bool WindowMenu::handleMenuKey(int key, bool isChar)
{
    if (isChar || current < 0 || current >= static_cast<int>(tops.size()))
        return false;
    MenuTop& t = tops[static_cast<size_t>(current)];
    switch (key) {
    case VK_RETURN:
        if (!open)
            selectTop(current, true);
        else if (t.highlighted >= 0 && t.highlighted < static_cast<int>(t.items.size()))
            executeItem(t.items[static_cast<size_t>(t.highlighted)], false);
        return true;
    case VK_ESCAPE:
        hideInView();
        return true;
    case VK_LEFT:
        if (current > 0)
            selectTop(current - 1, open);
        return true;
    case VK_RIGHT:
        // No upper limit is needed here: at the last title selectTop ignores the index.
        selectTop(current + 1, open);
        return true;
    case VK_UP:
        if (open) {
            // Going up from the first selectable item finds none, which clears the highlight; the
            // next Up then closes the list.
            if (t.highlighted < 0)
                selectTop(current, false);
            else
                setHighlight(current, nextSelectable(current, t.highlighted - 1, -1));
        }
        return true;
    case VK_DOWN:
        if (!open) {
            selectTop(current, true);
        } else {
            // Without a highlight the search starts at -1 + 1 = 0. At the last selectable item it
            // finds none and the highlight stays.
            const int next = nextSelectable(current, t.highlighted + 1, 1);
            if (next >= 0)
                setHighlight(current, next);
        }
        return true;
    default:
        return false;
    }
}

void WindowMenu::menuFirst()
{
    if (open && current >= 0 && current < static_cast<int>(tops.size())) {
        const int first = nextSelectable(current, 0, 1);
        if (first >= 0)
            setHighlight(current, first);
    } else if (!open) {
        selectTop(0, false);
    }
}

void WindowMenu::menuLast()
{
    if (open && current >= 0 && current < static_cast<int>(tops.size())) {
        const int last = nextSelectable(current, static_cast<int>(tops[static_cast<size_t>(current)].items.size()) - 1, -1);
        if (last >= 0)
            setHighlight(current, last);
    } else if (!open && !tops.empty()) {
        // The test for empty `tops` matters: 0 - 1 would reach selectTop as a negative index and
        // deselect.
        selectTop(static_cast<int>(tops.size()) - 1, false);
    }
}

void WindowMenu::menuMouseMove(int x, int y)
{
    if (bar) {
        const int top = bar->topAt(x, y);
        if (top >= 0) {
            // Passing `open` on keeps the state: with a list open, moving along the bar opens the
            // list of each title reached.
            selectTop(top, open);
            return;
        }
    }
    if (open && current >= 0 && current < static_cast<int>(tops.size())) {
        if (MenuListView* list = tops[static_cast<size_t>(current)].display.get()) {
            const int index = list->itemAt(x, y);
            // Over a separator, a grayed item or no item the previous highlight stays.
            if (selectable(current, index))
                setHighlight(current, index);
        }
    }
}

bool WindowMenu::menuClick(int x, int y)
{
    if (bar && bar->click(x, y))
        return true;
    if (open && current >= 0 && current < static_cast<int>(tops.size())) {
        if (MenuListView* list = tops[static_cast<size_t>(current)].display.get())
            return list->click(x, y);
    }
    return false;
}

// The index counts within the current drop-down. selectable also rejects a `current` of -1, so the
// accesses below stay in range.
bool WindowMenu::clickItem(int index, bool execute)
{
    if (!selectable(current, index))
        return false;
    if (execute)
        executeItem(tops[static_cast<size_t>(current)].items[static_cast<size_t>(index)], true);
    else
        setHighlight(current, index);
    return true;
}
