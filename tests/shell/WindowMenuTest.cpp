// The menu model: reading the menu, keeping states in step, run-time entries, the in-view menu.

#include "config/Settings.h"
#include "platform/Keys.h"
#include "resources/MenuResource.h"
#include "shell/ShellFixture.h"
#include "shell/WindowMenu.h"

#include <string>

namespace {

// Displays that record what the menu asks of them. Titles sit 100 pixels apart on the bar's
// first 20 rows; list items are 20 pixels high below the bar.
struct DisplayLog {
    // Tests compare this whole vector, so an extra call or a changed order fails them just as a
    // missing call does. Most clear it after showing the menu, to look at one step alone.
    std::vector<std::string> calls;
};

// It keeps references to the menu and the log, so both must still be there whenever one of its
// methods runs.
class TestBar final : public MenuBarView {
public:
    // The usable flag is copied here, so changing it on the canvas later does not affect a bar
    // that already exists.
    TestBar(WindowMenu& m, DisplayLog& log, bool ok) : menu_(m), log_(log), ok_(ok) {}
    bool usable() const override { return ok_; }
    void draw() override { log_.calls.push_back("bar draw"); }
    bool click(int x, int y) override
    {
        // Example: a click at (250, 5) gives 250 / 100 = 2, the third title.
        const int top = topAt(x, y);
        if (top < 0)
            return false;
        // The second argument is the opposite of the menu's open state, so clicking a title opens
        // a closed list and clicking it again closes it.
        menu_.selectTop(top, !menu_.open);
        return true;
    }
    // It logs the current title as it stands at the moment of the call, so the menu has to change
    // the selection before it asks for the redraw.
    void redraw() override { log_.calls.push_back("bar redraw " + std::to_string(menu_.current)); }
    int topAt(int x, int y) const override
    {
        // The test for a negative x must come before the division: -50 / 100 is 0 in C++ and would
        // hit the first title.
        if (y >= 20 || x < 0 || x / 100 >= static_cast<int>(menu_.tops.size()))
            return -1;
        return x / 100;
    }

private:
    WindowMenu& menu_;
    DisplayLog& log_;
    bool ok_;
};

class TestList final : public MenuListView {
public:
    TestList(WindowMenu& m, MenuTop& t, DisplayLog& log, bool ok, bool tiled)
        : menu_(m), top_(t), log_(log), ok_(ok), tiled_(tiled)
    {
    }
    bool usable() const override { return ok_; }
    void draw() override { log_.calls.push_back("list draw " + std::string(top_.title.c_str())); }
    bool click(int x, int y) override
    {
        // Short-circuiting keeps a miss away from the menu. A hit is passed on with execute set,
        // and the menu decides whether that item may be executed.
        const int index = itemAt(x, y);
        return index >= 0 && menu_.clickItem(index, true);
    }
    int itemAt(int, int y) const override
    {
        // y 25 gives item 0, 45 gives 1 and 65 gives 2. For y from 1 to 19 the division rounds
        // towards zero to 0 as well, so the check y >= 20 is what keeps the bar's rows from
        // hitting item 0.
        const int index = (y - 20) / 20;
        return (y >= 20 && index < static_cast<int>(top_.items.size())) ? index : -1;
    }
    // This answer decides how the menu shows a change: true leads to one rebuild call, false to
    // drawItem calls between beginUpdate and endUpdate.
    bool needsRebuild() const override { return tiled_; }
    // The logged number is the highlighted item at the time of the call, -1 when there is none.
    void rebuild() override { log_.calls.push_back("rebuild " + std::to_string(top_.highlighted)); }
    void beginUpdate() override { log_.calls.push_back("begin"); }
    void drawItem(int index) override { log_.calls.push_back("item " + std::to_string(index)); }
    void endUpdate() override { log_.calls.push_back("end"); }

private:
    WindowMenu& menu_;
    MenuTop& top_;
    DisplayLog& log_;
    bool ok_;
    bool tiled_;
};

// A factory that counts what it makes. The counts let tests tell displays that were kept from
// displays that were made anew, while the shared log shows calls to the bar and the lists in one
// sequence.
class TestMenuCanvas final : public MenuCanvas {
public:
    std::unique_ptr<MenuBarView> createMenuBar(WindowMenu& menu) override
    {
        ++bars;
        return std::make_unique<TestBar>(menu, log, barUsable);
    }
    std::unique_ptr<MenuListView> createMenuList(WindowMenu& menu, MenuTop& top) override
    {
        ++lists;
        return std::make_unique<TestList>(menu, top, log, listsUsable, tiled);
    }
    DisplayLog log;
    int bars = 0;
    int lists = 0;
    // These flags are read when a display is created, so a test has to set them before the menu is
    // shown.
    bool barUsable = true;
    bool listsUsable = true;
    bool tiled = false;
};

// Positions of the drop-downs in the menu, used as index into tops and as first argument of
// selectTop, setHighlight and appendItem.
constexpr int Projekt = 0, Einstellungen = 1, Aktionen = 2, Spezial = 3;

class Menu : public ShellTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below already use the fake platform.
        ShellTest::SetUp();
        // The window procedure passes everything to the default one, so what a test finds in the
        // queue was put there by the menu and not by a window's own handling.
        ASSERT_TRUE(fake.registerWindowClass("W", [](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return platform().defaultProcedure(w, m, wp, lp);
        }));
        window = fake.createWindow("W", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 640, 480);
        menu.attach(window, fake.loadMenu(menuResource(MainMenuResource)));
    }

    // The in-view menu of a view: a copy of the window's menu drawn by the view.
    WindowMenu& inView()
    {
        // Created on the first call and returned again by later ones, so a test can call this
        // freely. The canvas must be set before showInView, which makes the bar and the lists
        // through it.
        if (!view) {
            view = std::make_unique<WindowMenu>(menu);
            view->canvas = &displays;
        }
        return *view;
    }

    int indexOf(int top, uint32_t id) const
    {
        // It searches the window's menu, not the in-view copy. The result fits the copy as long as
        // both hold the same entries; a test that appends entries has to rebuild both.
        const auto& items = menu.tops[static_cast<size_t>(top)].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == id)
                return static_cast<int>(i);
        }
        // As a highlight, -1 means none, so an id that is not found leaves nothing for Enter to
        // execute.
        return -1;
    }

    // A copy of the queue, which stays as it is. Messages from earlier steps of a test therefore
    // still count in later calls.
    std::vector<Message> posted() const { return {fake.queuedMessages().begin(), fake.queuedMessages().end()}; }

    WindowHandle window = 0;
    WindowMenu menu;
    TestMenuCanvas displays;
    // Declared after displays and so destroyed before it: the view's bar and lists hold references
    // to the log in there.
    std::unique_ptr<WindowMenu> view;
};

} // namespace

