#pragma once

// The preview window on the X11 desktop, through Qt: a native child window inside the foreign
// parent (or a frameless window over the whole screen for parent 0). The parent is looked up
// on the X server first, so a wrong window id ends the preview instead of drawing nowhere.
// While the window waits for messages it watches its parent: when the parent goes away (the
// X server takes the child with it) the window gets WM_DESTROY; when the parent changes its
// size the window follows. Without an X11 desktop only parent 0 can be shown.
// Needs the Qt application of QtPlatform.

#include "platform/preview/PreviewHost.h"

#include <memory>

class QtPreviewHost final : public PreviewHost {
public:
    QtPreviewHost();
    ~QtPreviewHost() override;

    bool createWindow(uint64_t parent, const char* title) override;
    bool loadPicture(const PictureResource& picture) override;
    void showWindow() override;
    bool getMessage(Message& message) override;
    void postQuitMessage(int exitCode) override;
    void defaultProcedure(const Message& message) override;
    void stretchPicture() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
