#pragma once

// The sizes of the two list displays, from the client size and the measured fonts, as plain
// numbers: `LoadMapDisplay` with its `MapListPanel`, and `SearchDisplay` with its letter bar and
// `SearchListPanel`. Both show at most 24 rows, half the client height at most, and always at
// least one row, however low the window is (a display of no rows could not be used at all).

#include "overlays/text/SearchLetterBar.h"

struct LoadMapLayout {
    int width = 0;         // a multiple of 16
    int height = 0;
    int listTop = 0;       // y of the list inside the display
    int visibleRows = 0;
    int listWidth = 0;
    int listHeight = 0;
    int separatorRules = 0; // one rule after every third visible row but the last

    // `rowHeight` is the list font's height, `titleHeight` the title font's; `entryCount` > 0.
    static LoadMapLayout compute(int clientWidth, int clientHeight, int maxNameWidth, int maxDescWidth,
                                 int rowHeight, int titleHeight, int entryCount);
};

struct SearchDisplayLayout {
    SearchLetterBar bar;
    int width = 0; // a multiple of 16
    int height = 0;
    int listTop = 0;
    int visibleRows = 0;
    int listWidth = 0;
    int listHeight = 0;
    int captionX = 0; // where the entries' captions begin in the list
    int separatorRules = 0;

    // `buttonSize` is the title buttons' size (limited to 32), `rowHeight` the list font's height.
    static SearchDisplayLayout compute(int clientWidth, int clientHeight, int letterWidth,
                                       int titleHeight, int rowHeight, int buttonSize);
};
