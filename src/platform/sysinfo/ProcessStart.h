#pragma once

// Starting outside programs (the browser for the manual) without a shell and without waiting.

#include "foundation/Text.h"

#include <vector>

// Starts the program at `programPath` with `arguments` as its whole argument vector (the first
// one is the program's own name), each passed as one word exactly as given. Returns at once;
// true when the program was started. Children that ended meanwhile are collected at each call.
bool startDetachedProcess(const Text& programPath, const std::vector<Text>& arguments);

// The value of an environment variable; false when it is not set.
bool environmentVariable(const char* name, Text& value);

// True for an existing regular file (exact name, no case folding).
bool isRegularFile(const Text& path);
