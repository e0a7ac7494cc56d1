/*
 * Runs one dialog over a list of bindings and moves their values between store, controls and
 * variables. runDialog() hands itself to the host as the event receiver; initDialog() then
 * attaches the bindings, and command() saves and closes.
 */
#include "saver/DialogSettings.h"

#include "platform/Platform.h"
#include "resources/DialogResource.h"

DialogSettings::~DialogSettings() = default;

bool DialogSettings::loadAll()
{
    bool all = true;
    // The call stands left of && so that a failure does not keep later bindings from being loaded.
    for (auto& binding : bindings_)
        all = binding->load(store_) && all;
    return all;
}

bool DialogSettings::saveAll()
{
    bool all = true;
    for (auto& binding : bindings_)
        all = binding->save(store_) && all;
    return all;
}

bool DialogSettings::runDialog()
{
    dialogs_.runModal(dialogResource(dialogResource_), *this);
    // Bindings outlive the dialog, so each one must drop its host before a later save() or
    // showValue() reaches for a control that is gone.
    for (auto& binding : bindings_)
        binding->detach();
    return accepted;
}

void DialogSettings::initDialog(DialogHandle dialog)
{
    for (auto& binding : bindings_)
        binding->attach(dialogs_, dialog);
}

void DialogSettings::command(DialogHandle dialog, int id)
{
    if (id == IDOK_BUTTON) {
        if (!saveAll())
            dialogs_.messageBox(dialog, "Es konnte nicht in die Registry geschrieben werden!", messageTitle_, MB_ICONWARNING);
        accepted = true;
        dialogs_.endDialog(dialog, IDOK_BUTTON);
    } else if (id == IDCANCEL_BUTTON) {
        accepted = false;
        dialogs_.endDialog(dialog, IDCANCEL_BUTTON);
    }
}

void DialogSettings::focusLost(DialogHandle, int controlId)
{
    for (auto& binding : bindings_) {
        if (binding->controlId() == controlId)
            binding->takeValue();
    }
}
