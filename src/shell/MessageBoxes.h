#pragma once

// The program's common message boxes.

#include "foundation/Text.h"
#include "platform/Messages.h"

#include <cstdint>

class Canvas;
struct ShellServices;

// A box owned by the active window (none when there is none), titled "Astrava-Meldung".
int showMessage(const Text& text, uint32_t type);

// Long texts in pages of at most 16 lines, each page with OK and Cancel; Cancel stops at once.
void showPagedMessage(WindowHandle owner, const Text& text);

// The machine description (with the graphics adapter the services describe), and the view's
// status when there is a view, titled "Astrava-Info".
void showInfoBox(WindowHandle owner, Canvas* canvas, const ShellServices& services);

// Closes the active view, shows the text (or "interner Fehler") and ends the process.
[[noreturn]] void fatalError(const char* text = nullptr);
