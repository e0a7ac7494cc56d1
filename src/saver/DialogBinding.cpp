/*
 * Holds what the bindings share: the link to an open dialog's control, the bounded read from the
 * store and the write back. Between attach() and detach() the control supplies the value; outside
 * that span value_ stands as it is.
 */
#include "saver/DialogBinding.h"

#include "platform/Platform.h"

namespace {

constexpr int longestValue = 255; // characters; the buffers hold 256 bytes with the terminator

} // namespace

DialogBinding::~DialogBinding() = default;

void DialogBinding::attach(DialogHost& host, DialogHandle dialog)
{
    host_ = &host;
    dialog_ = dialog;
    showValue();
}

bool DialogBinding::save(Platform& store)
{
    // Without an attached dialog this changes nothing, and the current value is written.
    takeValue();
    return store.registryWrite(valueName_, value_);
}

bool DialogBinding::readStored(const Platform& store, Text& text) const
{
    Text read;
    if (!store.registryRead(valueName_, read) || read.length() > longestValue)
        return false;
    text = read;
    return true;
}

void DialogBinding::takeValue()
{
    if (host_)
        value_ = host_->controlText(dialog_, controlId_, longestValue);
}
