// ToplevelWindow: turning a file name into a map shown in the window.

#include "shell/ToplevelWindow.h"

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "mapdoc/DocumentLoader.h"
#include "shell/Canvas.h"
#include "shell/MessageBoxes.h"
#include "shell/ShellServices.h"

// The caption and screen-saver steps depend on the canvas, not on the load's outcome: without a
// viewer there is none, and after a failed load an earlier one may still be there.
void ToplevelWindow::openDocument(const Text& path)
{
    DocumentLoad load = loadDocumentFile(path, globalSettings());
    showDocument(load);
    if (canvas) {
        canvas->showMapCaption();
        if (screenSaver) {
            canvas->startScreenSaver(1);
            platform().setCursorHidden(window, true);
            cursorHidden = true;
        }
    }
}

void ToplevelWindow::reportLoadError(const Text& messages)
{
    // The box must be seen: a full-screen view becomes a window first.
    if (canvas && !canvas->windowed())
        canvas->toggleFullScreen();
    // The box belongs to the window that renders, which need not be this one; with none rendering
    // it has no owner.
    ToplevelWindow* owner = activeWindow();
    platform().messageBox(owner ? owner->window : 0, messages, "Astrava: Ladefehler", MB_ICONWARNING);
}

void ToplevelWindow::showDocument(DocumentLoad& load)
{
    // Only MapLoaded gets past this switch, so the other outcomes leave `canvas` and `keptMap` as
    // they were.
    switch (load.outcome) {
    case DocumentOutcome::NoDocument:
    case DocumentOutcome::NotAnElement:
        reportLoadError(load.messages);
        return;
    case DocumentOutcome::MapInvalid:
        // The view keeps showing its map; a full-screen one becomes a window for the message.
        if (canvas && !canvas->windowed())
            canvas->toggleFullScreen();
        showPagedMessage(window, load.messages);
        return;
    case DocumentOutcome::NotShowable:
    case DocumentOutcome::UnknownRoot:
        showPagedMessage(window, load.messages);
        return;
    case DocumentOutcome::MapLoaded:
        break;
    }
    if (canvas) {
        // An existing view takes the new map itself; when that fails it is destroyed, and the
        // window is left without a view.
        if (!canvas->reinitialise(load.map)) {
            destroyCanvas();
            showMessage("Interner Fehler, Karte kann nicht geladen werden", MB_ICONERROR);
            return;
        }
    } else {
        if (services.createViewer)
            canvas = services.createViewer(*this, load.map, windowed);
        // Null covers both cases: no createViewer is installed, or it returned no canvas.
        if (!canvas) {
            // No view can show it yet; the window keeps the map.
            keptMap = std::move(load.map);
            return;
        }
        keptMap.reset();
        // A canvas without a device must not stay in `canvas`, or the next document would try to
        // reinitialise it.
        if (!canvas->createDevice()) {
            destroyCanvas();
            showMessage("Nicht behebbarer DirectX-Fehler", MB_ICONERROR);
            return;
        }
        canvas->showWelcome();
    }
    if (canvas->windowed())
        updateTitle();
    activate();
}

void ToplevelWindow::showBuiltinMap()
{
    DocumentLoad load = loadBuiltinMap(globalSettings());
    // These two outcomes end silently here, while showDocument would report them in a box.
    if (load.outcome != DocumentOutcome::NoDocument && load.outcome != DocumentOutcome::NotAnElement)
        showDocument(load);
}

void ToplevelWindow::chooseAndOpenDocument()
{
    // An earlier dialog may have moved the current directory; the dialog starts in Maps.
    platform().setCurrentDirectory(InstallDir);
    OpenFileRequest request;
    request.owner = 0;
    request.filters = {FileFilter{"SX-Karten (*.sxmap)", "*.sxmap"}, FileFilter{"Alle Dateien (*.*)", "*.*"}};
    // This relative path depends on the current directory set above.
    request.initialFile = "Maps/*.sxmap";
    request.defaultExtension = "*.sxmap";
    request.bufferSize = 256;
    const OpenFileResult result = platform().openFileDialog(request);
    // An outcome that is neither Failed nor Chosen ends without a message and without loading.
    if (result.outcome == OpenFileResult::Failed)
        showMessage("Datei konnte nicht ge\xF6" "ffnet werden", MB_ICONWARNING);
    if (canvas)
        canvas->readModifiers();
    if (result.outcome == OpenFileResult::Chosen)
        openDocument(result.path);
}

void ToplevelWindow::onDropFiles(uintptr_t drop)
{
    platform().setForeground(window);
    const int count = platform().droppedFileCount(drop);
    if (count > 1)
        showPagedMessage(window, "Bitte immer nur eine Datei in das Fenster ziehen!");
    // The name is fetched before releaseDrop gives up the drop handle, and loading starts after
    // that. With three files the name stays empty and nothing is opened.
    const Text file = count == 1 ? platform().droppedFile(drop, 0) : Text();
    platform().releaseDrop(drop);
    if (count == 1)
        openDocument(file);
}
