#pragma once

// Ties one value of the settings store to one control of a settings dialog: the value is shown
// in the control when the dialog opens, taken back from it when the control loses the keyboard
// focus and before it is written.

#include "foundation/Text.h"
#include "platform/dialog/DialogHost.h"

class Platform;

class DialogBinding {
public:
    // `value` is referred to, not copied.
    DialogBinding(const char* valueName, int controlId, Text& value)
        : value_(value), valueName_(valueName), controlId_(controlId)
    {
    }
    virtual ~DialogBinding();

    // Puts the value into the control.
    virtual void showValue() = 0;
    // Reads the control's text into the value, at most 255 characters (the writing buffer holds
    // 256 bytes); for a drop-down list the selected entry.
    virtual void takeValue();
    // Ties the binding to its control in an open dialog, then shows the value.
    virtual void attach(DialogHost& host, DialogHandle dialog);
    // Reads the value from the store; false (and the value set to its default) when it is
    // missing.
    virtual bool load(const Platform& store) = 0;
    // Takes the value from the control, then writes it; true when the write succeeded.
    virtual bool save(Platform& store);

    // The dialog closed; the control is gone.
    void detach() { host_ = nullptr; }
    const char* valueName() const { return valueName_; }
    int controlId() const { return controlId_; }

protected:
    // The stored text; a value longer than 255 characters counts as missing, as one too long
    // for the reading buffer of 256 bytes.
    bool readStored(const Platform& store, Text& text) const;

    Text& value_;
    DialogHost* host_ = nullptr; // while attached
    DialogHandle dialog_ = 0;

private:
    const char* valueName_;
    int controlId_;
};
