// `astrava-check map FILE --search C` and `--legends N`: what the search display lists after a
// letter key and what the legends show in a phase, in command-line order with the other sections.

#include "tools/CheckRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Everything after the map's information.
std::string sections(const std::string& output)
{
    const size_t at = output.find("\n=== ", output.find("=== info\n") + 1);
    return at == std::string::npos ? std::string() : output.substr(at + 1);
}

std::string searchMap() { return "'" + fixture("Maps/search.sxmap") + "'"; }
std::string legendsMap() { return "'" + fixture("Maps/legends.sxmap") + "'"; }

const std::string plusList = "=== search +\n"
                             "12 Monde\tSchl\xC3\xBCsselwort\n"
                             "3C 273\tSystem\n"
                             "\xC3\x84onen\tVolk\n"
                             "\xC3\x84rgernis\tSystem\n"
                             "\xC3\xA9" "clair\tSchl\xC3\xBCsselwort\n"
                             "\xC3\x96" "dstern\tSonne\n"
                             "\xC3\x96land\tSystem\n";

std::string renamed(std::string list, const std::string& key)
{
    return list.replace(0, std::string("=== search +").size(), "=== search " + key);
}

} // namespace

TEST(SearchSection, TheEntriesOfTheLetterAKeyChooses)
{
    struct Case {
        const char* key;
        std::string list;
    };
    const Case cases[] = {
        // Names, goto stand-ins and unplaced objects alike; a suns's second constellation.
        {"A", "=== search A\nAa\tSystem\nAchernar\tSystem\nAhnung\tSystem\nAhorn\tSonne\nAlgol\tSystem\n"
              "Alt-Volk\tVolk\nAndromeda\tGalaxis/Sternhaufen\n"},
        // Small letters choose their capital; a second constellation with an accent counts
        // under its plain letter, a name list item with one under '+'.
        {"e", "=== search e\nEisball\tPlanet\nElnath\tSystem\n\xC3\x89ta\tSonne\n"},
        {"G", "=== search G\nGeist\tSystem\nGemma\tSystem\n"},
        // Names equal in dictionary order keep the order the map registered them in.
        {"k", "=== search k\nKappa\tSystem\nkappa\tSchl\xC3\xBCsselwort\n"},
        {"Q", "=== search Q\nQuasar 9\tSystem\n"},
        {"z", "=== search z\nZaurak\tSystem\n"},
        // '+' and every letter whose capital lies beyond Z: the names without a letter A to Z.
        {"+", plusList},
        {"\xC3\x84", renamed(plusList, "\xC3\x84")},
        {"\xC3\xA4", renamed(plusList, "\xC3\xA4")},
        {"\xC3\x9F", renamed(plusList, "\xC3\x9F")},
        {"\xC3\xA9", renamed(plusList, "\xC3\xA9")},
        // Characters the letter bar does not take leave the list empty.
        {"1", "=== search 1\n"},
        {"-", "=== search -\n"},
    };
    for (const Case& c : cases) {
        CheckRun run = runCheck("map " + searchMap() + " --search '" + c.key + "'");
        EXPECT_EQ(run.exitCode, 0) << c.key;
        EXPECT_EQ(sections(run.output), c.list) << c.key;
    }
}

TEST(SearchSection, EveryLetterHasItsName)
{
    const char* const names[] = {"Achernar", "Beteigeuze", "Capella", "Deneb", "Elnath", "Fomalhaut", "Gemma",
                                 "Hadar", "Izar", "Jabbah", "Kappa", "Lesath", "Mira", "Nunki", "Okul",
                                 "Pollux", "Quasar 9", "Rigel", "Sirius", "Tarazed", "Unuk", "Vega",
                                 "Wezen", "Xamidimura", "Yildun", "Zaurak"};
    std::string arguments = "map " + searchMap();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        arguments += std::string(" --search ") + letter;
    CheckRun run = runCheck(arguments);
    ASSERT_EQ(run.exitCode, 0);
    const std::string out = sections(run.output);
    size_t at = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string heading = std::string("=== search ") + letter + "\n";
        at = out.find(heading, at);
        ASSERT_NE(at, std::string::npos) << letter;
        const size_t next = out.find("=== search ", at + heading.size());
        const std::string list = out.substr(at + heading.size(), next == std::string::npos ? next : next - at - heading.size());
        // Its own letter's name, and no other letter's.
        for (int k = 0; k < 26; ++k)
            EXPECT_EQ(list.find(std::string(names[k]) + "\tSystem\n") != std::string::npos, k == letter - 'A')
                << letter << ": " << list;
    }
}

TEST(LegendsSection, AffiliationsAndTheVolumesOfEachPhase)
{
    // Names beginning with a digit are left out with their colours; the others keep their own.
    const std::string affiliations = "--- affiliations\n"
                                     "FFFF0000\tF\xC3\xB6" "deration\n"
                                     "FF0000FF\tImperium\n"
                                     "FF808080\tBund\n";
    struct Case {
        int phase;
        std::string volumes;
    };
    // Switched-off volumes grey, the others opaque; no caption, a label beginning with a digit
    // and an empty label keep a volume out.
    const Case cases[] = {
        {1, "FF0000FF\tKern\nFF707070\tNord\nFFFF00FF\tXeno-Zone\n"},
        {2, "FF0000FF\tKern\nFFC0C0C0\tS\xC3\xBC" "d\n"},
        {3, "FF0000FF\tKern\nFFC0C0C0\tS\xC3\xBC" "d\nFFFF00FF\tXeno-Zone\n"},
        // A phase the map does not have: only the volumes of every phase.
        {4, "FF0000FF\tKern\n"},
    };
    for (const Case& c : cases) {
        CheckRun run = runCheck("map " + legendsMap() + " --legends " + std::to_string(c.phase));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(sections(run.output),
                  "=== legends " + std::to_string(c.phase) + "\n" + affiliations + "--- volumes\n" + c.volumes);
    }
    // A map with fewer than two phases shows every volume in any phase; both headings always.
    CheckRun run = runCheck("map " + searchMap() + " --legends 1");
    EXPECT_EQ(sections(run.output), "=== legends 1\n--- affiliations\n--- volumes\nFFFF8000\tSp\xC3\xA4te Zone\n");
}

TEST(MapVerbSections, InCommandLineOrder)
{
    CheckRun run = runCheck("map " + searchMap() + " --search q --object Vega --legends 2 --search q");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(sections(run.output), "=== search q\nQuasar 9\tSystem\n"
                                    "=== object Vega\n"
                                    "--- title\nVega\n--- second\n--- caption\n--- region\n--- body\n"
                                    "=== legends 2\n--- affiliations\n--- volumes\nFFFF8000\tSp\xC3\xA4te Zone\n"
                                    "=== search q\nQuasar 9\tSystem\n");
}

TEST(MapVerbSections, UsageErrors)
{
    const std::string usage = "Aufruf: astrava-check map DATEI [--install ORDNER] [--object NAME]...\n";
    for (const std::string options : {"--search", "--search ''", "--search ab", "--search '\xC3\x84\xC3\x84'",
                                      "--legends", "--legends 0", "--legends 33", "--legends x", "--legends 2x",
                                      "--legends -1"})
        expectCheck("map " + searchMap() + " " + options, 2, usage);
}
