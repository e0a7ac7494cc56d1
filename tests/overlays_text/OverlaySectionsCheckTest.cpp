// The system table, planet details and info display texts as `astrava-check map --table/--info`
// prints them for a fixture map: a system with numbered planets and moons, every data line and
// name list, retrograde rotations and a planet without data; a system whose bodies all turn
// backwards; a system without planets but with a picture; an unplaced system; reference objects
// for distances, one of them unplaced and one matching nothing.
//
// The expected texts are written in the program's own bytes (Windows-1252 with the markup's
// control bytes) and escaped as the checker escapes them.

#include "tools/CheckRunner.h"

#include "CheckFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string installDir() { return fixture("tables"); }
std::string mapFile() { return installDir() + "/Maps/tables.sxmap"; }

const char* const mapInfo = "=== info\n"
                            "Karte:\t\tTafeln\n"
                            "Radius:\t\t100 LJ\n"
                            "Rasterbreite:\t20 LJ\n"
                            "stellare Objekte:\t3\n"
                            "unplatzierte Objekte:\t1\n";

// Helios: planets 1 to 3, planet 1 with a named and an unnamed moon. The mass of planet 2 comes
// from its gravity, its period from the sun's mass.
const char* const heliosTable =
    "--- text\n"
    "\x86* \tName\t~Abstand\t~Durchm.\t~Masse\t~Uml.\t~Rot.\tTyp\n"
    " \n"
    "1\t\x81Gaia/Erde2\x80\t~149,6 Mio. km\t~12.756 km\t~1 T\t~365,25 d\t~24 h\terd\xE4hnlich\n"
    "  1.1\t   Luna\t~`384.400 km\t~3.474 km\t~0,012 T\t~`27,3 d\t~655 h\t \n"
    "  1.2\t  \xB7\t~`500.000 km\t~\xB7  \t~\xB7  \t~`40 d\t~-10 h\t \n"
    "2\t  \xB7\t~4,5 Mrd. km\t~49.528 km\t~17,199 T\t~165,22 a\t~-16 h\tEisriese\n"
    // The trailing whitespace of the table goes, down to the last missing mark.
    "3\t\x81Leer\x80\t~\xB7  \t~\xB7  \t~\xB7  \t~\xB7  \t~\xB7\x87\n"
    "--- row 1\n"
    "--- title\n"
    "Gaia / Erde2\n"
    "--- text\n"
    "erd\xE4hnlich\x85\x86*mittlerer Abstand zu Helios:\t~149,6 Mio. km (1 AE)\n"
    "Aphel (fernster Punkt):\t~152,098 Mio. km\n"
    "Perihel (n\xE4" "chster Punkt):\t~147,102 Mio. km\n"
    "Bahnexzentrizit\xE4t:\t~0,017\n"
    "Neigung der Bahn:\t~-\n"
    "Neigung der Achse zur Bahn:\t~23,44\xB0\n"
    "Umlauf um Helios (1 Jahr):\t~365,25 d (366,32 Pl-d)\n"
    "Eigendrehung (1 Tag):\t~23,93 h\n"
    "Durchmesser:\t~12.756 km\n"
    "Masse:\t~5,974e24 kg\n"
    "Dichte:\t~5,497 g/cm\xB3\n"
    "Gravitation:\t~0,999 g\n"
    "Atmosph\xE4re:\t~Stickstoff, Sauerstoff\n"
    "niedrigste Temperatur:\t~-89,2 \xB0" "C\n"
    "h\xF6" "chste Temperatur:\t~56,8 \xB0" "C\n"
    "Durchschnittstemperatur:\t~14,8 \xB0" "C\n"
    "h\xF6" "chste Erhebung:\t~8848 m\x87\x85\x86*Hauptstadt:\tHauptort\n"
    "St\xE4" "dte:\tAlpha, Beta, Gamma, Delta\n"
    "\tEpsilon\n"
    "Kontinente (3):\tNord, S\xFC" "d\n"
    "Ozeane:\tGro\xDF" "es Meer\n"
    "Fl\xFCsse:\tStrom\n"
    "Berge/Gebirge:\tHochgebirge\x87\x85" "Die Heimat\n"
    "--- row 2\n"
    "--- title\n"
    "Luna\n"
    "--- text\n"
    // Revolution and rotation agree: the moon always shows its planet the same side.
    "\x86*mittlerer Abstand zu Gaia:\t~`384.400 km\n"
    "Umlauf um Gaia:\t~27,3 d\n"
    "Eigendrehung (1 Tag):\t~`*Einseitendreher* 655,2 h\n"
    "Durchmesser:\t~3.474 km (0,272*Terra)\n"
    "Masse:\t~7,348e22 kg (0,012*Terra)\n"
    "Dichte:\t~3,347 g/cm\xB3 (0,609*Terra)\n"
    "Gravitation:\t~0,166 g\x87\n"
    "--- row 3\n"
    "--- title\n"
    "Mond 1.2\n"
    "--- text\n"
    "\x86*mittlerer Abstand zu Gaia:\t~`500.000 km\n"
    "Umlauf um Gaia:\t~40 d\n"
    "Eigendrehung (1 Tag):\t~`*r\xFC" "ckl\xE4ufig* 10 h\x87\n"
    "--- row 4\n"
    "--- title\n"
    "Planet 2\n"
    "--- text\n"
    "Eisriese\x85\x86*mittlerer Abstand zu Helios:\t~4,5 Mrd. km (30,08 AE)\n"
    "Neigung der Bahn gg\xFC. Gaia:\t~1,77\xB0\n"
    "Umlauf um Helios (1 Jahr):\t~60345,3 d\n"
    "Eigendrehung (1 Tag):\t~`*r\xFC" "ckl\xE4ufig* 16,11 h\n"
    "Durchmesser:\t~49.528 km (3,883*Terra)\n"
    "Masse:\t~1,027e26 kg (17,199*Terra)\n"
    "Dichte:\t~1,615 g/cm\xB3 (0,294*Terra)\n"
    "Gravitation:\t~1,14 g\n"
    "Atmosph\xE4re:\t~keine\x87\n"
    // A planet without data, names or comment has nothing to show beyond its title.
    "--- row 5\n"
    "--- title\n"
    "Leer\n"
    "--- text\n";

