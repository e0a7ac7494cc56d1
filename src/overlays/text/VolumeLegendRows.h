#pragma once

// The rows of the volume legend for one phase: the volumes that want a caption, belong to the
// phase and have a label that is not empty and does not begin with a digit, in map order, each
// with its swatch colour (the volume's colour made opaque while it is switched on, grey while
// it is off) and its label in its caption colour. The row under a point in the legend picks the
// volume a swatch click switches or a visit travels to.

#include "foundation/Text.h"

#include <cstdint>
#include <vector>

class MapDocument;
class Volume;

struct VolumeLegendRow {
    Volume* volume;
    Text label;
    uint32_t swatchColour; // 0xAARRGGBB, opaque
    uint32_t labelColour;  // the caption colour, opaque
};

// The viewer's phase mask for the phase `phaseIndex` (from 0): every phase when the map has fewer
// than two, else the phase's own bit.
uint32_t phaseMaskOf(const MapDocument& map, int phaseIndex);

std::vector<VolumeLegendRow> volumeLegendRows(const MapDocument& map, uint32_t phaseMask);

// The row whose swatch is under (x, y), legend-relative, or -1: only the swatch column
// (11 < x < nameX) and points from y = 16 down count.
int volumeLegendRowAt(int x, int y, int rowHeight, int nameX, int rowCount);
