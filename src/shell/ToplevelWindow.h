#pragma once

// One frame window of the program: title bar, menu bar (when the settings want one) and a
// client area that the 3-D view fills once a document is shown. There can be several; the
// program ends when the last one is gone.
//
// A ToplevelWindow belongs to its window: it is made with `open` and deleted when its window
// is destroyed (or, at the end of the process, by its window class).

#include "foundation/Text.h"
#include "platform/Platform.h"
#include "platform/WindowClass.h"
#include "shell/WindowMenu.h"

#include <memory>

class Canvas;
class MapDocument;
struct DocumentLoad;
struct ShellServices;

class ToplevelWindow final : public WindowObject {
public:
    // The services are the program's; every window it opens gets them too.
    ToplevelWindow(ShellServices& services, bool fullScreen, bool screenSaver, const Text& document);
    ~ToplevelWindow() override;

    // A new window; null (after a message) when its window cannot be made. A window class that
    // cannot be registered is fatal.
    static ToplevelWindow* open(ShellServices& services, bool fullScreen, bool screenSaver, const Text& document);
    // Ends a window object together with its window.
    static void destroy(ToplevelWindow* window);

    static intptr_t windowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    intptr_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    void activate();
    void deactivate();
    void updateTitle();
    void saveWindowRect();
    void restoreWindowRect();
    void fullScreenWithoutDocument();
    void onCommand(uint32_t id);
    void onKey(int key, bool isChar);

    // Documents.
    void openDocument(const Text& path);
    void chooseAndOpenDocument();
    void onDropFiles(uintptr_t drop);
    // Shows what the document loader made of a file: the map, or the messages.
    void showDocument(DocumentLoad& load);
    void showBuiltinMap();

    // The class of all top-level windows, and the one of them that renders (null or a window
    // with a view).
    static WindowClass& windowClass();
    static ToplevelWindow* activeWindow();
    // The windows alive, in creation order.
    static std::vector<ToplevelWindow*> all();

    // The fixed notice in every title bar.
    static const char* const titleNotice;

    ShellServices& services;
    unsigned clientWidth = 0;
    unsigned clientHeight = 0;
    WindowHandle window = 0;
    bool inSizeMove = false;
    bool maximizedSeen = false;
    bool active = false;
    bool resizeCanvas = true;
    bool windowed = true;
    bool screenSaver = false;
    Text document;
    std::unique_ptr<Canvas> canvas;
    WindowMenu menu;
    WindowRect restoreRect;
    // The view hid the mouse cursor (full-screen start, screen-saver operation).
    bool cursorHidden = false;
    // A valid map that no view shows, kept while the program has no viewer.
    std::unique_ptr<MapDocument> keptMap;

private:
    void reportLoadError(const Text& messages);
    void openManual();
    void destroyCanvas();
};