TEST_F(Menu, TheModelFollowsTheMenu)
{
    ASSERT_EQ(menu.tops.size(), 4u);
    // Attaching also gives the window its native menu, and the model remembers the same handle.
    EXPECT_EQ(fake.windowMenu(window), menu.menuHandle);
    const MenuTop& settings = menu.tops[Einstellungen];
    EXPECT_STREQ(settings.title.c_str(), "Einstellungen");
    EXPECT_EQ(settings.position, 1);
    EXPECT_EQ(settings.highlighted, -1);
    // This entry starts both grey and ticked, which makes it a check of two state bits at once.
    const MenuItem& info = settings.items[0];
    EXPECT_EQ(info.id, 40021u);
    EXPECT_STREQ(info.label.c_str(), "Info-Display");
    EXPECT_STREQ(info.shortcut.c_str(), "Space");
    EXPECT_EQ(info.state, MF_GRAYED | MF_CHECKED);
    EXPECT_TRUE(info.checkable);
    // In the model a separator is an item like the others, with an empty label and id 0, so it
    // takes up an index of its own.
    const MenuItem& separator = settings.items[1];
    EXPECT_TRUE(separator.label.isEmpty());
    EXPECT_EQ(separator.id, 0u);
    const MenuItem* close = menu.item(40003);
    ASSERT_NE(close, nullptr);
    // The literal is split because a hex escape takes in every hex digit after it: without the
    // break, the e of "en" would become part of the character code.
    EXPECT_STREQ(close->label.c_str(), "Fenster schlie\xDF" "en");
    EXPECT_TRUE(close->shortcut.isEmpty());
    EXPECT_FALSE(close->checkable);
    const MenuItem* all = menu.item(40042);
    // The shortcut is the text behind the tab in the menu entry, kept as written, even when it is
    // more than one character.
    EXPECT_STREQ(all->shortcut.c_str(), "Shift TAB");
    EXPECT_FALSE(all->checkable);
    // No title is selected before the menu has been shown in a view.
    EXPECT_EQ(menu.current, -1);
    EXPECT_FALSE(menu.shown);
}

