#pragma once

// The texts of the planet details panel for one planet or moon: its title, and the panel text
// made of the type, a table of orbit and body data, a table of geographic names and the comment,
// joined by rules (0x85). Both tables are raw tables of the text markup (0x86 '*', a tab before
// each value, a line feed after each line, 0x87); a value cell begins with '~' (right-aligned),
// and a grave accent after it makes the value italic.
//
// The panel only formats what the document holds; nothing here needs a device or fonts.

#include "foundation/Text.h"

class Planet;

struct PlanetDetailsText {
    Text title;
    Text text; // empty when the body has nothing to show: the panel is then not built
};

// All names joined by " / "; without names "Mond P.N" for a moon (P its planet's number) or
// "Planet N".
Text planetDetailsTitle(const Planet& body);
// The orbit and body data, each line only when its value is given. "\x86*\x87" when none is.
Text planetDataTable(const Planet& body);
// Capital, cities, continents, oceans, streams and mountains. "\x86*\x87" when none is given.
Text planetNameTable(const Planet& body);
// Title and panel text together.
PlanetDetailsText buildPlanetDetailsText(const Planet& body);
