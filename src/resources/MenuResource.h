#pragma once

// The program's menu definitions, in the platform's menu-template form; the shell hands them
// to the platform to build its menus from.

#include "platform/MenuTemplate.h"

using MenuResourceItem = MenuTemplateItem;

// The menu with that resource id as a list closed by the End of its last Popup and one more End
// for the bar itself; null when there is none.
const MenuResourceItem* menuResource(int resourceId);

// The program's menu bar.
constexpr int MainMenuResource = 101;
