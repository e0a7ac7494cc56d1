/*
 * Builds the legend's rows from the map's volumes and finds the row under a point. Rows borrow
 * their volumes from the map, so they must not outlive them.
 */
#include "overlays/text/VolumeLegendRows.h"

#include "foundation/Colour.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Volume.h"

uint32_t phaseMaskOf(const MapDocument& map, int phaseIndex)
{
    if (map.phases < 2)
        return 0xFFFFFFFFu;
    // The range test matters because shifting a 32-bit value by 32 or more is undefined.
    return phaseIndex >= 0 && phaseIndex < 32 ? uint32_t{1} << phaseIndex : 0u;
}

std::vector<VolumeLegendRow> volumeLegendRows(const MapDocument& map, uint32_t phaseMask)
{
    std::vector<VolumeLegendRow> rows;
    for (const auto& volume : map.volumes) {
        if (!volume->listedInLegend(phaseMask))
            continue;
        const RGBA& c = volume->colour;
        const uint32_t swatch = volume->status ? vecToColour(Vec3{c.r, c.g, c.b}, 0xFF) : 0xFF707070u;
        rows.push_back({volume.get(), volume->label, swatch, vecToColour(volume->captionColour, 0xFF)});
    }
    return rows;
}

int volumeLegendRowAt(int x, int y, int rowHeight, int nameX, int rowCount)
{
    if (x <= 11 || x >= nameX || y <= 15 || rowHeight <= 0)
        return -1;
    // With a row height of 20, y 16 to 35 is row 0 and 36 starts row 1.
    const int row = (y - 16) / rowHeight;
    return row < rowCount ? row : -1;
}
