#pragma once

// A text value shown in an edit field.

#include "saver/DialogBinding.h"

class TextBinding final : public DialogBinding {
public:
    // `value` and `defaultValue` are referred to, not copied; they may be the same text.
    TextBinding(const char* valueName, int controlId, Text& value, const Text& defaultValue)
        : DialogBinding(valueName, controlId, value), default_(defaultValue)
    {
    }

    void showValue() override;
    bool load(const Platform& store) override;

private:
    const Text& default_;
};
