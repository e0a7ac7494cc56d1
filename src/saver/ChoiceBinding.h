#pragma once

// A value that is one entry of a list of choices, shown in a drop-down list. Values are
// matched with the choices exactly, letter case included: on this system "a.sxmap" and
// "A.sxmap" are two files.

#include "saver/DialogBinding.h"

#include <vector>

class ChoiceBinding final : public DialogBinding {
public:
    // `value` and `choices` are referred to; `defaultValue` is one of the choices.
    ChoiceBinding(const char* valueName, int controlId, Text& value, const Text& defaultValue,
                  const std::vector<Text>& choices)
        : DialogBinding(valueName, controlId, value), default_(defaultValue), choices_(choices)
    {
    }

    void showValue() override;
    // Fills the list with the choices in their order (a sorted list orders them itself).
    void attach(DialogHost& host, DialogHandle dialog) override;
    // A stored text that is none of the choices is replaced by the default, and still counts
    // as read.
    bool load(const Platform& store) override;

private:
    bool isChoice(const Text& text) const;

    Text default_;
    const std::vector<Text>& choices_;
};
