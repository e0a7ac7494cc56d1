#pragma once

// The texts the viewer makes from its map: the window title, the map caption, the map's part of
// the status text and the welcome text. All in the program's code page.

#include "foundation/Text.h"

class MapDocument;

// The map name, then "  -  " and the copyright when there is one (the separator only after a
// name).
void appendTitleText(const MapDocument& map, Text& out);
// "Karte: " name, then " (" author ", " copyright ")" with what of the two exists.
Text mapCaptionText(const MapDocument& map);
// After the frame-rate line: "keine Karte geladen" without a map, else the heading and the
// map's information text (formatted for panels, plain for message boxes).
void appendMapStatus(const MapDocument* map, Text& out, bool plain, int sceneryLevel);
// The welcome text of the map's splash element; false when the map has none.
bool welcomeText(const MapDocument& map, Text& title, Text& text);
