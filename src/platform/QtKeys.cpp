/*
 * Turns a key event as Qt reports it into virtual keys and the window messages that go with them.
 * The key is first reduced to one virtual key, from its place on the keyboard for the digit row
 * and from Qt's key code otherwise. A second step finds the left or right variant, and
 * translateKeyEvent combines both into the key states to change, a key message and the characters
 * typed. Nothing is kept between events, so the result depends on the event alone.
 */
#include "platform/QtKeys.h"

#include "foundation/Encoding.h"
#include "foundation/Text.h"
#include "platform/Keys.h"
#include "platform/Messages.h"

#include <QtCore/qnamespace.h>

namespace {

// X11 key symbols of the keys that exist twice.
constexpr uint32_t XK_Shift_R = 0xffe2;
constexpr uint32_t XK_Control_R = 0xffe4;
constexpr uint32_t XK_Alt_R = 0xffea;
// The symbol many layouts give to Alt Gr, which counts as the right Alt key below.
constexpr uint32_t XK_ISO_Level3_Shift = 0xfe03;
constexpr uint32_t XK_Super_R = 0xffec;

// X11 key codes of the digit row: 1 ... 9, 0. Shifted digits give other symbols on most
// layouts, while the virtual key stays the digit.
constexpr uint32_t firstDigitRowCode = 10;
constexpr uint32_t lastDigitRowCode = 19;

struct KeyPair {
    int qtKey;
    int virtualKey;
};

// Several Qt keys may lead to one virtual key, because Qt names the character while the virtual
// key names the key: '+', '*' and '~' all become VK_OEM_PLUS. Each Qt key should stand here once,
// as lookUp stops at the first match.
constexpr KeyPair plainKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Home, VK_HOME},         {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},         {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},        {Qt::Key_Meta, VK_LWIN},         {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},      {Qt::Key_Menu, VK_APPS},         {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Space, VK_SPACE},
    // Punctuation, as the keys of a German keyboard report it in either shift state.
    {Qt::Key_Plus, VK_OEM_PLUS},     {Qt::Key_Asterisk, VK_OEM_PLUS}, {Qt::Key_AsciiTilde, VK_OEM_PLUS},
    {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Semicolon, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Colon, VK_OEM_PERIOD},
    {Qt::Key_NumberSign, VK_OEM_2},  {Qt::Key_Apostrophe, VK_OEM_2},
    {Qt::Key_ssharp, VK_OEM_4},      {Qt::Key_Question, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_4},
    {Qt::Key_AsciiCircum, VK_OEM_5}, {Qt::Key_degree, VK_OEM_5},      {Qt::Key_Dead_Circumflex, VK_OEM_5},
    {Qt::Key_acute, VK_OEM_6},       {Qt::Key_QuoteLeft, VK_OEM_6},   {Qt::Key_Dead_Acute, VK_OEM_6},
    {Qt::Key_Dead_Grave, VK_OEM_6},  {Qt::Key_Adiaeresis, VK_OEM_7},  {Qt::Key_Odiaeresis, VK_OEM_3},
    {Qt::Key_Udiaeresis, VK_OEM_1},  {Qt::Key_Less, VK_OEM_102},      {Qt::Key_Greater, VK_OEM_102},
    {Qt::Key_Bar, VK_OEM_102},
};

// Qt gives these the same codes as the keys of the main block, so this table must be tried first
// for keypad events.
constexpr KeyPair keypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},      {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};

int lookUp(const KeyPair* begin, const KeyPair* end, int qtKey)
{
    for (const KeyPair* p = begin; p != end; ++p) {
        if (p->qtKey == qtKey)
            return p->virtualKey;
    }
    // 0 means that there is no virtual key; callers rely on it.
    return 0;
}

// The left or right variant of Shift, Ctrl and Alt.
int sideKeyOf(int virtualKey, const KeyEventInput& event)
{
    // Returns 0 when there is no second key to record. Without a native symbol that says
    // otherwise, Shift, Ctrl and Alt count as left.
    switch (virtualKey) {
    case VK_SHIFT:
        return event.nativeKey == XK_Shift_R ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return event.nativeKey == XK_Control_R ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return (event.qtKey == Qt::Key_AltGr || event.nativeKey == XK_Alt_R || event.nativeKey == XK_ISO_Level3_Shift)
                   ? VK_RMENU
                   : VK_LMENU;
    case VK_LWIN:
        // The left key needs no variant, since VK_LWIN already names a side.
        return event.nativeKey == XK_Super_R ? VK_RWIN : 0;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyOf(const KeyEventInput& event)
{
    const int key = event.qtKey;
    const bool keypad = (event.modifiers & Qt::KeypadModifier) != 0;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + (key - Qt::Key_0);
        // Keypad keys missing from the table, such as Enter and the arrows, go on to the general
        // rules below.
        if (int vk = lookUp(std::begin(keypadKeys), std::end(keypadKeys), key))
            return vk;
    } else if (event.scanCode >= firstDigitRowCode && event.scanCode <= lastDigitRowCode) {
        // The place on the keyboard decides, not the character. Code 16 gives '1' + 6 = '7', even
        // if Shift made it a '/'. Code 19 is handled apart because 0 comes after 9 in the row.
        return event.scanCode == lastDigitRowCode ? '0' : static_cast<int>('1' + (event.scanCode - firstDigitRowCode));
    }
    // For letters and digits Qt's codes and the virtual keys are both the ASCII values, so no
    // table is needed.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    return lookUp(std::begin(plainKeys), std::end(plainKeys), key);
}

KeyTranslation translateKeyEvent(const KeyEventInput& event)
{
    KeyTranslation t;
    const int vk = virtualKeyOf(event);
    const int side = sideKeyOf(vk, event);
    const bool leftAltHeld = (event.modifiers & Qt::AltModifier) != 0;
    // System keys are the left Alt itself, F10, and any other key while Alt is held, so Alt+F4
    // arrives as WM_SYSKEYDOWN. The right Alt key stays an ordinary key.
    const bool system = (vk == VK_MENU && side == VK_LMENU) || vk == VK_F10 || (leftAltHeld && vk != VK_MENU);

    // The result is still empty here, so a held key is not reported as up between two repeats.
    if (!event.pressed && event.autoRepeat)
        return t; // the desktop reports repeats as release and press; only the presses count

    // The state is kept for the general key and its side, VK_SHIFT and VK_RSHIFT for instance,
    // while the message carries only the general one.
    if (vk != 0) {
        t.stateKeys.push_back(vk);
        if (side != 0)
            t.stateKeys.push_back(side);
        t.down = event.pressed;
        uint32_t message = event.pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        t.messages.push_back(KeyMessage{message, static_cast<uintptr_t>(vk)});
    }

    // Characters follow their key message and come only with a press. This does not depend on vk,
    // so a key without a virtual key can still type. With Alt held no WM_CHAR is made.
    if (event.pressed && !leftAltHeld && !event.text.empty()) {
        // A character the code page lacks arrives as '?'.
        const Text chars = utf8ToCp1252(event.text);
        for (int i = 0; i < chars.length(); ++i) {
            // Unsigned, because a code page byte above 127 could otherwise turn negative: 0xE4
            // must arrive as 228.
            const auto c = static_cast<unsigned char>(chars.at(i));
            if (c == 0x7F)
                continue; // Delete gives no character
            t.messages.push_back(KeyMessage{WM_CHAR, c});
        }
    }
    return t;
}
