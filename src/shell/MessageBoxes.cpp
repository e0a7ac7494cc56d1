#include "shell/MessageBoxes.h"

#include "platform/Platform.h"
#include "shell/Canvas.h"
#include "shell/SystemInfo.h"
#include "shell/ToplevelWindow.h"

#include <cstdlib>

namespace {

constexpr int linesPerBox = 16;

const char* const messageTitle = "Astrava-Meldung";

} // namespace

int showMessage(const Text& text, uint32_t type)
{
    ToplevelWindow* active = ToplevelWindow::activeWindow();
    return platform().messageBox(active ? active->window : 0, text, messageTitle, type);
}

void showPagedMessage(WindowHandle owner, const Text& text)
{
    const int lines = text.count('\n') + 1;
    if (lines <= linesPerBox) {
        showMessage(text, MB_ICONWARNING);
        return;
    }
    const int pages = (lines + linesPerBox - 1) / linesPerBox;
    const int perPage = (lines + pages - 1) / pages;
    const char* rest = text.c_str();
    for (;;) {
        // Find the perPage-th line feed from here; without one the rest is the last piece.
        const char* cut = rest;
        int found = 0;
        for (const char* p = rest; *p; ++p) {
            if (*p == '\n' && ++found == perPage) {
                cut = p;
                break;
            }
        }
        if (found < perPage)
            break;
        Text page;
        page.assign(rest, static_cast<int>(cut - rest));
        if (platform().messageBox(owner, page, messageTitle, MB_ICONWARNING | MB_OKCANCEL) == IDCANCEL)
            return;
        rest = cut + 1;
    }
    if (*rest != '\0')
        showMessage(rest, MB_ICONWARNING);
}

void showInfoBox(WindowHandle owner, Canvas* canvas, const ShellServices& services)
{
    Text text;
    systemInfo(text, false, services);
    if (canvas != nullptr)
        canvas->statusText(text, true); // a message box shows no layout bytes
    platform().messageBox(owner, text, "Astrava-Info", MB_OK);
}

void fatalError(const char* text)
{
    // A full-screen view gives the screen back before the box appears.
    if (ToplevelWindow* active = ToplevelWindow::activeWindow())
        ToplevelWindow::destroy(active);
    platform().messageBox(0, (text && *text) ? text : "interner Fehler", "Astrava: Fataler Fehler", MB_ICONWARNING);
    platform().exitProcess(0);
    std::abort(); // not reached: the platform ends the process
}