TEST_F(Menu, StatesChangeInTheModelAndInTheMenu)
{
    uint32_t state = 0;
    menu.setEnabled(40025, true);
    EXPECT_EQ(menu.item(40025)->state, 0u);
    menu.setTicked(40025, true);
    EXPECT_EQ(menu.item(40025)->state, MF_CHECKED);
    // The state is read back from the platform's menu too, since the model and the real menu must
    // agree after each change.
    ASSERT_TRUE(fake.menuItemState(menu.menuHandle, 40025, state));
    EXPECT_EQ(state, MF_CHECKED);
    // Ticked once, it keeps its check-mark column.
    EXPECT_TRUE(menu.item(40025)->checkable);
    // Unticking clears the state bit but not checkable, so checkable cannot be worked out from the
    // current state.
    menu.setTicked(40025, false);
    EXPECT_TRUE(menu.item(40025)->checkable);
    EXPECT_EQ(menu.item(40025)->state, 0u);
    // The entry starts grey and ticked. Only the tick has to go; the grey bit stays.
    menu.disableAndUntick(40021);
    EXPECT_EQ(menu.item(40021)->state, MF_GRAYED);
    ASSERT_TRUE(fake.menuItemState(menu.menuHandle, 40021, state));
    EXPECT_EQ(state, MF_GRAYED);
    menu.setEnabled(40006, false);
    EXPECT_EQ(menu.item(40006)->state, MF_GRAYED);
    // An unknown command changes nothing.
    menu.setTicked(49999, true);
    EXPECT_EQ(menu.item(49999), nullptr);
}

TEST_F(Menu, WithoutTheMenuSettingTheWindowHasNoBar)
{
    // The setting must be off before attach runs. The fixture's own menu is already attached, so
    // the test needs a second menu and window.
    globalSettings().setBool(BoolSetting::windowMenu, false);
    WindowMenu other;
    WindowHandle w = fake.createWindow("W", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 640, 480);
    other.attach(w, fake.loadMenu(menuResource(MainMenuResource)));
    EXPECT_EQ(fake.windowMenu(w), 0u);
    ASSERT_EQ(other.tops.size(), 4u); // the in-view menu offers every entry all the same
    other.canvas = &displays;
    other.showInView();
    EXPECT_TRUE(other.shown);
    // One list display for each of the four drop-downs, made when the menu is shown and not when a
    // list opens.
    EXPECT_EQ(displays.lists, 4);
}

