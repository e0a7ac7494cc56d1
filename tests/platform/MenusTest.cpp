// Menus built from the resource, addressed by position and by command.

#include "platform/FakePlatform.h"
#include "resources/MenuResource.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a freshly loaded main menu. The fake has to be declared before bar,
// because members are initialised in order and bar is loaded through it.
struct Menus : ::testing::Test {
    FakePlatform fake;
    MenuHandle bar = fake.loadMenu(menuResource(MainMenuResource));

    // Returns the handle of the drop-down at a zero-based position of the bar. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    MenuHandle top(int position)
    {
        MenuItemInfo info;
        EXPECT_TRUE(fake.menuItemAt(bar, position, info));
        return info.submenu;
    }
};

} // namespace

TEST_F(Menus, TheMainMenuHasFourDropDownsInOrder)
{
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(fake.loadMenu(nullptr), 0u);
    EXPECT_EQ(menuResource(4711), nullptr);
    ASSERT_EQ(fake.menuItemCount(bar), 4);
    const char* titles[] = {"Projekt", "Einstellungen", "Aktionen", "Spezial"};
    // Entries of each drop-down, separators included.
    const int counts[] = {5, 37, 17, 10};
    for (int i = 0; i < 4; ++i) {
        MenuItemInfo info;
        ASSERT_TRUE(fake.menuItemAt(bar, i, info));
        EXPECT_STREQ(info.text.c_str(), titles[i]);
        EXPECT_NE(info.submenu, 0u);
        EXPECT_EQ(fake.menuItemCount(info.submenu), counts[i]) << titles[i];
    }
    MenuItemInfo none;
    EXPECT_FALSE(fake.menuItemAt(bar, 4, none));
    EXPECT_FALSE(fake.menuItemAt(bar, -1, none));
}

TEST_F(Menus, EntriesKeepTextIdAndInitialState)
{
    MenuItemInfo info;
    ASSERT_TRUE(fake.menuItemAt(top(0), 3, info));
    // The literal is split because the e after DF would otherwise be read as another digit of the
    // hex escape.
    EXPECT_STREQ(info.text.c_str(), "Fenster schlie\xDF" "en");
    EXPECT_EQ(info.id, 40003u);
    EXPECT_EQ(info.state, 0u);
    ASSERT_TRUE(fake.menuItemAt(top(0), 2, info));
    EXPECT_TRUE(info.separator);
    EXPECT_TRUE(info.text.isEmpty());
    ASSERT_TRUE(fake.menuItemAt(top(1), 0, info));
    EXPECT_STREQ(info.text.c_str(), "Info-Display\tSpace");
    EXPECT_EQ(info.state, MF_GRAYED | MF_CHECKED);
    uint32_t state = 0;
    // Asked through the bar, although the entry sits in a drop-down: the lookup by command goes
    // down into submenus.
    ASSERT_TRUE(fake.menuItemState(bar, 40042, state));
    EXPECT_EQ(state, MF_GRAYED);
    ASSERT_TRUE(fake.menuItemState(bar, 40037, state));
    EXPECT_EQ(state, 0u);
}

TEST_F(Menus, StatesChangeByCommandAnywhereBelowTheBar)
{
    // Set through the bar and read back through the drop-down, which shows that both ways reach
    // the same entry.
    EXPECT_TRUE(fake.setMenuItemState(bar, 40006, MF_GRAYED));
    uint32_t state = 0;
    ASSERT_TRUE(fake.menuItemState(top(3), 40006, state));
    EXPECT_EQ(state, MF_GRAYED);
    EXPECT_FALSE(fake.setMenuItemState(bar, 49999, 0));
    EXPECT_FALSE(fake.setMenuItemState(top(0), 40006, 0)); // not in that drop-down
}

TEST_F(Menus, EntriesAreAppendedAndDeletedByCommand)
{
    MenuHandle actions = top(2);
    const int before = fake.menuItemCount(actions);
    ASSERT_TRUE(fake.appendMenuSeparator(actions, 40100));
    ASSERT_TRUE(fake.appendMenuItem(actions, 40101, "Skript eins"));
    ASSERT_TRUE(fake.appendMenuItem(actions, 40102, "Skript zwei"));
    EXPECT_EQ(fake.menuItemCount(actions), before + 3);
    MenuItemInfo info;
    // The three additions take the positions before, before + 1 and before + 2, so the last one
    // appended is found here.
    ASSERT_TRUE(fake.menuItemAt(actions, before + 2, info));
    EXPECT_STREQ(info.text.c_str(), "Skript zwei");
    EXPECT_TRUE(fake.deleteMenuItem(bar, 40100)); // separators are found by their id too
    EXPECT_TRUE(fake.deleteMenuItem(bar, 40101));
    EXPECT_TRUE(fake.deleteMenuItem(bar, 40102));
    // An id that no entry has is reported as a failure and removes nothing, as the count below
    // confirms.
    EXPECT_FALSE(fake.deleteMenuItem(bar, 40103));
    EXPECT_EQ(fake.menuItemCount(actions), before);
}

TEST_F(Menus, AWindowMenuGoesWithItsWindow)
{
    ASSERT_TRUE(fake.registerWindowClass("C", [](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
        return platform().defaultProcedure(w, m, wp, lp);
    }));
    WindowHandle w = fake.createWindow("C", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100);
    // Fetched while the menu still exists; after the window is destroyed the bar can no longer be
    // asked for its drop-downs.
    MenuHandle sub = top(0);
    fake.setWindowMenu(w, bar);
    EXPECT_EQ(fake.windowMenu(w), bar);
    fake.destroyWindow(w);
    // A count of -1 means that the handle names no menu any more, which sets it apart from an
    // empty menu with 0 entries.
    EXPECT_EQ(fake.menuItemCount(bar), -1);
    EXPECT_EQ(fake.menuItemCount(sub), -1);
}
