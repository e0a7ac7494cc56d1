#pragma once

// The launcher's command line: the standard screen-saver arguments. Each argument is a token.
// A token is an option when it begins with '/' (any length) or when it is '-' and one more
// character; the character after '/' or '-' selects, in either letter case, and whatever follows
// it in the token is ignored:
//   c        the settings dialog (so "/c:1234" is the dialog too)
//   p N      the preview inside the native window N (decimal: optional leading blanks and sign,
//            then digits up to the first non-digit; no digits give 0). Without a token after it
//            the line counts as one without options.
//   s        the screen saver
// The first of these decides. Other tokens, and options with other letters, are skipped; a line
// without a deciding option opens the settings dialog.

#include "foundation/Text.h"

#include <cstdint>
#include <vector>

struct SaverCommand {
    enum Action { Configure, Preview, Run };
    Action action = Configure;
    uint64_t previewParent = 0; // the native window id of the preview's parent; 0 for the screen
};

SaverCommand readSaverCommandLine(const std::vector<Text>& tokens);
