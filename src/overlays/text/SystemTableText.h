#pragma once

// The text of the system table: every planet of a star system followed by its moons, one row
// each, as a raw table of the text markup (0x86 '*', tab between cells, line feed between rows,
// 0x87). A column is present when at least one row has its value; a row without the value shows
// the missing mark. The drawn table lays this text out once and shows a window of it; text rows
// 0 and 1 are the header and a blank row, data row i is text row i + 2.
//
// Built from the document alone: no device, no fonts.

#include "foundation/Text.h"

#include <vector>

class Planet;
class StarSystem;

// Which columns the table has.
struct SystemTableColumns {
    bool number = false;     // a body with a number of 1 or more
    bool names = false;      // a body with names
    bool distance = false;   // a distance above 0
    bool diameter = false;   // a diameter above 0
    bool mass = false;       // a mass above 0.01 Earth masses
    bool revolution = false; // a revolution period that is not 0
    bool rotation = false;   // a rotation that is not 0; retrograde rotations are negative
    bool type = false;       // a type text
};

struct SystemTableText {
    Text text;                       // the raw table, before layout
    std::vector<const Planet*> rows; // the body of every data row, in row order
    SystemTableColumns columns;
};

// Planet 1, its moons in document order, planet 2, its moons, and so on. A system without
// planets gives a table of the header alone and no rows.
SystemTableText buildSystemTableText(const StarSystem& system);
