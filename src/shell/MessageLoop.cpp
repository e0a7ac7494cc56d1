/*
 * Alternates between dispatching messages and rendering, and decides afresh on each turn whether
 * to wait, since a dispatched message may change the active window.
 */
#include "shell/MessageLoop.h"

#include "platform/Platform.h"
#include "shell/Canvas.h"
#include "shell/ToplevelWindow.h"

#include <algorithm>

namespace {

void renderActiveViews()
{
    // Rendering may open or close windows; each one is checked before it renders.
    for (ToplevelWindow* w : ToplevelWindow::all()) {
        // Fetched again for each window: w may have been destroyed by an earlier render, so its
        // address is looked up before it is dereferenced.
        const auto live = ToplevelWindow::all();
        if (std::find(live.begin(), live.end(), w) == live.end())
            continue;
        if (w->active && w->canvas)
            w->canvas->render();
    }
}

} // namespace

void runMessageLoop()
{
    Message message;
    for (;;) {
        bool taken;
        if (ToplevelWindow::activeWindow() != nullptr) {
            taken = platform().peekMessage(message);
            // peekMessage() delivers WM_QUIT as a message, whereas getMessage() below reports the
            // end by returning false.
            if (taken && message.message == WM_QUIT)
                return;
        } else {
            if (!platform().getMessage(message))
                return;
            taken = true;
        }
        if (taken)
            platform().dispatchMessage(message);
        else
            renderActiveViews();
    }
}
