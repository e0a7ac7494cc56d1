#pragma once

// A menu as data: drop-down menus with their items, separators and initial states, in the order
// they appear. The program hands one to the platform, which builds its menu from it.

#include <cstdint>

// Item states of a menu entry.
constexpr uint32_t MF_GRAYED = 0x0003;  // shown grey and not selectable
constexpr uint32_t MF_CHECKED = 0x0008; // shown with a check mark

struct MenuTemplateItem {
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
