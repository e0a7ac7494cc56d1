#pragma once

// Modal dialogs built from dialog templates (DialogTemplate.h), which the program hands in. The program's
// logic sees a dialog through the events it is told (the dialog is ready, a button was pressed,
// a control lost the keyboard focus) and reaches its controls by control id.
//
// A dialog has no owner window: the desktop gives a program no handle of another program's
// window to hang it on; it stays a top-level window of its own.
//
// Drivers: QtDialogHost (Qt Widgets) and FakeDialogHost (in memory, the user's actions scripted).

#include "foundation/Text.h"

#include <cstdint>

struct DialogResource;

using DialogHandle = uint32_t;

class DialogEvents {
public:
    virtual ~DialogEvents();
    // The controls exist and are empty; nothing is shown yet.
    virtual void initDialog(DialogHandle dialog) = 0;
    // A button was pressed: its control id. Escape and the window's close box count as the
    // button IDCANCEL_BUTTON (2); Enter presses the default button. The dialog stays open until
    // endDialog.
    virtual void command(DialogHandle dialog, int id) = 0;
    // A control lost the keyboard focus.
    virtual void focusLost(DialogHandle dialog, int controlId) = 0;
};

class DialogHost {
public:
    virtual ~DialogHost();

    // Shows the dialog of the template and returns when endDialog was called, with its result;
    // -1 when the dialog cannot be made (or there is no template).
    virtual int runModal(const DialogResource* dialog, DialogEvents& events) = 0;
    // Ends the dialog with the result; a dialog ends once, later calls change nothing.
    virtual void endDialog(DialogHandle dialog, int result) = 0;

    virtual void setControlText(DialogHandle dialog, int controlId, const Text& text) = 0;
    // The control's text, at most `maxChars` characters of it; for a drop-down list the text of
    // the selected entry (empty when none is selected).
    virtual Text controlText(DialogHandle dialog, int controlId, int maxChars) const = 0;
    // Adds an entry to a list; a sorted list puts it in its place (ListEntries).
    virtual void addListEntry(DialogHandle dialog, int controlId, const Text& entry) = 0;
    // Selects the entry whose text is equal to `entry`, letter case included; false, and the
    // selection unchanged, when there is none.
    virtual bool selectListEntry(DialogHandle dialog, int controlId, const Text& entry) = 0;

    // A message box owned by the dialog (types and answers as Platform::messageBox).
    virtual int messageBox(DialogHandle owner, const Text& text, const Text& title, uint32_t type) = 0;
};
