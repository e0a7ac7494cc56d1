#pragma once

// Where the install folder is when the program was installed in the desktop's layout: the
// programs in <prefix>/bin, the install folder in <prefix>/share/astrava (it holds the data
// folders and a link "astrava" to the viewer, so it holds what every install folder holds).
// The way from the programs' folder to the install folder is fixed when the build is
// configured (by default "../share/astrava"); it stays right under any prefix.

#include "foundation/Text.h"

// The install folder that belongs to programs in `programFolder` (an absolute path without a
// trailing '/'), with "." and ".." taken out; empty for an empty folder.
Text installedDataFolder(const Text& programFolder);
