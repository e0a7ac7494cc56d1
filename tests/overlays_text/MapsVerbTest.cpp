// `astrava-check maps`: the load-map list of an install folder, in display order.

#include "tools/CheckRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The checker started in `folder` (the install folder when none is named); the checker inherits
// the test's current directory.
CheckRun runCheckIn(const std::string& folder, const std::string& arguments)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    CheckRun run = runCheck(arguments);
    std::filesystem::current_path(before);
    return run;
}

// The fixture install folder: German dictionary order (umlauts after their plain letter, "ß"
// after "ss"), names equal but for case in byte order, descriptions from the second line of an
// opening comment and never from after its end; files that are not XML and other extensions
// left out.
const std::string installListing = "Apfel.sxmap\t\n"
                                   "\xC3\x84pfel.sxmap\tGr\xC3\xB6\xC3\x9F" "e und Gl\xC3\xBC" "ck\n"
                                   "Birne.sxmap\tEine Birne im All\n"
                                   "GROSS.SXMAP\tGro\xC3\x9F" "buchstaben\n"
                                   "Karte.sxmap\tgro\xC3\x9F\n"
                                   "karte.sxmap\tklein\n"
                                   "\xC3\x96l.sxmap\t\n"
                                   "Strasse.sxmap\tZweite Zeile\n"
                                   "Stra\xC3\x9F" "e.sxmap\tWeg\\tund Steg\n"
                                   "Strat.sxmap\tStrategie\n"
                                   "Zebra.sxmap\t\n";

} // namespace

TEST(MapsVerb, ListsTheMapFilesOfAnInstallFolder)
{
    struct Case {
        const char* folder;
        std::string output;
    };
    const Case cases[] = {
        {"install", installListing},
        // "maps" is the Maps folder whatever its letter case.
        {"lower", "einzig.sxmap\tDie einzige Karte\n"},
        // No map that can be listed, or no folder at all: nothing is printed.
        {"empty", ""},
        {"no-such-folder", ""},
    };
    for (const Case& c : cases)
        expectCheck("maps --install '" + fixture(c.folder) + "'", 0, c.output);
}

TEST(MapsVerb, TheCurrentDirectoryIsTheInstallFolderWhenNoneIsNamed)
{
    CheckRun run = runCheckIn(fixture("install"), "maps");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, installListing);
    // The Maps folder itself is no install folder.
    run = runCheckIn(fixture("install/Maps"), "maps");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

TEST(MapsVerb, NamesTheProgramsCodePageCannotHoldAreLeftOut)
{
    // The window would be handed "?.sxmap" for this file and could not open it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("astrava-maps-verb-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Maps");
    for (const char* name : {"\xCE\xA9.sxmap", "Gr\xC3\xBC\xC3\x9F" "e.sxmap"}) {
        std::ofstream file(folder / "Maps" / name, std::ios::binary);
        file << "<?xml version=\"1.0\"?>\n<!-- a\nKarte\n-->\n";
    }
    expectCheck("maps --install '" + folder.string() + "'", 0, "Gr\xC3\xBC\xC3\x9F" "e.sxmap\tKarte\n");
    std::filesystem::remove_all(folder);
}

TEST(MapsVerb, UsageErrors)
{
    const std::string usage = "Aufruf: astrava-check maps [--install ORDNER]\n";
    for (const std::string arguments :
         {"maps --install", "maps --bogus", "maps extra", "maps --install a --install b", "maps --install ''"})
        expectCheck(arguments, 2, usage);
}