TEST_F(Menu, ShownItemsAreRedrawnOrTheirListRebuilt)
{
    WindowMenu& m = inView();
    m.showInView();
    displays.log.calls.clear();
    // Index 2 follows from the order of Einstellungen: the info entry, a separator, then this one.
    // The redraw is asked for although no list is open and another title is current.
    m.setTicked(40011, false);
    EXPECT_EQ(displays.log.calls, (std::vector<std::string>{"begin", "item 2", "end"}));

    // This menu is copied from the window's menu and has a canvas and log of its own, so the calls
    // of the two kinds of list do not mix.
    WindowMenu tiledMenu(menu);
    TestMenuCanvas tiledDisplays;
    tiledDisplays.tiled = true;
    tiledMenu.canvas = &tiledDisplays;
    tiledMenu.showInView();
    tiledMenu.setTicked(40011, false);
    // The rebuild replaces the whole sequence of begin, item and end; -1 shows that nothing was
    // highlighted.
    EXPECT_EQ(tiledDisplays.log.calls, (std::vector<std::string>{"rebuild -1"}));
}

TEST_F(Menu, EntriesAddedAtRunTimeJoinTheModelOnRebuild)
{
    WindowMenu& m = inView();
    m.showInView();
    const size_t before = m.tops[Aktionen].items.size();
    // The separator gets an id too, the lowest of the group, so that deleteCommandsFrom can remove
    // it together with the entries behind it.
    m.appendSeparator(Aktionen, 40100);
    m.appendItem(Aktionen, "Skript starten\tX", 40101);
    m.appendItem(Aktionen, "Skript anhalten", 40102);
    m.appendItem(9, "nirgends", 40200); // no such drop-down
    EXPECT_EQ(m.tops[Aktionen].items.size(), before); // not yet
    m.rebuild();
    // Three more, not four: the entry for drop-down 9 went nowhere. The separator sits at index
    // before, the two script entries follow it.
    ASSERT_EQ(m.tops[Aktionen].items.size(), before + 3);
    EXPECT_STREQ(m.tops[Aktionen].items[before + 1].label.c_str(), "Skript starten");
    EXPECT_STREQ(m.tops[Aktionen].items[before + 1].shortcut.c_str(), "X");
    EXPECT_EQ(m.current, 0);
    // The first bar came from showInView, the second from the rebuild.
    EXPECT_EQ(displays.bars, 2); // displays made anew
    EXPECT_FALSE(m.shown);
    // Removes the ids 40100, 40101 and 40102, which is everything this test has added, the
    // separator included.
    m.deleteCommandsFrom(40100);
    m.rebuild();
    EXPECT_EQ(m.tops[Aktionen].items.size(), before);
    // This menu was not rebuilt in between, so its model has kept its count throughout.
    EXPECT_EQ(menu.tops[Aktionen].items.size(), before); // the window's copy reads the same menu on its own
}

TEST_F(Menu, ACopyHasNoDisplays)
{
    WindowMenu& m = inView();
    m.showInView();
    ASSERT_TRUE(m.bar);
    // The displays refer to the menu and the drop-down they were made for, so a copy starts
    // without them. The menu handle, in contrast, is shared by both.
    WindowMenu copy(m);
    EXPECT_FALSE(copy.bar);
    EXPECT_FALSE(copy.tops[0].display);
    EXPECT_EQ(copy.menuHandle, m.menuHandle);
    EXPECT_EQ(copy.tops.size(), 4u);
}

TEST_F(Menu, ShowingFailsWhenADisplayIsNotUsable)
{
    WindowMenu& m = inView();
    displays.listsUsable = false;
    m.showInView();
    EXPECT_FALSE(m.shown);
    // The bar itself was usable, but one unusable list is enough to drop it again: the menu is
    // shown with all its displays or not at all.
    EXPECT_FALSE(m.bar);
    displays.listsUsable = true;
    // The second try has to make new displays, as those of the first took over the flag when they
    // were created.
    m.showInView(); // tried again
    EXPECT_TRUE(m.shown);
    EXPECT_TRUE(m.bar);
    EXPECT_EQ(m.current, 0);
    EXPECT_FALSE(m.open);
    m.toggleInView();
    EXPECT_FALSE(m.shown);
    m.toggleInView();
    EXPECT_TRUE(m.shown);
    // One bar from the failed try and one from the successful one. Hiding and showing again by
    // toggleInView made none.
    EXPECT_EQ(displays.bars, 2); // kept while hidden
}

