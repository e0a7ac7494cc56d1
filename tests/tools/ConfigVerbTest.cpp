#include "CheckRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The setting lines of the default settings, in output order, with the given lines put in place
// of the ones with the same key.
std::string settingsLines(std::initializer_list<std::string> changed)
{
    std::vector<std::string> lines = {
        "showNEWS=1", "showCoordSys=1", "showRaster=1", "showVolumes=1", "showFilledVolumes=1", "showLines=1",
        "showUplines=1", "showLabels=1", "showAllLabels=0", "showAlternativeLabels=0", "showXtraLabels=1",
        "showHalos=1", "showLegendVolumes=0", "showLegendAffiliations=0", "showInfoDisplay=0",
        "showInfoDisplayInFlight=1", "showTransparentScenery=1", "showCloudGiants=1", "showSkybox=0",
        "showCrosshair=0", "holdDistLines=0", "playSounds=1", "playAmbient=1", "gfxOverlayAlpha=1",
        "gfxOverlaySticky=0", "gfxOverlayCenter=0", "gfxSafetyMode=0", "gfxVsync=1", "gfxStartFullScreen=0",
        "infoInfluence=1", "infoQuadrant=0", "windowMenu=1", "invertTravelModeY=0", "joystickOn=0",
        "stdPriority=3", "subdivisions=3", "gfxScreenWidth=0", "gfxScreenHeight=0", "haloNumRays=21",
        "volume=1", "fontSizeFactor=1", "speedGotoSystem=1", "speedScreenSaver=1", "imageSizeFactor=1",
        "speedCursorKeys=1", "speedTravelMode=1",
        "fontNormal=Arial", "fontDisplay=Verdana", "axisMap=", "buttonMap=",
    };
    for (const std::string& line : changed) {
        std::string key = line.substr(0, line.find('=') + 1);
        bool replaced = false;
        for (std::string& l : lines) {
            if (l.compare(0, key.size(), key) == 0) {
                l = line;
                replaced = true;
            }
        }
        EXPECT_TRUE(replaced) << key;
    }
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

} // namespace

TEST(CheckConfig, MessagesResultAndEverySetting)
{
    struct Case {
        const char* file;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        // Each group in table order; floats as %.9g; texts escaped, the rest of Latin-1 as UTF-8.
        {"config/settings.sxcfg", 0,
         "=== result: ok\n" +
             settingsLines({"showSkybox=1", "playSounds=0", "haloNumRays=99", "gfxScreenWidth=1920",
                            "volume=0.300000012", "speedGotoSystem=0.100000001", "speedTravelMode=2.5",
                            "fontNormal=Gr\xC3\xBC\xC3\x9F" "e \\\"x\\\"\\tA\\\\B \\x80\\x9f\xC2\xA0",
                            "axisMap=01uv3", "buttonMap=0C"})},
        // Reading stops at the bad entry: the one before it counts, the one after it does not.
        {"config/range.sxcfg", 1,
         "bei volume: Wert 2,5 au\xC3\x9F" "erhalb des erlaubten Bereichs 0..2\n=== result: failed\n" +
             settingsLines({"showCrosshair=1"})},
        // The validation message has no line end of its own; the result line still starts a line.
        {"config/buttons.sxcfg", 1,
         "ung\xC3\xBCltige Button-Nummer in buttonMap\n=== result: failed\n" + settingsLines({"buttonMap=0D"})},
        {"config/empty.sxcfg", 0, "=== result: ok\n" + settingsLines({})},
        // Reader warnings are reported and do not fail the load.
        {"config/warning.sxcfg", 0,
         "Zeile 3: Warnung, Instruktion <?style?> ignoriert\n=== result: ok\n" + settingsLines({"joystickOn=1"})},
        {"config/library.sxcfg", 1, "Root-Tag ist nicht <config>\n=== result: failed\n" + settingsLines({})},
        {"xml/notxml.xml", 1, "keine g\xC3\xBCltige XML-Datei\n=== result: failed\n" + settingsLines({})},
    };
    for (const Case& c : cases)
        expectCheck("config " + fixture(c.file), c.exitCode, c.output);
}

TEST(CheckConfig, UsageAndUnreadableFiles)
{
    expectCheck("config /nonexistent/astrava.sxcfg", 2,
                "Datei kann nicht ge\xC3\xB6" "ffnet werden: /nonexistent/astrava.sxcfg\n");
    expectCheck("config", 2, "Aufruf: astrava-check config DATEI\n");
    EXPECT_EQ(runCheck("config a b").exitCode, 2);
}
