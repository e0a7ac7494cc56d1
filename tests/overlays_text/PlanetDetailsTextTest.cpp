// The planet details' title and text for single bodies: the day ratio and the tidal lock, the
// temperatures, the masses, titles without names, and bodies with nothing to show.

#include "SystemFixture.h"

#include "overlays/text/PlanetDetailsText.h"
#include "overlays/text/SystemTableText.h"

#include <gtest/gtest.h>

#include <string>

// Reads each case's literal into a star system, builds its table, picks one body from the table's
// rows and compares the title and text made from that body. The rows are plain pointers to bodies,
// so the system stays in scope until the details are built. The expected strings hold the
// program's own bytes: \x86 opens a tabbed block, \x87 closes it, and \x85 separates the type, the
// blocks and the comment.
TEST(PlanetDetailsText, TitlesAndTexts)
{
    struct Case {
        const char* what;
        const char* system;
        // Counts from 0, with a planet's moons directly after it: in the first case the planet is
        // row 0 and its moon row 1.
        size_t row; // in table order
        std::string title;
        std::string text;
    };
    // Worked values: a moon distance of 0.01 million km prints as 10.000 km; a rotation of 240 h
    // equals a revolution of 10 d * 24 h, which makes the tidal lock; 0 K is -273.15 degrees
    // Celsius and prints rounded to -273,2.
    const Case cases[] = {
        {"an unnamed moon: titled by the numbers, distance in italics without astronomical units",
         "<system name='S' position='0,0,0'>"
         "<planet name='Vier' number='4'><moon number='2' distance='0.01'/></planet></system>",
         1, "Mond 4.2",
         "\x86*mittlerer Abstand zu Vier:\t~`10.000 km\x87"},
        {"an unnamed planet of an unnamed sun: no reference name",
         "<system name='S' position='0,0,0'><sun type='K1'/>"
         "<planet number='2' revolution='100' rotation='24'/></system>",
         0, "Planet 2",
         // A day of 24 h gives no ratio and no lock.
         "\x86*Umlauf (1 Jahr):\t~100 d\n"
         "Eigendrehung (1 Tag):\t~24 h\x87"},
        {"rotation and revolution of one length: tidally locked",
         "<system name='S' position='0,0,0'><planet name='P' revolution='10' rotation='240'/></system>",
         0, "P",
         "\x86*Umlauf (1 Jahr):\t~10 d\n"
         "Eigendrehung (1 Tag):\t~`*Einseitendreher* 240 h\x87"},
        {"temperatures: 0 K is shown; a number without unit is Celsius",
         "<system name='S' position='0,0,0'>"
         "<planet name='P' temperature_min='0 K' temperature_avg='20'/></system>",
         0, "P",
         "\x86*niedrigste Temperatur:\t~-273,2 \xB0" "C\n"
         "Durchschnittstemperatur:\t~20 \xB0" "C\x87"},
        {"exactly one Earth mass and diameter: no ratios",
         "<system name='S' position='0,0,0'><planet name='P' mass='1' diameter='12756.34'/></system>",
         0, "P",
         "\x86*Durchmesser:\t~12.756 km\n"
         "Masse:\t~5,974e24 kg\n"
         "Dichte:\t~5,497 g/cm\xB3\n"
         // Derived from the mass with a constant of its own, the gravity is not quite 1.
         "Gravitation:\t~0,999 g\x87"},
        {"type and comment only: the data and name tables are left out",
         "<system name='S' position='0,0,0'><planet name='P, Q' type='W\xFCste' comment=' Hei\xDF  und trocken '/></system>",
         0, "P / Q",
         "W\xFCste\x85Hei\xDF und trocken"},
        {"places only; counts shown for cities, continents and oceans, not for streams",
         "<system name='S' position='0,0,0'>"
         "<planet name='P' cities='12, A, B' streams='5' oceans='2' mountains='Berg'/></system>",
         0, "P",
         "\x86*St\xE4" "dte (12):\tA, B\n"
         "Ozeane:\t2\n"
         "Fl\xFCsse\n"
         "Berge/Gebirge:\tBerg\x87"},
        {"no data, no names, no comment: nothing to show",
         "<system name='S' position='0,0,0'><planet number='1'/></system>",
         0, "Planet 1", ""},
    };
    for (const Case& c : cases) {
        auto system = readSystem(c.system);
        const SystemTableText table = buildSystemTableText(*system);
        // Must stop the test, not just record a failure, because the details are built from
        // rows[c.row]. The cases after it then do not run.
        ASSERT_LT(c.row, table.rows.size()) << c.what;
        const PlanetDetailsText details = buildPlanetDetailsText(*table.rows[c.row]);
        EXPECT_EQ(str(details.title), c.title) << c.what;
        EXPECT_EQ(str(details.text), c.text) << c.what;
    }
}