TEST_F(Menu, DrawingShowsTheBarAndTheOpenList)
{
    WindowMenu& m = inView();
    // Drawing a menu that is not shown does nothing, so a view can call it at any time.
    m.drawInView();
    EXPECT_TRUE(displays.log.calls.empty());
    m.showInView();
    displays.log.calls.clear();
    m.drawInView();
    EXPECT_EQ(displays.log.calls, std::vector<std::string>{"bar draw"});
    m.selectTop(Aktionen, true);
    displays.log.calls.clear();
    m.drawInView();
    // The bar is drawn first, then the one open list; the three closed lists are not drawn.
    EXPECT_EQ(displays.log.calls, (std::vector<std::string>{"bar draw", "list draw Aktionen"}));
}

TEST_F(Menu, EnterExecutesThroughTheShortcutKeyOrTheCommand)
{
    WindowMenu& m = inView();
    // The script section the view appends when its map has scripts.
    m.appendSeparator(Aktionen, 40072);
    m.appendItem(Aktionen, "Skript anhalten\tc", 40073);
    m.appendItem(Aktionen, "Skript beenden\tC", 40075);
    // Both menus read the appended entries anew: m because it executes them, menu because indexOf
    // searches there. Without the second rebuild, ids 40073 and 40075 would not be found.
    m.rebuild();
    menu.rebuild();
    // Grey entries cannot be executed, so the entries used below are enabled first. 40002 and
    // 40003 are not in this list and are executed as they are.
    for (uint32_t id : {40028u, 40026u, 40059u, 40010u, 40011u, 40023u, 40073u, 40075u})
        m.setEnabled(id, true);
    using Posted = std::vector<std::pair<uint32_t, uintptr_t>>;
    struct Case {
        int top;
        uint32_t id;
        // The expected queue as pairs of message and wParam, in order. The two script entries
        // share the key code C, so only the case of the character tells them apart.
        Posted messages;
    } cases[] = {
        // A letter or digit goes down as its key and types its character, as the keyboard does.
        {Aktionen, 40010, {{WM_KEYDOWN, 'R'}, {WM_CHAR, 'R'}}},         // "Szenen-Reset\tR"
        {Einstellungen, 40011, {{WM_KEYDOWN, '1'}, {WM_CHAR, '1'}}},    // "Koordinatensystem\t1"
        {Projekt, 40002, {{WM_KEYDOWN, 'L'}, {WM_CHAR, 'L'}}},          // "Sternenkarte laden\tL"
        {Aktionen, 40073, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 'c'}}},         // "Skript anhalten\tc"
        {Aktionen, 40075, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 'C'}}},         // "Skript beenden\tC"
        // The codes of these characters name other keys ('-' is Insert): the character alone.
        {Einstellungen, 40028, {{WM_CHAR, '-'}}},                       // "weniger Details\t-"
        {Einstellungen, 40026, {{WM_CHAR, '+'}}},                       // "mehr Details\t+"
        {Einstellungen, 40059, {{WM_CHAR, '?'}}},                       // "Sonderbeschriftung\t?"
        // Longer key names and no key name: the command.
        {Einstellungen, 40023, {{WM_COMMAND, 40023}}},                  // "Sound\tF10"
        {Projekt, 40003, {{WM_COMMAND, 40003}}},                        // "Fenster schlie\xDF" "en"
    };
    for (const Case& c : cases) {
        // Empties the queue first, so that each case is compared with its own messages alone.
        while (!fake.queuedMessages().empty()) {
            Message drop;
            fake.peekMessage(drop);
        }
        // The case before has hidden the menu, so it is shown again. The highlight has to be set
        // last, because opening a list clears it.
        m.showInView();
        m.selectTop(c.top, true);
        m.setHighlight(c.top, indexOf(c.top, c.id));
        EXPECT_TRUE(m.handleMenuKey(VK_RETURN, false));
        EXPECT_FALSE(m.shown) << c.id;
        EXPECT_FALSE(m.open) << c.id;
        Posted got;
        for (const Message& p : posted()) {
            EXPECT_EQ(p.window, window);
            got.emplace_back(p.message, p.wParam);
        }
        EXPECT_EQ(got, c.messages) << c.id;
    }
}

