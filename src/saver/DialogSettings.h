#pragma once

// Settings that are kept in the settings store and edited in one dialog: a list of bindings,
// each tying one stored value to one control.
//
// The dialog: every binding is attached to its control when it opens (lists filled, values
// shown); a control that loses the keyboard focus writes its content into its value. OK
// (button 1) writes all values, warns when that failed, and closes with `accepted` true;
// Abbrechen (button 2), Escape and the close box close it without writing, `accepted` false.

#include "platform/dialog/DialogHost.h"
#include "saver/DialogBinding.h"

#include <memory>
#include <vector>

class Platform;

class DialogSettings : public DialogEvents {
public:
    DialogSettings(Platform& store, DialogHost& dialogs, int dialogResource, const char* messageTitle)
        : store_(store), dialogs_(dialogs), dialogResource_(dialogResource), messageTitle_(messageTitle)
    {
    }
    ~DialogSettings() override;

    // Writes every binding, in list order, all of them even after a failure; false when any
    // write failed.
    virtual bool saveAll();
    // Runs the dialog; returns `accepted`.
    virtual bool runDialog();
    // Reads every binding in list order; false when any value was missing.
    bool loadAll();

    void addBinding(std::unique_ptr<DialogBinding> binding) { bindings_.push_back(std::move(binding)); }
    bool accepted = false; // how the last dialog was closed (true: OK)

    // ---- DialogEvents ----
    void initDialog(DialogHandle dialog) override;
    void command(DialogHandle dialog, int id) override;
    void focusLost(DialogHandle dialog, int controlId) override;

protected:
    Platform& store_;
    DialogHost& dialogs_;

private:
    int dialogResource_;
    const char* messageTitle_;
    std::vector<std::unique_ptr<DialogBinding>> bindings_;
};
