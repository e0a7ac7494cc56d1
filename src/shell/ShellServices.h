#pragma once

// What the shell calls of the parts of the program above it, handed to it by the program's
// composition root (src/app) and passed from window to window. A function left empty means the
// program has no such part: no viewer (a window then keeps the map it was given), nothing to
// prepare or release, no manual, no graphics adapter to describe. Tests fill in their own.

#include "shell/Canvas.h"

#include <functional>
#include <memory>

class MapDocument;
class ToplevelWindow;
struct AdapterDescription;

struct ShellServices {
    // The view for a window, showing the map (which it takes); null when there is none.
    std::function<std::unique_ptr<Canvas>(ToplevelWindow& owner, std::unique_ptr<MapDocument>& map, bool windowed)>
        createViewer;
    // Start-up draws the built-in images once; the end of the program releases the input devices.
    std::function<void()> prepareBuiltinImages;
    std::function<void()> releaseInput;
    // The manual in the user's browser.
    std::function<void()> openManual;
    // The graphics lines of the system information; false when there is no adapter to describe.
    std::function<bool(AdapterDescription& description)> describeAdapter;
};