TEST_F(Menu, AShortcutChosenInTheViewReachesItAsKeyAndCharacter)
{
    // This test uses a real toplevel window with its canvas and message loop, to follow the posted
    // messages to where they arrive.
    useInstallFolder();
    ToplevelWindow* w = ToplevelWindow::open(services, false, false, EmptyText);
    ASSERT_NE(w, nullptr);
    w->fullScreenWithoutDocument();
    ASSERT_TRUE(w->canvas);
    TestCanvas* view = canvasOf(w);
    // A copy of the real window's menu, so its messages go to that window, while the recording
    // displays stand in for drawing.
    WindowMenu m(w->menu);
    m.canvas = &displays;
    m.setEnabled(40010, true);
    m.showInView();
    m.selectTop(Aktionen, true);
    // The index comes from the fixture's menu, so the test relies on both menus having the same
    // order in Aktionen.
    m.setHighlight(Aktionen, indexOf(Aktionen, 40010)); // "Szenen-Reset\tR"
    // Ends runLoop, which would otherwise go on waiting once the posted messages are handled.
    fake.idleActions.push_back([&] { fake.postQuitMessage(0); });
    EXPECT_TRUE(m.handleMenuKey(VK_RETURN, false));
    view->keysDown.clear();
    runLoop();
    // The flag is false for the key and true for the character, and each arrives exactly once.
    EXPECT_EQ(view->keysDown, (std::vector<std::pair<int, bool>>{{'R', false}, {'R', true}}));
}

TEST_F(Menu, EnterWithoutHighlightOnlyOpens)
{
    WindowMenu& m = inView();
    m.showInView();
    // The first Enter only opens the list, as nothing is highlighted yet.
    EXPECT_TRUE(m.handleMenuKey(VK_RETURN, false));
    EXPECT_TRUE(m.open);
    // The key counts as taken even though it does nothing, so it is not passed on elsewhere.
    EXPECT_TRUE(m.handleMenuKey(VK_RETURN, false)); // open, nothing highlighted: nothing
    EXPECT_TRUE(m.shown);
    EXPECT_TRUE(posted().empty());
}

TEST_F(Menu, UpAndDownSkipGreyItemsAndSeparators)
{
    WindowMenu& m = inView();
    m.showInView();
    m.selectTop(Spezial, false);
    // Spezial: Suchen (grey), Screenshot (grey), -, Joystick, Sicherheit (grey), Registry, -,
    // Informationen, Kurzhilfe (grey), Manual.
    EXPECT_TRUE(m.handleMenuKey(VK_DOWN, false)); // opens
    EXPECT_TRUE(m.open);
    // The Down that opens the list does not move into it; the highlight starts with the next one.
    EXPECT_EQ(m.tops[Spezial].highlighted, -1);
    std::vector<int> downs;
    for (int i = 0; i < 5; ++i) {
        m.handleMenuKey(VK_DOWN, false);
        downs.push_back(m.tops[Spezial].highlighted);
    }
    // Of indices 0 to 9 only 3, 5, 7 and 9 can be selected. The fifth Down finds nothing beyond 9
    // and stays there instead of starting over.
    EXPECT_EQ(downs, (std::vector<int>{3, 5, 7, 9, 9}));
    std::vector<int> ups;
    for (int i = 0; i < 4; ++i) {
        m.handleMenuKey(VK_UP, false);
        ups.push_back(m.tops[Spezial].highlighted);
    }
    EXPECT_EQ(ups, (std::vector<int>{7, 5, 3, -1})); // Up on the first selectable removes the highlight
    EXPECT_TRUE(m.open);
    m.handleMenuKey(VK_UP, false); // a second Up closes the list
    EXPECT_FALSE(m.open);
    EXPECT_TRUE(m.shown);
    m.handleMenuKey(VK_UP, false); // closed: nothing
    EXPECT_FALSE(m.open);
}

