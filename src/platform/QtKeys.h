#pragma once

// Keyboard events of the desktop become the key messages of the program's windows: virtual-key
// codes for WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP while the left Alt key is held,
// for Alt itself and for F10) and Windows-1252 characters for WM_CHAR. Characters typed with the
// left Alt key held give no WM_CHAR. Auto-repeat gives further key-downs without key-ups.
//
// The inputs are the values of a Qt key event (key, modifier bits, the X11 key code and key
// symbol, the text as UTF-8), so the rules can be checked without a desktop.

#include <cstdint>
#include <string>
#include <vector>

struct KeyEventInput {
    int qtKey = 0;
    uint32_t modifiers = 0;   // Qt::KeyboardModifiers bits
    uint32_t scanCode = 0;    // X11 key code (physical key), 0 when unknown
    uint32_t nativeKey = 0;   // X11 key symbol, 0 when unknown
    std::string text;         // UTF-8
    bool pressed = true;
    bool autoRepeat = false;
};

struct KeyMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
};

struct KeyTranslation {
    std::vector<KeyMessage> messages;
    // Virtual keys whose physical state this event changes (the generic one and, for Shift,
    // Ctrl and Alt, the left or right variant), and the new state.
    std::vector<int> stateKeys;
    bool down = false;
};

// The virtual-key code of a key event, 0 when the key has none.
int virtualKeyOf(const KeyEventInput& event);
KeyTranslation translateKeyEvent(const KeyEventInput& event);
