#pragma once

// The parts of the program above the shell that it calls: they put themselves in here when the
// program starts. The map viewer is made through `createViewer`; while the program has none,
// a window keeps the map it was given. Tests put their own parts in.

#include "shell/Canvas.h"

#include <functional>
#include <memory>

class MapDocument;
class ToplevelWindow;

struct ProgramParts {
    // The view for a window, showing the map (which it takes); null when there is none.
    std::function<std::unique_ptr<Canvas>(ToplevelWindow& owner, std::unique_ptr<MapDocument>& map, bool windowed)>
        createViewer;
    // Start-up draws the built-in images once; the end of the program releases the input devices.
    std::function<void()> prepareBuiltinImages;
    std::function<void()> releaseInput;
    // The manual in the user's browser.
    std::function<void()> openManual;
};

// The process's parts. Until something else is put in, there is no viewer, nothing to prepare
// or release, and the manual is opened through the desktop.
ProgramParts& programParts();
