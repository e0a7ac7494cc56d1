#pragma once

// The short help the viewer shows in its text display: a block "Tastatur" and a block "Maus",
// each a bold heading and a table of bold key names and their descriptions.
//
// The keyboard table has four columns, two keys with their descriptions side by side. Its
// first group, the function keys, has one key per row with a long description; these rows end
// with a column break (tab and grave accent), so the descriptions run on across the right-hand
// columns without widening the description column of the later rows. The groups are set apart
// by a paragraph inside the table; the mouse table has one entry per row.

#include "foundation/Text.h"

constexpr const char* HelpTitle = "Astrava-Hilfe";

// The whole text in the display's markup, in the program's code page.
Text helpText();
