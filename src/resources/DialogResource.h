#pragma once

// The program's dialog definitions, in the dialog host's template form
// (platform/dialog/DialogTemplate.h); the launcher hands them to the host.

#include "platform/dialog/DialogTemplate.h"

// The dialog with that resource id; null when there is none.
const DialogResource* dialogResource(int resourceId);

// The screen-saver launcher's settings dialog and its two filled controls.
constexpr int SaverDialogResource = 101;
constexpr int SaverMapChoiceControl = 1001;
constexpr int SaverInstallPathControl = 1002;
