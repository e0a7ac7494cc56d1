#pragma once

// The `--table NAME` and `--info NAME` parts of `astrava-check map`: the texts the system table,
// the planet details and the info display build for an object, before any layout, so that a map
// author can check them without a display.

#include "MapSection.h"

#include <cstddef>
#include <string>
#include <vector>

class MapDocument;

// Reads `--table NAME` or `--info NAME` at args[i] and adds its section.
OptionRead readOverlaySectionOption(const std::vector<std::string>& args, size_t& i,
                                    std::vector<MapSection>& sections);

// "=== table NAME"; for the star system findObject returns, "--- text" and the system table's
// text, then per row K (from 1) "--- row K", "--- title" and "--- text" of that row's planet
// details. "keine Planeten" for an object without table rows, "nicht gefunden" without object.
void appendTableSection(std::string& out, const MapDocument& map, const std::string& name);

// "=== info-display NAME"; for the object findObject returns, else the first unplaced object
// with that name, the info display's texts in list mode: "--- title", "--- second",
// "--- combined" (nothing beside a picture), "--- picture" (the path found for the object's
// picture), then "--- plus ja" or "--- plus nein". "nicht gefunden" without object.
void appendInfoSection(std::string& out, const MapDocument& map, const std::string& name);
