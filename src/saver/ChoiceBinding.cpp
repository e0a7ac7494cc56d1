/*
 * Binds a stored text to a drop-down list and lets a loaded value through only if it equals one of
 * the choices.
 */
#include "saver/ChoiceBinding.h"

void ChoiceBinding::showValue()
{
    if (host_)
        host_->selectListEntry(dialog_, controlId(), value_);
}

void ChoiceBinding::attach(DialogHost& host, DialogHandle dialog)
{
    for (const Text& choice : choices_)
        host.addListEntry(dialog, controlId(), choice);
    // Comes after the entries are added, because it calls showValue(), which selects an entry
    // already in the list.
    DialogBinding::attach(host, dialog);
}

bool ChoiceBinding::load(const Platform& store)
{
    Text read;
    if (!readStored(store, read)) {
        value_ = default_;
        return false;
    }
    value_ = isChoice(read) ? read : default_;
    return true;
}

bool ChoiceBinding::isChoice(const Text& text) const
{
    for (const Text& choice : choices_) {
        if (choice.equals(text))
            return true;
    }
    return false;
}
