#pragma once

// The message vocabulary of the program's windows. The logic was written in the terms of a
// message-driven window system, so its windows keep receiving those messages, with the numbers
// and parameters it reads; the backends turn their own events into them.

#include <cstdint>

// A window of the platform; 0 stands for none (and, as a parent, for the desktop).
using WindowHandle = uint32_t;
// A menu (a menu bar or a drop-down menu); 0 stands for none.
using MenuHandle = uint32_t;

struct Message {
    WindowHandle window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The procedure of a window class: receives every message of every window of the class.
using WindowProcedureFn = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Message numbers.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;          // wParam: SIZE_ kind; lParam: client width | height << 16
constexpr uint32_t WM_ACTIVATE = 0x0006;      // low word of wParam: WA_ state
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;          // wParam: exit code
constexpr uint32_t WM_KEYDOWN = 0x0100;       // wParam: virtual-key code
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;          // wParam: Windows-1252 character
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;    // keys pressed with the left Alt key held, F10, Alt itself
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;       // wParam: command id; lParam 0 for menus
constexpr uint32_t WM_MOUSEMOVE = 0x0200;     // wParam: MK_ flags; lParam: x | y << 16 (client)
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_DROPFILES = 0x0233;     // wParam: drop handle (Platform::droppedFileCount ...)
constexpr uint32_t WM_USER = 0x0400;

// WM_SIZE kinds.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
constexpr uintptr_t WA_INACTIVE = 0;
constexpr uintptr_t WA_ACTIVE = 1;

// Mouse-message key flags.
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;

// Window styles.
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr uint32_t WS_CHILD = 0x40000000;

// Position and size meaning "let the window system choose".
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

inline intptr_t makeLParam(int low, int high)
{
    return static_cast<intptr_t>(static_cast<uint32_t>(low & 0xFFFF) | (static_cast<uint32_t>(high & 0xFFFF) << 16));
}
inline int lowWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int highWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
inline int lowWord(intptr_t v) { return lowWord(static_cast<uintptr_t>(v)); }
inline int highWord(intptr_t v) { return highWord(static_cast<uintptr_t>(v)); }
