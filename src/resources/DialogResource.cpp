/*
 * Holds the launcher's settings dialog as constant data and hands it out by resource id. The
 * dialog points at its control table, so both are static and the caller owns neither.
 */
#include "resources/DialogResource.h"

#include <iterator>

namespace {

using C = DialogControlResource;

// The launcher's settings: where the viewer lives (shown, not editable) and which map it shows.
const DialogControlResource saverControls[] = {
    {IDOK_BUTTON, C::DefaultButton, "OK", 265, 7, 50, 14, DS_TABSTOP},
    {IDCANCEL_BUTTON, C::Button, "Abbrechen", 265, 24, 50, 14, DS_TABSTOP},
    {-1, C::StaticText, "Karten-Datei:", 16, 41, 46, 10, 0},
    {SaverMapChoiceControl, C::ComboBox, "", 66, 38, 191, 81, DS_DROPDOWNLIST | DS_SORTED | DS_VSCROLL | DS_TABSTOP},
    {-1, C::GroupBox, "Einstellungen", 7, 7, 254, 54, 0},
    {-1, C::StaticText, "Astrava-Pfad:", 15, 23, 50, 10, 0},
    {SaverInstallPathControl, C::EditField, "", 66, 20, 190, 13, DS_DISABLED | DS_BORDER | DS_AUTOHSCROLL | DS_TABSTOP},
};

const DialogResource saverDialog = {
    "AstravaSaver \xA9 Velmar", 322, 68, "MS Sans Serif", 8, saverControls, static_cast<int>(std::size(saverControls)),
};

} // namespace

const DialogResource* dialogResource(int resourceId)
{
    return resourceId == SaverDialogResource ? &saverDialog : nullptr;
}
