#include "overlays/text/AffiliationLegendRows.h"

#include "foundation/Colour.h"
#include "mapdoc/MapDocument.h"

std::vector<AffiliationLegendRow> affiliationLegendRows(const MapDocument& map)
{
    std::vector<AffiliationLegendRow> rows;
    rows.reserve(static_cast<size_t>(map.namedAffiliationCount));
    for (size_t i = 0; i < map.affiliationNames.size(); ++i) {
        const Text& name = map.affiliationNames[i];
        if (CharClass::has(name.first(), CharClass::Digit))
            continue;
        // Finishing the map gives every name a colour; a missing one would be drawn black.
        const Vec3 colour = i < map.affiliationColors.size() ? map.affiliationColors[i] : Vec3{};
        rows.push_back({static_cast<int>(i), name, vecToColour(colour, 0xFF)});
    }
    return rows;
}
