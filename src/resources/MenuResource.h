#pragma once

// Menu definitions as data: drop-down menus with their items, separators and initial states,
// in the order they appear. The platform builds its menus from them.

#include <cstdint>

// Item states of a menu entry.
constexpr uint32_t MF_GRAYED = 0x0003;  // shown grey and not selectable
constexpr uint32_t MF_CHECKED = 0x0008; // shown with a check mark

struct MenuResourceItem {
    enum Kind : uint8_t {
        Popup,     // a drop-down menu; its entries follow up to the matching End
        Item,      // a command
        Separator, // a rule between groups of commands
        End,       // closes the innermost open Popup
    };
    Kind kind;
    uint32_t id;      // command id, 0 for popups and separators
    const char* text; // Windows-1252; the part after a tab is the key name shown at the right
    uint32_t state;   // MF_GRAYED and MF_CHECKED bits
};

// The menu with that resource id as a list closed by the End of its last Popup and one more End
// for the bar itself; null when there is none.
const MenuResourceItem* menuResource(int resourceId);

// The program's menu bar.
constexpr int MainMenuResource = 101;
