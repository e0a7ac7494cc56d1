// The legend rows over a loaded map: the volumes a swatch click reaches and how a switched-off
// volume is shown.

#include "overlays/text/AffiliationLegendRows.h"
#include "overlays/text/VolumeLegendRows.h"

#include "config/Settings.h"
#include "mapdoc/DocumentLoader.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Volume.h"

#include <gtest/gtest.h>

#include <string>

TEST(VolumeLegendRows, TheRowUnderAPointIsInTheSwatchColumnOnly)
{
    // Rows of 15 pixels, names from x = 40, three rows.
    struct Case {
        int x, y;
        int row;
    };
    const Case cases[] = {
        {12, 16, 0}, {39, 30, 0}, {20, 31, 1}, {20, 60, 2},
        {11, 20, -1}, // left of the swatches
        {40, 20, -1}, // on the name
        {20, 15, -1}, // above the first row
        {20, 61, -1}, // below the last
        {-5, -5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volumeLegendRowAt(c.x, c.y, 15, 40, 3), c.row) << c.x << " " << c.y;
}

TEST(VolumeLegendRows, SwitchingAVolumeOffGreysItsSwatch)
{
    DocumentLoad load = loadDocumentFile(Text(ASTRAVA_TEST_DATA "/Maps/legends.sxmap"), Settings());
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << load.messages.c_str();
    MapDocument& map = *load.map;
    EXPECT_EQ(phaseMaskOf(map, 0), 1u);
    EXPECT_EQ(phaseMaskOf(map, 2), 4u);

    std::vector<VolumeLegendRow> rows = volumeLegendRows(map, phaseMaskOf(map, 0));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].label.c_str(), "Kern");
    EXPECT_EQ(rows[0].swatchColour, 0xFF0000FFu);
    // Caption colours: given, or the colour lightened towards white.
    EXPECT_EQ(rows[2].labelColour, 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].labelColour, 0xFFB3B3FFu); // 0.7 * 255.9
    rows[0].volume->status = false;
    rows = volumeLegendRows(map, phaseMaskOf(map, 0));
    EXPECT_EQ(rows[0].swatchColour, 0xFF707070u);
    rows[1].volume->status = true;
    rows = volumeLegendRows(map, phaseMaskOf(map, 0));
    EXPECT_EQ(rows[1].swatchColour, 0xFF00FF00u);

    // Rows and affiliation indices point back at the map's lists.
    std::vector<AffiliationLegendRow> affiliations = affiliationLegendRows(map);
    ASSERT_EQ(affiliations.size(), 3u);
    EXPECT_EQ(affiliations[1].affiliation, 2);
    EXPECT_TRUE(affiliations[1].name.equals(map.affiliationNames[2]));
    EXPECT_EQ(static_cast<int>(affiliations.size()), map.namedAffiliationCount);
}
