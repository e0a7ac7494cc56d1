#pragma once

// The model of the program's one menu. In a window it is the menu bar; in full screen, where
// there is no bar, the same menu is drawn inside the view and worked with keys and mouse (the
// in-view menu). The model reads the platform menu into drop-down menus and items, keeps item
// states in step with it, takes entries added at run time, and turns in-view choices into the
// messages the menu bar would send.
//
// Each top-level window owns one; each view takes a copy when it is made and keeps its own
// in-view state in it. Both copies address the same platform menu.

#include "foundation/Text.h"
#include "platform/Messages.h"

#include <cstdint>
#include <memory>
#include <vector>

class WindowMenu;
struct MenuTop;
struct MenuDrawStyle; // what the displays draw with; defined by the displays

// The bar across the top of the view with the titles of the drop-down menus.
class MenuBarView {
public:
    virtual ~MenuBarView() = default;
    virtual bool usable() const = 0;
    virtual void draw() = 0;
    virtual bool click(int x, int y) = 0;
    // Draws the bar again after `current` changed.
    virtual void redraw() = 0;
    // The drop-down whose title is under the point, negative for none.
    virtual int topAt(int x, int y) const = 0;
};

// The list of one drop-down menu below the bar.
class MenuListView {
public:
    virtual ~MenuListView() = default;
    virtual bool usable() const = 0;
    virtual void draw() = 0;
    virtual bool click(int x, int y) = 0;
    // The item under the point, negative for none.
    virtual int itemAt(int x, int y) const = 0;
    // A list that cannot redraw single items asks to be rebuilt instead.
    virtual bool needsRebuild() const = 0;
    virtual void rebuild() = 0;
    virtual void beginUpdate() = 0;
    virtual void drawItem(int index) = 0;
    virtual void endUpdate() = 0;
};

// The view that draws the in-view menu makes its displays.
class MenuCanvas {
public:
    virtual ~MenuCanvas() = default;
    virtual std::unique_ptr<MenuBarView> createMenuBar(WindowMenu& menu) = 0;
    virtual std::unique_ptr<MenuListView> createMenuList(WindowMenu& menu, MenuTop& top) = 0;
};

struct MenuItem {
    uint32_t id = 0;
    Text label;    // up to the first tab
    Text shortcut; // after the first tab
    uint32_t state = 0;
    bool checkable = false; // has a check-mark column: ticked when read, or ticked once since
};

struct MenuTop {
    MenuHandle submenu = 0;
    int position = 0;
    Text title;
    int highlighted = -1;
    std::vector<MenuItem> items;
    std::unique_ptr<MenuListView> display;
};

class WindowMenu {
public:
    WindowMenu() = default;
    // A copy has the model, handles and flags, but no displays.
    WindowMenu(const WindowMenu& other);
    WindowMenu& operator=(const WindowMenu& other);
    ~WindowMenu();

    // Model.
    void attach(WindowHandle window, MenuHandle menu);
    void setTicked(uint32_t id, bool on);
    void setEnabled(uint32_t id, bool on);
    void disableAndUntick(uint32_t id);
    void setState(uint32_t id, uint32_t set, uint32_t clear);
    void appendSeparator(int top, uint32_t id);
    void appendItem(int top, const Text& text, uint32_t id);
    void deleteCommandsFrom(uint32_t firstId);
    void rebuild();
    void discardDisplays();
    // The item of a command, null when there is none.
    const MenuItem* item(uint32_t id) const;

    // In-view menu.
    void showInView();
    void hideInView();
    void toggleInView();
    void drawInView();
    void selectTop(int index, bool openList);
    void setHighlight(int top, int index);
    bool handleMenuKey(int key, bool isChar);
    void menuFirst();
    void menuLast();
    void menuMouseMove(int x, int y);
    bool menuClick(int x, int y);
    bool clickItem(int index, bool execute);
    bool selectable(int top, int index) const;

    WindowHandle window = 0;
    MenuHandle menuHandle = 0;
    std::vector<MenuTop> tops;
    bool shown = false;
    int current = -1;
    bool open = false;
    MenuCanvas* canvas = nullptr;
    std::unique_ptr<MenuBarView> bar;
    const MenuDrawStyle* drawStyle = nullptr;

private:
    bool createDisplays();
    void readModel();
    void executeItem(const MenuItem& item, bool byMouse);
    int nextSelectable(int top, int from, int step) const;
};
