// ToplevelWindow: turning a file name into a map shown in the window.

#include "shell/ToplevelWindow.h"

#include "shell/Canvas.h"
#include "shell/MessageBoxes.h"
#include "xml/XmlNode.h"

namespace {

// The map shown when full screen is asked for without a document: an empty universe around one
// unnamed system at the origin.
constexpr const char* builtinMap =
    "<sxmap\n"
    "name=\"keine Karte geladen\"\n"
    "type=\"universe\"\n"
    "center=\"0,0,0\"\n"
    "radius=\"100\"\n"
    "rasterWidth=\"3.125\"\n"
    "view=\"100, 1.5, 0.3\">\n"
    "<system\n"
    "name=\"\xA0\"\n"
    "position=\"0,0,0\"\n"
    "comment=\"Zentrum des Koordinatensystems\"/>\n"
    "</sxmap>\n";

} // namespace

const char* ToplevelWindow::builtinMapText()
{
    return builtinMap;
}

void ToplevelWindow::openDocument(const Text& path)
{
    const Text resolved = services().findDataFile(path, "Maps", nullptr);
    Text messages("\xD6" "ffne ");
    messages.append(resolved);
    messages.append("...\n\n");
    std::unique_ptr<XmlNode> node = services().readDocumentFile(resolved, messages);
    if (!node) {
        reportLoadError(messages);
    } else if (!node->isElement()) {
        messages.append("XML-Fehler!");
        reportLoadError(messages);
    } else {
        showDocument(static_cast<XmlElement&>(*node), messages);
    }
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
    ToplevelWindow* owner = activeWindow();
    platform().messageBox(owner ? owner->window : 0, messages, "Astrava: Ladefehler", MB_ICONWARNING);
}

void ToplevelWindow::showDocument(XmlElement& root, Text& messages)
{
    if (root.name == "sxmap") {
        std::unique_ptr<LoadedMap> map = services().buildMap(root, messages);
        if (!map || !map->valid()) {
            if (canvas && !canvas->windowed())
                canvas->toggleFullScreen();
            messages.append("\nKarte wurde *nicht* geladen.");
            showPagedMessage(window, messages);
            return;
        }
        if (canvas) {
            if (!services().reinitialiseViewer(*canvas, map)) {
                destroyCanvas();
                showMessage("Interner Fehler, Karte kann nicht geladen werden", MB_ICONERROR);
                return;
            }
        } else {
            canvas = services().createViewer(*this, map, windowed);
            if (!canvas) {
                // No view can show it yet; the window keeps the map.
                keptMap = std::move(map);
                return;
            }
            keptMap.reset();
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
        return;
    }
    if (root.name == "system" || root.name == "config" || root.name == "library") {
        messages.append(root.name);
        messages.append("-Dateien k\xF6nnen nicht angezeigt werden\n");
    } else {
        messages.append("unbekanntes Root-Tag <");
        messages.append(root.name);
        messages.append(">\n");
    }
    showPagedMessage(window, messages);
}

void ToplevelWindow::showBuiltinMap()
{
    Text messages;
    std::unique_ptr<XmlNode> node = services().readDocumentText(builtinMap, messages);
    if (node && node->isElement()) {
        Text empty;
        showDocument(static_cast<XmlElement&>(*node), empty);
    }
}

void ToplevelWindow::chooseAndOpenDocument()
{
    // An earlier dialog may have moved the current directory; the dialog starts in Maps.
    platform().setCurrentDirectory(services().installDir());
    OpenFileRequest request;
    request.owner = 0;
    request.filters = {FileFilter{"SX-Karten (*.sxmap)", "*.sxmap"}, FileFilter{"Alle Dateien (*.*)", "*.*"}};
    request.initialFile = "Maps/*.sxmap";
    request.defaultExtension = "*.sxmap";
    request.bufferSize = 256;
    const OpenFileResult result = platform().openFileDialog(request);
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
    const Text file = count == 1 ? platform().droppedFile(drop, 0) : Text();
    platform().releaseDrop(drop);
    if (count == 1)
        openDocument(file);
}
