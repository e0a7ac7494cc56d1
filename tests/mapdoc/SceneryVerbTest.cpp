// `astrava-check map FILE --scenery LEVEL`: the generated scenery object by object, from the
// fixed seed 0. The positions were worked out from the generation rules independently of the
// code: each star draws its size and three colour bits right after its point, so the second
// star onwards depends on those draws too.

#include "tools/CheckRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string probeMap() { return fixture("scenery/Maps/probe.sxmap"); }

} // namespace

TEST(SceneryVerb, GeneratedSceneryPerObject)
{
    CheckRun run = runCheck("map " + probeMap() + " --scenery 1 --scenery 0");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "\xC3\x96" "ffne " + probeMap() + "...\n\n"
                          "=== info\n"
                          "Karte:\t\tSzenerieprobe\n"
                          "Radius:\t\t1 LJ\n"
                          "Rasterbreite:\t0,2 LJ\n"
                          "Szenerie-Objekte:\t3 (6)\n"
                          "=== scenery 1\n"
                          "--- 1 Kugel\n"
                          "Sterne: 3\n"
                          "  0.229317 0.346781 0.663228\n"
                          "  0.0369373 0.820858 -0.194209\n"
                          "  -0.160296 -0.347839 -0.0880927\n"
                          "Wolkenpunkte: 1\n"
                          "  -0.274431 0.788301 0.0339336 Riese\n"
                          "--- 2\n"
                          "Sterne: 6\n"
                          "  0.726608 2.84233 1.96888\n"
                          "  0.844727 2.82637 2.09571\n"
                          "  0.826698 3.19196 2.03455\n"
                          "  0.827236 3.00016 1.94031\n"
                          "  0.894539 2.88278 2.26226\n"
                          "Wolkenpunkte: 2\n"
                          "  0.905287 3.21882 1.8665\n"
                          "  0.994022 2.92504 2.14441 Riese\n"
                          "--- 3 Scheibe\n"
                          "Sterne: 0\n"
                          "Wolkenpunkte: 0\n"
                          "=== scenery 0\n");
}

TEST(SceneryVerb, LevelOutsideTheMapRange)
{
    for (const char* level : {"257", "-1", "x", ""}) {
        CheckRun run = runCheck("map " + probeMap() + " --scenery " + level);
        EXPECT_EQ(run.exitCode, 2) << level;
        EXPECT_EQ(run.output,
                  "Aufruf: astrava-check map DATEI [--install ORDNER] [--object NAME]...\n")
            << level;
    }
}

TEST(SceneryVerb, TooManyPointsAreNotGenerated)
{
    CheckRun run = runCheck("map " + fixture("scenery/Maps/dense.sxmap") + " --scenery 256");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Szenerie-Objekte:\t1 (2565120)\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("=== scenery 256\nnicht erzeugt: 7695360 Sterne, h\xC3\xB6" "chstens 262144\n"),
              std::string::npos)
        << run.output;
}