// One section of the checker's output: the option that asks for it, and what it prints, heading
// line included, in program bytes.
struct Section {
    const char* option;
    const char* name;
    std::string text;
};

std::vector<Section> sections()
{
    return {
        {"--table", "Helios", std::string("=== table Helios\n") + heliosTable},
        {"--info", "Helios",
         "=== info-display Helios\n"
         "--- title\n"
         "Helios / Gaia\n"
         "--- second\n"
         // Without caption and region the distances open the combined text; the system itself and
         // the reference objects that are unplaced or match nothing have no row.
         "--- combined\n"
         "\x81" "Abst\xE4nde: \x80\n"
         "\x86*   Kahl\t~50 LJ\x87\x85\x86*Sonne:   \x81Helios\x80 (gelb, Typ G2)\t`     Masse:\t1*Sol\x87\x85"
         "\x81Planeten: \x80" "3\n"
         "\x86*~  1\t\x81Gaia/Erde2\x80\terd\xE4hnlich\t(mind. 2 Monde: Luna)\n"
         "~  2\t\x81?\x80\tEisriese\n"
         "~  3\t\x81Leer\x80\t \n"
         "\x87\x85Gaia: Die Heimat\n"
         "--- picture\n"
         "--- plus ja\n"},
        // Interleaved with the objects' own texts.
        {"--object", "Kahl",
         "=== object Kahl\n"
         "--- title\nKahl\n"
         "--- second\n"
         "--- caption\nRoter Zwerg\n"
         "--- region\nGebiet: Randzone\n"
         "--- body\nEin karger Ort\n"},
        {"--info", "kahl",
         "=== info-display kahl\n"
         "--- title\nKahl\n"
         "--- second\n"
         "--- combined\n"
         "Roter Zwerg\x84" "Gebiet: Randzone\x84\x81" "Abst\xE4nde: \x80\n"
         "\x86*   Helios\t~50 LJ\x87\x85" "Ein karger Ort\n"
         "--- picture\n" +
             installDir() + "/Pix/kahl.png\n"
                            "--- plus nein\n"},
        // Only retrograde rotations: the rotation column stays. No numbers, so no number column.
        {"--table", "Rueckwaerts",
         "=== table Rueckwaerts\n"
         "--- text\n"
         "\x86*Name\t~Rot.\t\n"
         " \n"
         "\x81Wirbel\x80\t~-30 h\n"
         "\x81" "Dreher\x80\t~-5 h\n"
         "   Klein\t~-2 h\x87\n"
         "--- row 1\n--- title\nWirbel\n--- text\n"
         "\x86*Eigendrehung (1 Tag):\t~`*r\xFC" "ckl\xE4ufig* 30 h\x87\n"
         "--- row 2\n--- title\nDreher\n--- text\n"
         "\x86*Eigendrehung (1 Tag):\t~`*r\xFC" "ckl\xE4ufig* 5,4 h\x87\n"
         "--- row 3\n--- title\nKlein\n--- text\n"
         "\x86*Eigendrehung (1 Tag):\t~`*r\xFC" "ckl\xE4ufig* 2 h\x87\n"},
        // Unplaced: found only for the info display, with the note and no distances.
        {"--info", "Fern",
         "=== info-display Fern\n"
         "--- title\nFern\n"
         "--- second\n"
         "\n"
         "** Position noch nicht bekannt **\n"
         "--- combined\nNebelstern\n"
         "--- picture\n"
         "--- plus nein\n"},
        {"--table", "Fern", "=== table Fern\nnicht gefunden\n"},
        {"--table", "Kahl", "=== table Kahl\nkeine Planeten\n"},
        {"--table", "Niemand", "=== table Niemand\nnicht gefunden\n"},
        {"--info", "Niemand", "=== info-display Niemand\nnicht gefunden\n"},
        // A moon's name finds its system.
        {"--table", "luna", std::string("=== table luna\n") + heliosTable},
    };
}

std::string opening() { return "\xC3\x96" "ffne " + mapFile() + "...\n\n"; }

} // namespace

TEST(OverlaySectionsCheck, SectionsInCommandLineOrder)
{
    std::string arguments = "map '" + mapFile() + "'";
    std::string expected = opening() + mapInfo;
    for (const Section& section : sections()) {
        arguments += std::string(" ") + section.option + " '" + section.name + "'";
        expected += escapeKeepingLines(Text(section.text.c_str()));
    }
    CheckRun run = runCheck(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, expected);
}

TEST(OverlaySectionsCheck, EachSectionOnItsOwn)
{
    for (const Section& section : sections()) {
        CheckRun run = runCheck("map '" + mapFile() + "' " + section.option + " '" + section.name + "'");
        EXPECT_EQ(run.exitCode, 0) << section.option << " " << section.name;
        EXPECT_EQ(run.output, opening() + mapInfo + escapeKeepingLines(Text(section.text.c_str())))
            << section.option << " " << section.name;
    }
}

TEST(OverlaySectionsCheck, OptionWithoutName)
{
    for (const char* option : {"--table", "--info"}) {
        CheckRun run = runCheck("map '" + mapFile() + "' " + option);
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_EQ(run.output, "Aufruf: astrava-check map DATEI [--install ORDNER] [--object NAME]...\n") << option;
    }
}
