#pragma once

// Dialogs for tests: built from the same resources, kept in memory, and operated by the
// scripted user of `userActions`. runModal tells initDialog, then runs one action after the
// other until the dialog is ended; when no action is left the fake notes that it was starved
// and ends the dialog with -1. The last dialog stays readable after it ended.

#include "platform/dialog/DialogHost.h"
#include "platform/dialog/ListEntries.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

struct FakeControl {
    int id = -1;
    Text text;                 // window text; for a drop-down list the selected entry
    ListEntries list{false};
    int selected = -1;
    bool isList = false;
};

struct FakeDialogBox {
    DialogHandle owner = 0;
    Text text;
    Text title;
    uint32_t type = 0;
};

class FakeDialogHost final : public DialogHost {
public:
    std::deque<std::function<void(FakeDialogHost&)>> userActions;
    std::vector<FakeDialogBox> messageBoxes;
    std::vector<const DialogResource*> shownDialogs;
    bool failCreation = false;
    bool starved = false;
    DialogHandle current = 0;  // the dialog running now, or the last one
    bool ended = false;
    int result = 0;

    // ---- what the scripted user does ----
    // Picks an entry of a drop-down list with the mouse; the list had the focus and keeps it.
    bool choose(int controlId, const Text& entry);
    // Moves the keyboard focus away from a control (to the next one), as tab or a click would.
    void leave(int controlId);
    void press(int id) { events_->command(current, id); }
    void pressEscape() { events_->command(current, 2); }
    void closeBox() { events_->command(current, 2); }

    FakeControl* control(int controlId);
    const std::vector<Text>& listEntries(int controlId) { return control(controlId)->list.entries(); }

    // ---- DialogHost ----
    int runModal(const DialogResource* dialog, DialogEvents& events) override;
    void endDialog(DialogHandle dialog, int result) override;
    void setControlText(DialogHandle dialog, int controlId, const Text& text) override;
    Text controlText(DialogHandle dialog, int controlId, int maxChars) const override;
    void addListEntry(DialogHandle dialog, int controlId, const Text& entry) override;
    bool selectListEntry(DialogHandle dialog, int controlId, const Text& entry) override;
    int messageBox(DialogHandle owner, const Text& text, const Text& title, uint32_t type) override;

private:
    const FakeControl* find(int controlId) const;

    DialogEvents* events_ = nullptr;
    std::map<int, FakeControl> controls_;
    DialogHandle next_ = 0;
};
