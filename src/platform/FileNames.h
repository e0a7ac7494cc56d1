#pragma once

// File names on the disk: the program's paths are Windows-1252 texts with '/' (or '\') between
// components, and names are found without regard to letter case, component by component, as
// maps and folders written on other systems assume.

#include "foundation/Text.h"

#include <filesystem>

// The disk path of a program path. Each component that does not exist as written is looked up
// among the entries of its folder ignoring case; the first match (in listing order) is taken.
// Components that match nothing are kept as written, so the result then names nothing.
std::filesystem::path diskPath(const Text& path);
