#pragma once

// The install folder and the rule by which every data file (maps, libraries, star-system files,
// sounds, the settings file) is found below it.
//
// Paths are texts in the program's code page with '/' between components; they are converted to
// UTF-8 only where the file system is asked. Names written in documents may use '\' as the
// separator. File and folder names are matched without regard to letter case, component by
// component, because maps are often written on systems that ignore case: "Maps/Sol.SXSYS" finds
// "maps/sol.sxsys". An exact match always wins over one that differs in case.

#include "foundation/Text.h"

// Absolute path of the install folder without a trailing '/'; empty until start-up found it.
// After start-up it is also the current directory.
extern Text InstallDir;

// Resolves a data file name:
// 1. A name beginning with '/' (an absolute path) is returned unchanged, without any check.
// 2. Otherwise InstallDir/folder/name.extension (folder and extension only when given, i.e. not
//    null and not empty); if that names an existing regular file, its path is the result.
// 3. Otherwise InstallDir/name, if it names an existing regular file.
// 4. Otherwise the empty text.
// Backslashes in the name and the folder are separators. A found path is returned with the
// letter case the file system has ("." components dropped).
Text findDataFile(const Text& name, const char* folder = nullptr, const char* extension = nullptr);

// True if the path exists and is a regular file, or a directory when one is wanted. Names are
// matched without regard to case, as in findDataFile.
bool pathExists(const Text& path, bool directoryWanted);

// The path of an existing file or folder with its components in the letter case the file system
// has, found component by component without regard to case; empty when nothing matches. A
// relative path is resolved against the current directory and stays relative. '\' separates
// components as '/' does.
Text resolvePath(const Text& path);
