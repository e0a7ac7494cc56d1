#pragma once

// The entries of the load-map display: every map file of the install folder's "Maps" folder
// with a one-line description taken from the file itself, in German dictionary order of the
// file names. `MapListPanel` shows them; `LoadMapDisplay` asks the window to load the chosen one
// by its bare file name, which is why the scan leaves the current directory in "Maps".

#include "foundation/Text.h"

#include <vector>

struct MapListEntry {
    Text fileName;    // without folder, in the program's code page
    Text description; // may be empty
};

// Reads the head of one map file. False when the file is not to be listed: it cannot be opened,
// it does not begin with "<?xml " or it ends inside the declaration. The description is the
// first line of text after the first line of an opening comment, trimmed; it is empty when the
// first tag after the declaration is no comment, and when the comment ends on its first line
// (its end is never read past, so the next line of the document does not become a description).
bool readMapDescription(const char* path, Text& description);

// The same rule over the bytes of a file head (tests, and files already in memory).
bool readMapDescription(const char* bytes, int length, Text& description);

// Changes the current directory to `installDir` and then to its folder "Maps" (found without
// regard to letter case) and lists every file there whose name ends in ".sxmap" (any case) and
// that readMapDescription accepts, sorted by sortMapList. Names the program's code page cannot
// hold are left out: the window could not open them by the name the list gives. Empty when either folder cannot be
// entered; the current directory then stays where it was.
std::vector<MapListEntry> scanMapList(const Text& installDir);

// By file name with compareCollated; names that compare equal there (letter case, accents) keep
// one order whatever order the file system delivered: by their bytes.
void sortMapList(std::vector<MapListEntry>& entries);
