// Desktop key events as the program's key messages.

#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/QtKeys.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Shift = Qt::ShiftModifier;
constexpr uint32_t Ctrl = Qt::ControlModifier;
constexpr uint32_t Alt = Qt::AltModifier;
constexpr uint32_t Keypad = Qt::KeypadModifier;

// The messages in `out` are expected in exactly this order, and an empty list means the event must
// produce nothing.
struct Case {
    const char* what;
    KeyEventInput in;
    std::vector<KeyMessage> out;
};

// `text` holds UTF-8 bytes. `pressed` and `autoRepeat` keep their defaults, which therefore have
// to describe a first press.
KeyEventInput press(int key, uint32_t modifiers = 0, const char* text = "", uint32_t scanCode = 0, uint32_t nativeKey = 0)
{
    KeyEventInput e;
    e.qtKey = key;
    e.modifiers = modifiers;
    e.text = text;
    e.scanCode = scanCode;
    e.nativeKey = nativeKey;
    return e;
}

// A release carries neither text nor scan code, so its translation has only the key, the modifiers
// and the native key to go by.
KeyEventInput release(int key, uint32_t modifiers = 0, uint32_t nativeKey = 0)
{
    KeyEventInput e = press(key, modifiers, "", 0, nativeKey);
    e.pressed = false;
    return e;
}

} // namespace

TEST(Keys, EventsBecomeKeyAndCharacterMessages)
{
    // Qt can report a held key as pairs of release and press, while Windows repeats only the
    // key-down. The repeated release must therefore vanish and the repeated press pass through.
    KeyEventInput repeatRelease = release(Qt::Key_N);
    repeatRelease.autoRepeat = true;
    KeyEventInput repeatPress = press(Qt::Key_N, 0, "n");
    repeatPress.autoRepeat = true;
    // Where Qt names the typed character, the scan code finds the physical key: Key_Slash with
    // scan code 16 gives '7' and then the character '/'. Characters arrive as Windows-1252, so the
    // UTF-8 bytes C3 A4 become 0xE4, the euro sign becomes 0x80, and a character without a place
    // there becomes '?'. Alt and F10 turn key messages into system ones, and Alt suppresses the
    // character; AltGr does neither. A key without a known code still delivers its text.
    const Case cases[] = {
        {"letter", press(Qt::Key_N, 0, "n", 57), {{WM_KEYDOWN, 'N'}, {WM_CHAR, 'n'}}},
        {"capital", press(Qt::Key_N, Shift, "N", 57), {{WM_KEYDOWN, 'N'}, {WM_CHAR, 'N'}}},
        {"letter up", release(Qt::Key_N), {{WM_KEYUP, 'N'}}},
        {"repeat press", repeatPress, {{WM_KEYDOWN, 'N'}, {WM_CHAR, 'n'}}},
        {"repeat release", repeatRelease, {}},
        {"shifted digit stays the digit", press(Qt::Key_Slash, Shift, "/", 16), {{WM_KEYDOWN, '7'}, {WM_CHAR, '/'}}},
        {"zero of the digit row", press(Qt::Key_Equal, Shift, "=", 19), {{WM_KEYDOWN, '0'}, {WM_CHAR, '='}}},
        {"keypad digit", press(Qt::Key_7, Keypad, "7", 79), {{WM_KEYDOWN, VK_NUMPAD0 + 7}, {WM_CHAR, '7'}}},
        {"keypad plus", press(Qt::Key_Plus, Keypad, "+", 86), {{WM_KEYDOWN, VK_ADD}, {WM_CHAR, '+'}}},
        {"main plus", press(Qt::Key_Plus, 0, "+", 35), {{WM_KEYDOWN, VK_OEM_PLUS}, {WM_CHAR, '+'}}},
        {"question mark", press(Qt::Key_Question, Shift, "?", 20), {{WM_KEYDOWN, VK_OEM_4}, {WM_CHAR, '?'}}},
        {"umlaut", press(Qt::Key_Adiaeresis, 0, "\xC3\xA4", 48), {{WM_KEYDOWN, VK_OEM_7}, {WM_CHAR, 0xE4}}},
        {"euro with AltGr", press(Qt::Key_E, 0, "\xE2\x82\xAC", 26), {{WM_KEYDOWN, 'E'}, {WM_CHAR, 0x80}}},
        {"character outside the code page", press(Qt::Key_A, 0, "\xE6\x98\x9F"), {{WM_KEYDOWN, 'A'}, {WM_CHAR, '?'}}},
        {"return", press(Qt::Key_Return, 0, "\r"), {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}}},
        {"escape", press(Qt::Key_Escape, 0, "\x1b"), {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 0x1B}}},
        {"tab", press(Qt::Key_Tab, 0, "\t"), {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, '\t'}}},
        {"delete types nothing", press(Qt::Key_Delete, 0, "\x7f"), {{WM_KEYDOWN, VK_DELETE}}},
        {"control letter", press(Qt::Key_C, Ctrl, "\x03"), {{WM_KEYDOWN, 'C'}, {WM_CHAR, 0x03}}},
        {"arrow", press(Qt::Key_Left), {{WM_KEYDOWN, VK_LEFT}}},
        {"page down", press(Qt::Key_PageDown), {{WM_KEYDOWN, VK_NEXT}}},
        {"F11", press(Qt::Key_F11), {{WM_KEYDOWN, VK_F11}}},
        {"F10 is a system key", press(Qt::Key_F10), {{WM_SYSKEYDOWN, VK_F10}}},
        {"Alt+F4", press(Qt::Key_F4, Alt), {{WM_SYSKEYDOWN, VK_F4}}},
        {"Alt+F4 up", release(Qt::Key_F4, Alt), {{WM_SYSKEYUP, VK_F4}}},
        {"Alt+letter types nothing", press(Qt::Key_X, Alt, "x"), {{WM_SYSKEYDOWN, 'X'}}},
        {"left Alt", press(Qt::Key_Alt, Alt, "", 64, 0xffe9), {{WM_SYSKEYDOWN, VK_MENU}}},
        {"left Alt up", release(Qt::Key_Alt, 0, 0xffe9), {{WM_SYSKEYUP, VK_MENU}}},
        {"AltGr", press(Qt::Key_AltGr, 0, "", 108, 0xfe03), {{WM_KEYDOWN, VK_MENU}}},
        {"Windows key", press(Qt::Key_Super_L, 0, "", 133, 0xffeb), {{WM_KEYDOWN, VK_LWIN}}},
        {"Windows key as Meta", press(Qt::Key_Meta, Qt::MetaModifier, "", 133, 0xffe7), {{WM_KEYDOWN, VK_LWIN}}},
        {"unknown key still types", press(Qt::Key_At, 0, "@", 24), {{WM_CHAR, '@'}}},
    };
    for (const Case& c : cases) {
        KeyTranslation t = translateKeyEvent(c.in);
        // Must be an ASSERT, because the loop indexes both lists by the expected size. A mismatch
        // ends the whole test, so later cases are not tried.
        ASSERT_EQ(t.messages.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(t.messages[i].message, c.out[i].message) << c.what << " #" << i;
            EXPECT_EQ(t.messages[i].wParam, c.out[i].wParam) << c.what << " #" << i;
        }
    }
}

