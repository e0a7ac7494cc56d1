#pragma once

// Opening the HTML manual "Docs/Manual.html" of the install folder in the user's browser,
// through the desktop's URL handler xdg-open. The outside world comes in through hooks so that
// every path can be tested: the real ones show a message box with the warning icon and start
// the handler with posix_spawn.

#include "foundation/Text.h"

#include <functional>
#include <vector>

struct ManualHooks {
    // Shows a message with the warning icon.
    std::function<void(const Text& message)> showMessage;
    // Starts a program without waiting; `arguments` is the whole argument vector, program name
    // first. True when it started.
    std::function<bool(const Text& program, const std::vector<Text>& arguments)> startProcess;
    // The search path, as PATH holds it; null when PATH is not set.
    const char* searchPath = nullptr;
};

// The hooks that reach the real system; `showMessage` is the program's message box.
ManualHooks systemManualHooks(std::function<void(const Text& message)> showMessage);

void openManual(const Text& installDir, const ManualHooks& hooks);

// The first directory of the search path (':' between directories) that holds `name` as a
// regular file gives the result, the directory + '/' + name. Without a search path the message
// "Interner Fehler" is shown and the result is false.
bool findInPath(const char* name, Text& result, const ManualHooks& hooks);
