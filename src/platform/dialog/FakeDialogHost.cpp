/*
 * Runs a dialog in memory, driven by queued actions instead of a window. runModal builds the
 * controls, calls initDialog and then runs actions, which call back into this object and through
 * it into the events, until endDialog sets the flag that stops the loop. Calls that carry a handle
 * other than the current one do nothing to the controls.
 */
#include "platform/dialog/FakeDialogHost.h"

#include "platform/dialog/DialogTemplate.h"

int FakeDialogHost::runModal(const DialogResource* resource, DialogEvents& events)
{
    if (resource == nullptr || failCreation)
        return -1;
    shownDialogs.push_back(resource);
    events_ = &events;
    current = ++next_;
    ended = false;
    result = 0;
    controls_.clear();
    for (int i = 0; i < resource->controlCount; ++i) {
        const DialogControlResource& c = resource->controls[i];
        // Controls without an id cannot be addressed, so they are not kept.
        if (c.id < 0)
            continue;
        FakeControl control;
        control.id = c.id;
        control.isList = c.kind == DialogControlResource::ComboBox;
        control.list = ListEntries((c.style & DS_SORTED) != 0);
        if (!control.isList)
            control.text = c.text;
        controls_[c.id] = control;
    }
    events.initDialog(current);
    // If initDialog has already ended the dialog, no action runs.
    while (!ended) {
        if (userActions.empty()) {
            starved = true;
            endDialog(current, -1);
            break;
        }
        // Taken off the queue before it runs, so the action may itself change the queue.
        auto action = std::move(userActions.front());
        userActions.pop_front();
        action(*this);
    }
    // From here on leave() reports nothing; the controls and the result stay for inspection.
    events_ = nullptr;
    return result;
}

void FakeDialogHost::endDialog(DialogHandle dialog, int r)
{
    // A second end, or one for an earlier dialog, must not overwrite the result.
    if (dialog != current || ended)
        return;
    ended = true;
    result = r;
}

FakeControl* FakeDialogHost::control(int controlId)
{
    auto it = controls_.find(controlId);
    return it == controls_.end() ? nullptr : &it->second;
}

const FakeControl* FakeDialogHost::find(int controlId) const
{
    auto it = controls_.find(controlId);
    return it == controls_.end() ? nullptr : &it->second;
}

bool FakeDialogHost::choose(int controlId, const Text& entry)
{
    FakeControl* c = control(controlId);
    if (c == nullptr)
        return false;
    const int at = c->list.findExact(entry);
    if (at < 0)
        return false;
    // Index and text are set together, because controlText reads only the text.
    c->selected = at;
    c->text = entry;
    return true;
}

void FakeDialogHost::leave(int controlId)
{
    if (events_ != nullptr)
        events_->focusLost(current, controlId);
}

void FakeDialogHost::setControlText(DialogHandle dialog, int controlId, const Text& text)
{
    FakeControl* c = dialog == current ? control(controlId) : nullptr;
    if (c != nullptr && !c->isList)
        c->text = text;
}

Text FakeDialogHost::controlText(DialogHandle dialog, int controlId, int maxChars) const
{
    const FakeControl* c = dialog == current ? find(controlId) : nullptr;
    if (c == nullptr)
        return Text();
    if (c->text.length() <= maxChars)
        return c->text;
    Text cut;
    cut.assign(c->text.c_str(), maxChars);
    return cut;
}

void FakeDialogHost::addListEntry(DialogHandle dialog, int controlId, const Text& entry)
{
    FakeControl* c = dialog == current ? control(controlId) : nullptr;
    if (c == nullptr || !c->isList)
        return;
    // An entry put at or before the selected one moves it down: with 1 selected, an insertion at 0
    // makes it 2. With nothing selected, -1 is below any position and stays.
    const int at = c->list.add(entry);
    if (c->selected >= at)
        ++c->selected;
}

bool FakeDialogHost::selectListEntry(DialogHandle dialog, int controlId, const Text& entry)
{
    return dialog == current && choose(controlId, entry);
}

int FakeDialogHost::messageBox(DialogHandle owner, const Text& text, const Text& title, uint32_t type)
{
    // The box is only recorded, and the answer is 1 whatever the type.
    messageBoxes.push_back({owner, text, title, type});
    return 1;
}
