/*
 * Binds a stored text to an edit field and takes what the store holds without checking its
 * content.
 */
#include "saver/TextBinding.h"

void TextBinding::showValue()
{
    if (host_)
        host_->setControlText(dialog_, controlId(), value_);
}

bool TextBinding::load(const Platform& store)
{
    Text read;
    if (!readStored(store, read)) {
        Text fallback(default_); // the default may be the value itself
        value_ = fallback;
        return false;
    }
    value_ = read;
    return true;
}
