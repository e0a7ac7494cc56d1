// The info display's texts: the planet list and the plus button only in list mode, and the
// combined text with caption and region beside the picture or not.

#include "SystemFixture.h"

#include "overlays/text/InfoDisplayTexts.h"

#include <gtest/gtest.h>

#include <string>

TEST(InfoDisplayTexts, ListModeBringsThePlanetListAndTheTable)
{
    auto system = readSystem("<system name='S' position='0,0,0' type='Doppel'><planet name='P' number='1'/></system>");
    const InfoContext noMap;
    const InfoDisplayTexts plain = buildInfoDisplayTexts(*system, noMap, false);
    EXPECT_FALSE(plain.hasTable);
    EXPECT_EQ(str(plain.body), "");
    const InfoDisplayTexts listed = buildInfoDisplayTexts(*system, noMap, true);
    EXPECT_TRUE(listed.hasTable);
    EXPECT_EQ(str(listed.body), "Planeten:\n\x86*~  1\t\x81P\x80\t \n\x87");
    EXPECT_EQ(str(listed.caption), "Doppel");
    EXPECT_EQ(str(listed.distanceList), "");

    // A system that says it has no planets has no table to open.
    auto none = readSystem("<system name='S' position='0,0,0' planets='0'><planet name='P'/></system>");
    EXPECT_FALSE(buildInfoDisplayTexts(*none, noMap, true).hasTable);
}

TEST(InfoDisplayTexts, CombinedTextBesideAPicture)
{
    struct Case {
        const char* caption;
        const char* region;
        const char* distances;
        const char* body;
        bool captionBeside;
        bool regionBeside;
        const char* combined;
    };
    const Case cases[] = {
        {"C", "R", "D", "B", false, false, "C\x84R\x84" "D\x85" "B"},
        {"C", "R", "D", "B", true, false, "R\x84" "D\x85" "B"},
        {"C", "R", "D", "B", false, true, "C\x84" "D\x85" "B"},
        {"C", "R", "D", "B", true, true, "D\x85" "B"},
        // A separator only follows something, and empty texts add none.
        {"", "R", "", "B", false, false, "R\x85" "B"},
        {"C", "", "", "", false, false, "C"},
        {"", "", "", "B", false, false, "B"},
        {"", "", "", "", false, false, ""},
    };
    for (const Case& c : cases) {
        InfoDisplayTexts texts;
        texts.caption = c.caption;
        texts.region = c.region;
        texts.distanceList = c.distances;
        texts.body = c.body;
        EXPECT_EQ(str(combinedInfoText(texts, c.captionBeside, c.regionBeside)), c.combined)
            << c.caption << "|" << c.region << "|" << c.distances << "|" << c.body << " " << c.captionBeside
            << c.regionBeside;
    }
}