TEST(Keys, ModifierKeysReportWhichSideWentDown)
{
    // `keys` lists the general code first and the sided one after it. The native key decides the
    // side: for the same Qt key, 0xffe1 gives VK_LSHIFT and 0xffe2 gives VK_RSHIFT. AltGr counts
    // as the right Alt, and an ordinary key stands alone.
    struct SideCase {
        KeyEventInput in;
        std::vector<int> keys;
        bool down;
    } cases[] = {
        {press(Qt::Key_Shift, Shift, "", 50, 0xffe1), {VK_SHIFT, VK_LSHIFT}, true},
        {press(Qt::Key_Shift, Shift, "", 62, 0xffe2), {VK_SHIFT, VK_RSHIFT}, true},
        {press(Qt::Key_Control, Ctrl, "", 105, 0xffe4), {VK_CONTROL, VK_RCONTROL}, true},
        {press(Qt::Key_Alt, Alt, "", 64, 0xffe9), {VK_MENU, VK_LMENU}, true},
        {press(Qt::Key_AltGr, 0, "", 108, 0xfe03), {VK_MENU, VK_RMENU}, true},
        {release(Qt::Key_Control, 0, 0xffe3), {VK_CONTROL, VK_LCONTROL}, false},
        {press(Qt::Key_N, 0, "n"), {'N'}, true},
    };
    for (const SideCase& c : cases) {
        KeyTranslation t = translateKeyEvent(c.in);
        // Vector equality checks the order too. The label is Qt's key number, so both Shift rows
        // print the same one.
        EXPECT_EQ(t.stateKeys, c.keys) << c.in.qtKey;
        EXPECT_EQ(t.down, c.down) << c.in.qtKey;
    }
}
