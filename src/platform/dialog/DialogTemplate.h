#pragma once

// A dialog as data: a caption, a size and a font, and the controls in template (tab) order with
// their ids, texts, places and styles. Positions and sizes are in dialog units: a quarter of the
// font's average character width horizontally, an eighth of its height vertically, so a dialog
// keeps its proportions with whatever face the desktop substitutes. The program hands one to
// the dialog host, which builds its dialog from it.

#include <cstdint>

// Style bits of a control.
constexpr uint32_t DS_TABSTOP = 0x01;      // reached with the tab key
constexpr uint32_t DS_DISABLED = 0x02;     // shown, but takes no input (display only)
constexpr uint32_t DS_BORDER = 0x04;       // a frame around the control
constexpr uint32_t DS_AUTOHSCROLL = 0x08;  // an edit field scrolls its text sideways instead of cutting it
constexpr uint32_t DS_SORTED = 0x10;       // a list keeps its entries sorted
constexpr uint32_t DS_VSCROLL = 0x20;      // a list scrolls vertically
constexpr uint32_t DS_DROPDOWNLIST = 0x40; // a combo box whose text is always one of its entries

// Control ids of the dialog's own buttons.
constexpr int IDOK_BUTTON = 1;
constexpr int IDCANCEL_BUTTON = 2;

struct DialogControlResource {
    enum Kind : uint8_t {
        DefaultButton, // the button that Enter presses
        Button,
        StaticText,
        ComboBox,
        GroupBox, // a frame with a title drawn behind the controls it holds
        EditField,
    };
    int id;           // -1 for controls the program never addresses
    Kind kind;
    const char* text; // Windows-1252; empty where the program fills the control
    int x, y, width, height;
    uint32_t style;   // DS_ bits
};

struct DialogResource {
    const char* caption; // Windows-1252
    int width, height;   // client area, dialog units
    const char* fontName;
    int fontPoints;
    const DialogControlResource* controls;
    int controlCount;
};
