#pragma once

// The desktop's message box, shared by every Qt driver that shows one: the icon and buttons of
// a message-box type (Platform.h), plain text, OK the default and the answer to Escape unless
// there is a Cancel button.

#include "foundation/Text.h"

#include <cstdint>

class QWidget;

// Shows the box over `parent` (null: no owner) and returns IDOK or IDCANCEL.
int runQtMessageBox(QWidget* parent, const Text& text, const Text& title, uint32_t type);