TEST_F(Menu, LeftRightAndEscape)
{
    WindowMenu& m = inView();
    m.showInView();
    // The key is taken although it cannot move the selection any further.
    EXPECT_TRUE(m.handleMenuKey(VK_LEFT, false)); // at the first: stays
    EXPECT_EQ(m.current, 0);
    m.handleMenuKey(VK_RIGHT, false);
    EXPECT_EQ(m.current, 1);
    EXPECT_FALSE(m.open);
    m.handleMenuKey(VK_DOWN, false);
    // Left and Right keep the open state: from an open list they lead to an open neighbour, from a
    // closed one to a closed one.
    m.handleMenuKey(VK_RIGHT, false); // the new one open
    EXPECT_EQ(m.current, 2);
    EXPECT_TRUE(m.open);
    m.handleMenuKey(VK_RIGHT, false);
    m.handleMenuKey(VK_RIGHT, false); // past the last: stays
    EXPECT_EQ(m.current, 3);
    m.handleMenuKey(VK_LEFT, false);
    EXPECT_EQ(m.current, 2);
    EXPECT_TRUE(m.open);
    // One Escape is enough to close the list and hide the whole menu.
    EXPECT_TRUE(m.handleMenuKey(VK_ESCAPE, false));
    EXPECT_FALSE(m.shown);
    EXPECT_FALSE(m.open);
}

TEST_F(Menu, OnlyTheTableKeysAreTaken)
{
    WindowMenu& m = inView();
    EXPECT_FALSE(m.handleMenuKey(VK_DOWN, false)); // no drop-down selected yet
    m.showInView();
    EXPECT_FALSE(m.handleMenuKey('A', false));
    EXPECT_FALSE(m.handleMenuKey(VK_TAB, false));
    EXPECT_FALSE(m.handleMenuKey(VK_RETURN, true)); // characters are not keys
    // A negative index deselects, whatever the open flag says. After that even Enter is refused,
    // although the menu is still shown.
    m.selectTop(-1, true);
    EXPECT_EQ(m.current, -1);
    EXPECT_FALSE(m.handleMenuKey(VK_RETURN, false));
}

TEST_F(Menu, SelectingADropDown)
{
    WindowMenu& m = inView();
    m.showInView();
    displays.log.calls.clear();
    m.selectTop(Aktionen, false);
    // With the list closed, one redraw of the bar is all that a change of title costs.
    EXPECT_EQ(displays.log.calls, std::vector<std::string>{"bar redraw 2"});
    m.setEnabled(40010, true);
    m.selectTop(Aktionen, true);
    m.setHighlight(Aktionen, 0);
    // Closing and opening the same title again is enough to lose its highlight.
    m.selectTop(Aktionen, false);
    m.selectTop(Aktionen, true); // opening clears the highlight
    EXPECT_EQ(m.tops[Aktionen].highlighted, -1);
    m.selectTop(17, false);      // beyond the last: ignored
    EXPECT_EQ(m.current, Aktionen);
    EXPECT_TRUE(m.open);
    // Too large an index is ignored and leaves the open list alone, but a negative one deselects
    // the title and closes the list.
    m.selectTop(-5, true);
    EXPECT_EQ(m.current, -1);
    EXPECT_FALSE(m.open);
}

TEST_F(Menu, FirstAndLast)
{
    WindowMenu& m = inView();
    m.showInView();
    // With no list open, first and last refer to the titles, 0 and 3. With a list open they refer
    // to its selectable items, in Spezial 3 and 9.
    m.menuLast();
    EXPECT_EQ(m.current, 3);
    EXPECT_FALSE(m.open);
    m.menuFirst();
    EXPECT_EQ(m.current, 0);
    m.selectTop(Spezial, true);
    m.menuLast();
    EXPECT_EQ(m.tops[Spezial].highlighted, 9);
    m.menuFirst();
    EXPECT_EQ(m.tops[Spezial].highlighted, 3);
}

