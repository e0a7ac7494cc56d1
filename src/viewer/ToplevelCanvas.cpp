/*
 * Constructs the window's canvas and its owner side.
 */
#include "viewer/ToplevelCanvas.h"

ToplevelCanvasOwner::ToplevelCanvasOwner(ToplevelWindow& window) : toplevel(window), menu(window.menu) {}

// menu binds to ownerSide's copy, not window.menu, so the view and the owner callbacks share one
// WindowMenu.
ToplevelCanvas::ToplevelCanvas(ToplevelWindow& window, CanvasEnvironment& environment, const CanvasSettings& settings,
                               bool windowed, std::unique_ptr<CanvasInput> input)
    : ToplevelCanvasOwnerSlot(window),
      D3DCanvas(ownerSide, environment, settings, windowed, std::move(input)),
      toplevel(window),
      menu(ownerSide.menu)
{
}

ToplevelCanvas::~ToplevelCanvas() = default;
