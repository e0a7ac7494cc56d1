// The system table's text for small systems: which columns appear and what the number, name and
// missing cells hold.

#include "SystemFixture.h"

#include "overlays/text/SystemTableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Builds the table for small literal systems and checks two results: the text, and the list of
// bodies behind its rows. Both must keep the same order, since a row's position is what leads from
// the table to its body. Columns depend on the whole system, while a body without a value gets a
// missing mark in a column that others need.
TEST(SystemTableText, ColumnsAndCells)
{
    struct Case {
        const char* what;
        const char* system;
        std::string text;
        std::vector<std::string> rows; // display name or number of each row's body
    };
    // In the first case Q's mass of 2 brings the mass column, and P's 0.005 still shows as
    // missing; in the second the same 0.005 stands alone and brings no column. Missing cells at
    // the very end are cut, so Fuenf has no type cell.
    const Case cases[] = {
        {"moon 2 of planet 3, an unnamed moon, missing diameter and mass, an unnumbered planet",
         "<system name='A' position='0,0,0'>"
         "<planet name='P' number='3' diameter='1000' mass='0.005'><moon number='2'/></planet>"
         "<planet name='Q' mass='2'/></system>",
         "\x86* \tName\t~Durchm.\t~Masse\t\n \n"
         "3\t\x81P\x80\t~1.000 km\t~\xB7  \n"
         "  3.2\t  \xB7\t~\xB7  \t~\xB7  \n"
         " \t\x81Q\x80\t~\xB7  \t~2 T\x87",
         {"P", "2", "Q"}},
        {"moon 2 of an unnumbered planet; no mass above 0.01, so no mass column",
         "<system name='B' position='0,0,0'>"
         "<planet name='P' mass='0.005'><moon name='M, Mond' number='2'/></planet></system>",
         "\x86* \tName\t\n \n"
         " \t\x81P\x80\n"
         "  .2\t   M/Mond\x87",
         {"P", "M"}},
        {"no numbers: every row begins with its name; a planet's first three names",
         "<system name='C' position='0,0,0'>"
         "<planet name='Eins, Zwei, Drei, Vier' type='Gas'/><planet name='Fuenf'/></system>",
         "\x86*Name\tTyp\n \n"
         "\x81" "Eins/Zwei/Drei\x80\tGas\n"
         "\x81" "Fuenf\x80\x87",
         {"Eins", "Fuenf"}},
        {"a rotation below half an hour rounds to 0 but keeps its column",
         "<system name='D' position='0,0,0'><planet name='X' rotation='-0.3'/></system>",
         "\x86*Name\t~Rot.\t\n \n"
         "\x81X\x80\t~0 h\x87",
         {"X"}},
        {"no planets: the header alone",
         "<system name='E' position='0,0,0'/>",
         "\x86*\x87",
         {}},
    };
    for (const Case& c : cases) {
        auto system = readSystem(c.system);
        const SystemTableText table = buildSystemTableText(*system);
        EXPECT_EQ(str(table.text), c.text) << c.what;
        std::vector<std::string> rows;
        // An unnamed body is recorded by its own number, so the moon shown as 3.2 gives "2".
        for (const Planet* body : table.rows)
            rows.push_back(body->hasName() ? body->displayName() : std::to_string(body->number));
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}