TEST_F(Menu, TheMouseSelectsTitlesAndHighlightsOnlySelectableItems)
{
    WindowMenu& m = inView();
    m.showInView();
    m.menuMouseMove(250, 5); // over the third title
    EXPECT_EQ(m.current, Aktionen);
    EXPECT_FALSE(m.open);
    EXPECT_TRUE(m.menuClick(250, 5)); // a click on the title opens its list
    EXPECT_TRUE(m.open);
    m.setEnabled(40010, true);
    m.menuMouseMove(10, 25); // item 0: Szenen-Reset, now enabled
    EXPECT_EQ(m.tops[Aktionen].highlighted, 0);
    // Moving over an item that cannot be selected leaves the highlight where it was instead of
    // clearing it.
    m.menuMouseMove(10, 45); // item 1: grey
    EXPECT_EQ(m.tops[Aktionen].highlighted, 0);
    m.menuMouseMove(10, 65); // item 2: separator
    EXPECT_EQ(m.tops[Aktionen].highlighted, 0);
    // The refused click returns false and leaves the menu shown, whereas an executed item hides
    // it.
    EXPECT_FALSE(m.menuClick(10, 45)); // grey items cannot be executed
    EXPECT_TRUE(m.shown);
    EXPECT_TRUE(m.menuClick(10, 25));
    EXPECT_FALSE(m.shown);
    std::vector<Message> p = posted();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].message, WM_COMMAND); // by mouse: the command, even with a one-letter key
    EXPECT_EQ(p[0].wParam, 40010u);
}

TEST_F(Menu, ClickingLoadMapAsksForTheViewsOwnMapList)
{
    WindowMenu& m = inView();
    m.showInView();
    m.selectTop(Projekt, true);
    // This entry is an exception to clicks sending WM_COMMAND: even by mouse it sends its shortcut
    // key and character.
    EXPECT_TRUE(m.clickItem(indexOf(Projekt, 40002), true));
    std::vector<Message> p = posted();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].message, WM_KEYDOWN);
    EXPECT_EQ(p[0].wParam, static_cast<uintptr_t>('L'));
    EXPECT_EQ(p[1].message, WM_CHAR); // the view's load-map display answers the character
    EXPECT_EQ(p[1].wParam, static_cast<uintptr_t>('L'));
    EXPECT_FALSE(m.shown);

    m.showInView();
    m.selectTop(Projekt, true);
    // Without execute the item is highlighted and the menu stays open; nothing is posted.
    EXPECT_TRUE(m.clickItem(indexOf(Projekt, 40001), false)); // without execute: highlight only
    EXPECT_EQ(m.tops[Projekt].highlighted, 0);
    EXPECT_FALSE(m.clickItem(2, true));  // the separator
    EXPECT_FALSE(m.clickItem(99, true)); // no such item
    // Still the two messages of the first click, because posted does not empty the queue.
    EXPECT_EQ(posted().size(), 2u);
}

TEST_F(Menu, HighlightChangesRedrawTheOldAndTheNewItem)
{
    WindowMenu& m = inView();
    m.showInView();
    m.selectTop(Projekt, true);
    displays.log.calls.clear();
    m.setHighlight(Projekt, 1);
    m.setHighlight(Projekt, 1); // unchanged: nothing
    m.setHighlight(Projekt, 3);
    m.setHighlight(Projekt, -7);
    // From none to 1 redraws item 1; from 1 to 3 redraws both within one update, the old one
    // first; -7 counts as no highlight, so only item 3 is redrawn.
    EXPECT_EQ(displays.log.calls, (std::vector<std::string>{"begin", "item 1", "end", "begin", "item 1", "item 3", "end",
                                                            "begin", "item 3", "end"}));
    EXPECT_EQ(m.tops[Projekt].highlighted, -1);
}
