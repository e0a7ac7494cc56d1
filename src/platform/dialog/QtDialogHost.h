#pragma once

// Dialogs on the desktop, with Qt Widgets: a fixed-size dialog window with caption and close
// box, its controls placed from the resource's dialog units measured in the resource's font
// (or the face the desktop puts in its place). Tab order is the resource's order. Escape, the
// close box and the buttons are reported as commands; the dialog closes only by endDialog.
// Needs the Qt application of QtPlatform.

#include "platform/dialog/DialogHost.h"

#include <memory>

class QtDialogHost final : public DialogHost {
public:
    QtDialogHost();
    ~QtDialogHost() override;

    int runModal(const DialogResource* dialog, DialogEvents& events) override;
    void endDialog(DialogHandle dialog, int result) override;
    void setControlText(DialogHandle dialog, int controlId, const Text& text) override;
    Text controlText(DialogHandle dialog, int controlId, int maxChars) const override;
    void addListEntry(DialogHandle dialog, int controlId, const Text& entry) override;
    bool selectListEntry(DialogHandle dialog, int controlId, const Text& entry) override;
    int messageBox(DialogHandle owner, const Text& text, const Text& title, uint32_t type) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
