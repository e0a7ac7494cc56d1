#pragma once

// The rows of the affiliation legend: the map's affiliation names in order of first appearance,
// each with the colour of its disc. Names that begin with a digit (counted groups such as
// "1. Flotte") are left out together with their colours, so every listed name keeps its own.

#include "foundation/Text.h"

#include <cstdint>
#include <vector>

class MapDocument;

struct AffiliationLegendRow {
    int affiliation;     // index into the map's affiliation names and colours
    Text name;
    uint32_t discColour; // 0xAARRGGBB, opaque
};

std::vector<AffiliationLegendRow> affiliationLegendRows(const MapDocument& map);
