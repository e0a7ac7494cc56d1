/*
 * Runs the checker's map verb on fixture maps and compares the exit code and the German text it
 * prints. The first test pins the complete output for a map of galaxies and clusters, while the
 * second searches for single fragments in maps of volumes, lines and broken elements. Both build
 * their paths from galaxiesFolder(), and the first depends on its form because the expected text
 * contains those paths.
 */
#include "CheckRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The galaxies fixture folder of the map document tests, as an absolute path without "..".
std::string galaxiesFolder()
{
    // Resolving the two steps up gives the path one plain spelling, which the expected output can
    // then repeat.
    return std::filesystem::weakly_canonical(std::string(ASTRAVA_TEST_DATA) + "/../../mapdoc/data/galaxies").string();
}

} // namespace

TEST(MapVerb, GalaxiesAndClustersAsObjects)
{
    const std::string folder = galaxiesFolder();
    const std::string map = folder + "/Maps/galaxies.sxmap";
    const std::string library = folder + "/Maps/elements.sxlib";
    // The inner quotes keep a name with blanks together as one argument. The names cover a match
    // on part of a title (M 33 in "NGC 598 / M 33"), a match in different case, and a miss, which
    // still leaves the exit code at 0.
    CheckRun run = runCheck("map '" + map + "' --object 'M 33' --object 'omega centauri' --object 'Ferner Haufen'");
    EXPECT_EQ(run.exitCode, 0);
    // The literal is split after \x96 because a hex escape swallows all hex digits that follow,
    // and the f of "ffne" is one.
    EXPECT_EQ(run.output, "\xC3\x96" "ffne " + map + "...\n\n"
                          "*** Lese Library " + library + "...\n"
                          "*** Ende Library " + library + "\n"
                          "=== info\n"
                          "Karte:\t\tLokale Gruppe\n"
                          "Typ:\t\tUniversum/Ausschnitt\n"
                          "Radius:\t\t3 Mio. LJ\n"
                          "Rasterbreite:\t600.000 LJ\n"
                          "stellare Objekte:\t4\n"
                          "unplatzierte Objekte:\t1\n"
                          "=== object M 33\n"
                          "--- title\nNGC 598 / M 33\n"
                          "--- second\n"
                          "--- caption\nSpiralgalaxis Typ Sc\n"
                          "--- region\nunter der Westside der Galaxis\n"
                          "--- body\n"
                          "=== object omega centauri\n"
                          "--- title\nOmega Centauri\n"
                          "--- second\nNGC 5139, Caldwell 80\n"
                          "--- caption\nkugelf\xC3\xB6rmiger Sternhaufen Typ E0, Durchmesser 172 LJ\n"
                          "--- region\n"
                          "--- body\n\\x81bekannter Planet: \\x80/Kelvin\n"
                          // Unplaced objects are not looked up by name.
                          "=== object Ferner Haufen\n"
                          "nicht gefunden\n");
}

TEST(MapVerb, VolumesLinesAndTheirFailures)
{
    const std::string folder = galaxiesFolder();
    CheckRun volumes = runCheck("map '" + folder + "/Maps/volumes.sxmap' --object Wega");
    EXPECT_EQ(volumes.exitCode, 0);
    // One search string for both lines also checks that they are adjacent.
    EXPECT_NE(volumes.output.find("Drahtmodelle:\t4\nPhasen:\t\t2\n"), std::string::npos) << volumes.output;
    // The doubled backslash expects the printed characters \x81, not the byte 0x81.
    EXPECT_NE(volumes.output.find("--- body\n\\x81Einflussbereiche: \\x80 Wegablase, Korridor\n"), std::string::npos)
        << volumes.output;

    CheckRun lines = runCheck("map '" + folder + "/Maps/lines.sxmap'");
    EXPECT_EQ(lines.exitCode, 0);
    EXPECT_NE(lines.output.find("Linienst\xC3\xBC" "cke:\t6\n"), std::string::npos) << lines.output;

    CheckRun bad = runCheck("map '" + folder + "/Maps/bad_elements.sxmap'");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("<ellipsoid> (E, Zeile 8): ung\xC3\xBCltiger Wert f\xC3\xBCr Attribut orientation\n"),
              std::string::npos)
        << bad.output;
    // The leading line break requires the notice to start a line of its own.
    EXPECT_NE(bad.output.find("\nKarte wurde *nicht* geladen."), std::string::npos) << bad.output;
}
