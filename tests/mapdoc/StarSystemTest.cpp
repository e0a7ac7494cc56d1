/*
 * Builds star systems from short XML texts and compares attributes, derived values and the exact
 * message text with what is expected. An XML text is parsed into an element, the system is
 * constructed from it together with a message buffer and perhaps a library, and the constructor
 * both reads the content and finishes the system, so a test looks at a completed object. The file
 * and lookup tests depend on the global InstallDir, which their fixture redirects before anything
 * is loaded and restores afterwards. The information tests go one step further and let the built
 * system write its texts, once without a map and once inside one. Expected texts are Latin-1
 * bytes, so umlauts appear as hex escapes.
 */
#include "mapdoc/StarSystem.h"

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "mapdoc/Library.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/SearchIndex.h"
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Parses the text and hands its root node over as an element. release() gives up the node
// pointer's ownership before the new pointer takes it, so the object has one owner at a time. The
// reader is destroyed on return, while the element lives on with the caller.
std::unique_ptr<XmlElement> element(const std::string& text)
{
    XmlStringReader reader(text.c_str());
    std::unique_ptr<XmlNode> node = reader.readNode();
    EXPECT_TRUE(node && node->isElement()) << text;
    return std::unique_ptr<XmlElement>(static_cast<XmlElement*>(node.release()));
}

// Keeps the finished system together with a copy of the messages its construction produced, so
// that both can be checked after the element and the message buffer are gone.
struct Built {
    std::unique_ptr<StarSystem> system;
    std::string messages;
};

// Runs the whole construction, including finishing, and returns only then, so the messages are
// complete when they are copied. The parsed element dies at the end of this function; the tests
// look at the system after that. A null library means that there is nothing to look names up in.
Built build(const std::string& xml, const Library* library = nullptr)
{
    auto e = element(xml);
    Text messages;
    auto system = std::make_unique<StarSystem>(*e, messages, library);
    return {std::move(system), messages.c_str()};
}

// Turns the text into a std::string so that EXPECT_EQ compares characters; two plain char pointers
// would be compared by address.
std::string str(const Text& t) { return t.c_str(); }

// Flattens a name list into one string, for example "Wega|Vega", so that a single comparison
// checks the names, their number and their order. The range from 0 to -1 covers the whole list,
// and no name used in these tests contains the separator.
std::string joined(const NameList& list)
{
    Text out;
    list.joinNames(out, 0, -1, "|");
    return out.c_str();
}

// System files and libraries are found below the install folder, which is the fixture folder
// here ("Maps" holds the files).
class StarSystemFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old folder has to be saved before the assignment below replaces it. InstallDir is
        // global and outlives the test, so without TearDown later tests in the same process would
        // search the fixture folder.
        saved_ = InstallDir;
        InstallDir = ASTRAVA_TEST_DATA "/systems";
    }
    void TearDown() override { InstallDir = saved_; }

    // Holds the real install folder for the length of one test; gtest creates a new fixture object
    // for each test, so values from different tests do not mix.
    Text saved_;
};

// ---------------------------------------------------------------------------------------------
// Construction and attributes

TEST(StarSystem, PseudoSystemDefaults)
{
    // The default constructor reads no element, so this system has no position and carries
    // FlagUnplaced from the start.
    StarSystem mark;
    EXPECT_TRUE(mark.hasFlag(FlagUnplaced));
    EXPECT_TRUE(mark.hasFlag(FlagUpline));
    EXPECT_TRUE(mark.hasFlag(FlagRotate));
    EXPECT_TRUE(mark.hasFlag(FlagHalo));
    EXPECT_FALSE(mark.hasFlag(FlagFake));
    EXPECT_EQ(mark.colour, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(mark.sizeFactor, 1.0f);
    EXPECT_EQ(mark.classCode(), 1);
    EXPECT_TRUE(mark.suns.empty());
    EXPECT_TRUE(mark.planets.empty());
    // -1 means that no planet count was stated. It differs from a stated 0, which suppresses the
    // planet table even when planets are listed.
    EXPECT_EQ(mark.statedPlanets, -1);
    EXPECT_EQ(mark.mainWorld, nullptr);
    // Without suns the total mass is 0, which is the empty sum. It differs from -1000, the value
    // used when suns exist but their masses are not all known.
    EXPECT_EQ(mark.totalMass, 0);
}

TEST(StarSystem, ReadsItsElement)
{
    Built b = build(R"(<system name="Sol" position="1,2,3" planets="8" sizefactor="2">
  <sun name="Sol" mass="1"/>
</system>)");
    ASSERT_TRUE(b.system->valid) << b.messages;
    EXPECT_EQ(b.messages, "");
    EXPECT_FALSE(b.system->hasFlag(FlagUnplaced));
    // The second and third coordinates change places on reading: "1,2,3" becomes x = 1, y = 3, z =
    // 2.
    EXPECT_EQ(b.system->position, (Vec3{1, 3, 2}));
    // The stated count is taken from the attribute alone. Here it is 8 although the element
    // contains no planet at all.
    EXPECT_EQ(b.system->statedPlanets, 8);
    // The attribute is scaled by a thousandth, so 2 becomes 0.002, whereas the default constructor
    // sets the stored factor to 1 directly.
    EXPECT_FLOAT_EQ(b.system->sizeFactor, 0.002f);
    EXPECT_EQ(b.system->sunCount(), 1);
    EXPECT_DOUBLE_EQ(b.system->totalMass, 1);
}

// Each faulty element must leave the system invalid and produce exactly these lines in this order.
// The prefix names the tag, the object's name if it has one, and the line of its start tag. A
// system without a name, as in the case with two bad suns, shows the line alone.
TEST(StarSystem, ElementProblems)
{
    struct Case {
        const char* xml;
        const char* messages;
    } cases[] = {
        {R"(<system name="X"/>)", "<system> (X, Zeile 1): fehlendes notwendiges Attribut position\n"},
        {R"(<system name="X" position="0,0,0" planets="viele"/>)",
         "<system> (X, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut planets\n"},
        {R"(<system name="X" position="0,0,0" mainworld="A" mainworld="B"/>)",
         "<system> (X, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut mainworld\n"
         "<system> (X, Zeile 1): doppeltes Attribut mainworld\n"
         // The first value stays, and finishing looks for it.
         "System X: angegebene Hauptwelt A nicht gefunden\n"},
        {R"(<system name="X" position="0,0,0" farbe="rot"><mond/></system>)",
         "<system> (X, Zeile 1): unbekanntes Attribut farbe\n"
         "<system> (X, Zeile 1): unerlaubtes Kind-Tag mond\n"},
        // A failed sun gives its own lines and the syntax line; the system keeps reading.
        {"<system position=\"0,0,0\">\n<sun name=\"A\" mass=\"-1\"/>\n<sun name=\"B\" radius=\"0\"/>\n</system>",
         "<sun> (A, Zeile 2): ung\xFCltiger Wert f\xFCr Attribut mass\n"
         "<system> (Zeile 1): Syntax-Fehler im Kind-Tag sun\n"
         "<sun> (B, Zeile 3): ung\xFCltiger Wert f\xFCr Attribut radius\n"
         "<system> (Zeile 1): Syntax-Fehler im Kind-Tag sun\n"},
        {"<system name=\"X\" position=\"0,0,0\">\n<planet name=\"P\" moons=\"x\"/>\n</system>",
         "<planet> (P, Zeile 2): ung\xFCltiger Wert f\xFCr Attribut moons\n"
         "<system> (X, Zeile 1): Syntax-Fehler im Kind-Tag planet\n"},
        {R"(<system name="X" position="0,0,0"><races/></system>)",
         "<system> (X, Zeile 1): Syntax-Fehler im Kind-Tag races\n"},
    };
    // Problems do not end the reading: an element with an unknown attribute and a forbidden child
    // reports both, and the two bad suns are each reported.
    for (const Case& c : cases) {
        Built b = build(c.xml);
        EXPECT_FALSE(b.system->valid) << c.xml;
        EXPECT_EQ(b.messages, c.messages) << c.xml;
    }
}

// A system without a name of its own borrows one from its children in document order, whatever
// their kind: a planet written before a sun supplies the name. Unnamed children are passed over,
// and of "B, Beta" just the first name is taken. A name attribute wins over the children, and with
// nothing to borrow the list stays empty.
TEST(StarSystem, NameComesFromTheFirstNamedSunOrPlanet)
{
    struct Case {
        const char* xml;
        const char* names;
    } cases[] = {
        {R"(<system position="0,0,0"><sun/><sun name="B, Beta"/><sun name="C"/></system>)", "B"},
        {R"(<system position="0,0,0"><planet name="P"/><sun name="S"/></system>)", "P"},
        {R"(<system position="0,0,0" name="N"><sun name="S"/></system>)", "N"},
        {R"(<system position="0,0,0"><sun name="S"/></system>)", "S"},
        {R"(<system position="0,0,0"/>)", ""},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        EXPECT_EQ(joined(b.system->names), c.names) << c.xml;
    }
}

// ---------------------------------------------------------------------------------------------
// Finishing: masses, sun names, colour, main world, display texts

TEST(StarSystem, TotalMass)
{
    // One sun without a mass makes the sum meaningless, so the total becomes -1000 instead of a
    // partial sum such as 1 or 2. The unknown sun is placed last in one case and first in another,
    // because the outcome must not depend on the order.
    struct Case {
        const char* suns;
        double total;
    } cases[] = {
        {"<sun name=\"A\" mass=\"1\"/><sun name=\"B\" mass=\"0.5\"/>", 1.5},
        {"<sun name=\"A\" mass=\"1\"/><sun name=\"B\"/>", -1000},
        {"<sun name=\"A\"/><sun name=\"B\" mass=\"2\"/>", -1000},
        {"", 0},
    };
    for (const Case& c : cases) {
        Built b = build(std::string("<system name=\"X\" position=\"0,0,0\">") + c.suns + "</system>");
        ASSERT_TRUE(b.system->valid) << c.suns << b.messages;
        EXPECT_DOUBLE_EQ(b.system->totalMass, c.total) << c.suns;
    }
}

TEST(StarSystem, DuplicateSunNamesStopFinishing)
{
    // The second sun shares the alias "Alpha" with the first; finishing stops there, so the
    // main world name that matches nothing is not reported.
    Built b = build(R"(<system name="Doppel" position="0,0,0" mainworld="Nirgends">
<sun name="A, Alpha" mass="1"/>
<sun name="B, alpha" mass="1"/>
</system>)");
    EXPECT_FALSE(b.system->valid);
    // Names are compared without regard to case, and the message uses the later sun's spelling:
    // "alpha", not "Alpha".
    EXPECT_EQ(b.messages, "System Doppel, doppelter Sonnen-Name: alpha\n");

    // Many suns: the earliest sun sharing a name decides which name is reported.
    std::string suns;
    // Gives the suns distinct names: sun 9 is "S9, T0x9", sun 10 is "S10, T1x10" and sun 11 is
    // "S11, T2x11". None of the eleven clashes with another.
    for (int i = 1; i <= 11; ++i)
        suns += "<sun name=\"S" + std::to_string(i) + ", T" + std::to_string(i % 3) + "x" + std::to_string(i) + "\"/>\n";
    // This sun clashes twice, with sun 10 through "s10" and with sun 9 through "t0x9". Sun 9 comes
    // earlier, so "t0x9" is reported although "s10" stands first in the new sun's own list.
    suns += "<sun name=\"s10, t0x9\"/>\n";
    Built many = build("<system name=\"Viele\" position=\"0,0,0\">\n" + suns + "</system>");
    EXPECT_FALSE(many.system->valid);
    EXPECT_EQ(many.messages, "System Viele, doppelter Sonnen-Name: t0x9\n");
}

TEST(StarSystem, ColourFromSpectralTypes)
{
    // G2 gives v = 42, between the keys at 22 and 44; M5 gives v = 65, halfway from 61 to 69.
    const Vec3 g2{0.85f - 0.15f * 20 / 22, 0.85f - 0.15f * 20 / 22, 0.85f - 0.85f * 20 / 22};
    // Red falls from 0.7 at key 61 to 0.5 at key 69, so 65 gives 0.6; green and blue are 0 at both
    // keys.
    const Vec3 m5{0.6f, 0.0f, 0.0f};
    // The values rise by ten per class letter plus the digit: G2 is 42, K1 is 51, M5 is 65. A2
    // therefore lands exactly on the key at 22 and M9 on the one at 69, so both show a key's
    // colour without interpolation. A lower-case prefix as in "dM5" is skipped. Several usable
    // suns give the plain mean of their colours, and with none usable the default grey remains.
    // Even the unknown marker "?" wins over the spectral type, with its own lighter grey.
    struct Case {
        const char* xml;
        Vec3 colour;
    } cases[] = {
        {R"(<system name="X" position="0,0,0"><sun name="A" type="G2"/><sun name="B" type="M5"/></system>)",
         (g2 + m5) * 0.5f},
        {R"(<system name="X" position="0,0,0"><sun name="A" type="dM5"/></system>)", m5},
        {R"(<system name="X" position="0,0,0"><sun name="A" type="O"/></system>)", {0.25f, 0.25f, 0.7f}},
        {R"(<system name="X" position="0,0,0"><sun name="A" type="M9"/></system>)", {0.5f, 0.0f, 0.0f}},
        {R"(<system name="X" position="0,0,0"><sun name="A" type="A2"/></system>)", {0.85f, 0.85f, 0.85f}},
        // Suns without a usable class do not count.
        // K1: v = 51, 7/17 of the way from the key at 44 to the one at 61.
        {R"(<system name="X" position="0,0,0"><sun name="A" type="L5"/><sun name="B" type="K1"/></system>)",
         {0.7f, 0.7f - 0.7f * 7 / 17, 0.0f}},
        {R"(<system name="X" position="0,0,0"><sun name="A" type="gL5"/><sun name="B" type="?"/></system>)",
         {0.5f, 0.5f, 0.5f}},
        // A colour or a marker given to the system wins.
        {R"(<system name="X" position="0,0,0" color="#ff0000"><sun name="A" type="G2"/></system>)", {1, 0, 0}},
        {R"(<system name="X" position="0,0,0" marker="blau"><sun name="A" type="G2"/></system>)", {0, 0, 0.85f}},
        {R"(<system name="X" position="0,0,0" marker="?"><sun name="A" type="G2"/></system>)", {0.8f, 0.8f, 0.8f}},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        ASSERT_TRUE(b.system->valid) << c.xml << b.messages;
        // The interpolation is done in floating point and may round differently from the expected
        // expression, so each component is compared with a small tolerance.
        EXPECT_NEAR(b.system->colour.x, c.colour.x, 1e-6) << c.xml;
        EXPECT_NEAR(b.system->colour.y, c.colour.y, 1e-6) << c.xml;
        EXPECT_NEAR(b.system->colour.z, c.colour.z, 1e-6) << c.xml;
    }
}

TEST(StarSystem, SunMassFromThePlanetOrbits)
{
    // Merkur, Venus and Terra agree within 5 %: the mean of a^3 / T^2 * 7.9257e28 kg.
    const char* planets = "<planet name=\"Merkur\" distance=\"57.91\" revolution=\"87.969\"/>"
                          "<planet name=\"Venus\" distance=\"108.21\" revolution=\"224.701\"/>"
                          "<planet name=\"Terra\" distance=\"149.6\" revolution=\"365.256\"/>";
    // The sun has no mass attribute, which is the condition for deriving the mass from the orbits.
    Built b = build(std::string("<system name=\"Sol\" position=\"0,0,0\"><sun name=\"Sol\"/>") + planets + "</system>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // Kepler's third law with the distance in millions of kilometres and the period in days,
    // giving kilograms. For Terra, 149.6^3 / 365.256^2 is about 25.096, which times the factor
    // gives about 1.989e30 kg.
    auto kepler = [](double a, double t) { return a * a * a * 7.925691441562544e28 / (t * t); };
    const double mean = (kepler(57.91, 87.969) + kepler(108.21, 224.701) + kepler(149.6, 365.256)) / 3;
    // The second factor converts kilograms into solar masses, where 1 corresponds to about
    // 1.983e30 kg. The narrow tolerance makes sure that the mean of all three orbits is used and
    // not a single one of them.
    EXPECT_NEAR(b.system->totalMass, mean * 5.04184733286276e-31, 1e-12);
    // A check that does not depend on the exact factors: the planets of the real Sun must lead to
    // about one solar mass. The computed value is near 1.003.
    EXPECT_NEAR(b.system->totalMass, 1.0, 0.01);
    // With a single sun the derived total can belong to that sun alone, so it is stored there as
    // well.
    EXPECT_DOUBLE_EQ(b.system->suns[0]->mass, b.system->totalMass);

    // Two suns: the total is derived, the suns keep their unknown masses.
    Built two = build(std::string("<system name=\"Sol\" position=\"0,0,0\"><sun name=\"A\"/><sun name=\"B\"/>") +
                      planets + "</system>");
    EXPECT_NEAR(two.system->totalMass, 1.0, 0.01);
    // The orbits show the sum of both masses but not how it is shared out, so each sun keeps 0,
    // the value for an unknown mass.
    EXPECT_EQ(two.system->suns[0]->mass, 0);

    // Orbits that disagree by 5 % or more tell nothing.
    Built apart = build("<system name=\"X\" position=\"0,0,0\"><sun name=\"S\"/>"
                        "<planet name=\"A\" distance=\"100\" revolution=\"200\"/>"
                        "<planet name=\"B\" distance=\"100\" revolution=\"180\"/></system>");
    // At equal distances the masses behave like the inverse squares of the periods: (200 / 180)^2
    // is about 1.23, so the two orbits differ by some 23 %. The derivation is dropped and the
    // total stays at the unknown value.
    EXPECT_EQ(apart.system->totalMass, -1000);
    EXPECT_EQ(apart.system->suns[0]->mass, 0);

    // A known sun mass is kept.
    Built known = build(std::string("<system name=\"Sol\" position=\"0,0,0\"><sun name=\"Sol\" mass=\"2\"/>") +
                        planets + "</system>");
    // The same orbits would give about 1, so the result 2 shows that a stated mass is not
    // replaced.
    EXPECT_DOUBLE_EQ(known.system->totalMass, 2);
}

// A lone planet becomes the main world without being asked for, while two planets need a choice,
// either by name in the system or by the planet's own attribute. A stated name that matches
// nothing is an error and leaves the main world empty; the lone planet does not step in for it.
// For a system without a name the message lacks its "System X: " prefix.
TEST(StarSystem, MainWorld)
{
    struct Case {
        const char* xml;
        int mainWorld; // index into planets, -1 for none
        const char* messages;
    } cases[] = {
        {R"(<system name="X" position="0,0,0"><planet name="A"/></system>)", 0, ""},
        {R"(<system name="X" position="0,0,0"><planet name="A"/><planet name="B"/></system>)", -1, ""},
        {R"(<system name="X" position="0,0,0" mainworld="B"><planet name="A"/><planet name="B"/></system>)", 1, ""},
        {R"(<system name="X" position="0,0,0"><planet name="A"/><planet name="B" mainworld="yes"/></system>)", 1, ""},
        {R"(<system name="X" position="0,0,0" mainworld="C"><planet name="A"/></system>)", -1,
         "System X: angegebene Hauptwelt C nicht gefunden\n"},
        {R"(<system position="0,0,0" mainworld="C"/>)", -1, "angegebene Hauptwelt C nicht gefunden\n"},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        EXPECT_EQ(b.messages, c.messages) << c.xml;
        // In these cases a message appears exactly when the system is invalid, so the expected
        // validity follows from the text being empty.
        EXPECT_EQ(b.system->valid, *c.messages == '\0') << c.xml;
        const Planet* expected = c.mainWorld < 0 ? nullptr : b.system->planets[static_cast<size_t>(c.mainWorld)].get();
        // Compares addresses: mainWorld must point at the object owned by the planets vector, not
        // at a copy. It owns nothing and is valid as long as that planet exists.
        EXPECT_EQ(b.system->mainWorld, expected) << c.xml;
    }
}

// Both texts begin with the label, which beats everything else. Without one, the first text takes
// the planet's name and then the system's, while the second prefers the sun, then the planet, then
// the system. For N with sun S and planet W this gives "W" and "S"; without the planet it gives
// "N" and "S". Unnamed planets are passed over, and "?" is left when no name exists anywhere.
TEST(StarSystem, DisplayTexts)
{
    struct Case {
        const char* xml;
        const char* first;
        const char* second;
    } cases[] = {
        {R"(<system name="N" position="0,0,0" label="Beschriftung"><sun name="S"/><planet name="W"/></system>)",
         "Beschriftung", "Beschriftung"},
        {R"(<system name="N" position="0,0,0"/>)", "N", "N"},
        {R"(<system position="0,0,0"><sun name="S"/></system>)", "S", "S"},
        {R"(<system name="N" position="0,0,0"><sun name="S"/></system>)", "N", "S"},
        {R"(<system name="N" position="0,0,0"><sun name="S"/><planet name="W"/></system>)", "W", "S"},
        {R"(<system name="N" position="0,0,0"><planet name="W"/></system>)", "W", "W"},
        {R"(<system name="N" position="0,0,0"><planet/><planet/></system>)", "N", "N"},
        {R"(<system position="0,0,0"><sun/></system>)", "?", "?"},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        ASSERT_TRUE(b.system->valid) << c.xml << b.messages;
        EXPECT_EQ(str(b.system->displayTexts[0]), c.first) << c.xml;
        EXPECT_EQ(str(b.system->displayTexts[1]), c.second) << c.xml;
    }
}

// At most three names come out, so D is dropped from "A, B, C, D", and a sun X takes the place of
// C. A sun whose name merely extends the system's, such as "alpha major" for "Alpha", is left out,
// compared without regard to case. Of a constellation the second name is used, so "Leier" alone
// adds nothing. With a planet present the system's further names give way: the fourth case yields
// "A|W", without B, although a place is free.
TEST(StarSystem, LabelNames)
{
    struct Case {
        const char* xml;
        const char* names;
    } cases[] = {
        {R"(<system name="A, B, C, D" position="0,0,0"/>)", "A|B|C"},
        {R"(<system name="A, B, C" position="0,0,0"><sun name="X"/></system>)", "A|B|X"},
        {R"(<system name="Alpha, B" position="0,0,0"><sun name="alpha major"/></system>)", "Alpha|B"},
        {R"(<system name="A, B, C" position="0,0,0"><sun name="A Major"/><planet name="W"/></system>)", "A|W"},
        {R"(<system name="A, B" position="0,0,0" constellation="Leier, Lyra"><planet name="W"/></system>)",
         "A|Lyra|W"},
        {R"(<system name="A, B" position="0,0,0" constellation="Leier"/>)", "A|B"},
        // The main world's name is not shown twice when the system is named after it.
        {R"(<system position="0,0,0"><planet name="Terra"/></system>)", "Terra"},
        {R"(<system position="0,0,0"/>)", "?"},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        ASSERT_TRUE(b.system->valid) << c.xml << b.messages;
        NameList out;
        // An old entry is put in first to show that labelNames replaces the content of the list;
        // otherwise "alt" would head each result.
        out.addName("alt");
        b.system->labelNames(out);
        EXPECT_EQ(joined(out), c.names) << c.xml;
    }
}

// ---------------------------------------------------------------------------------------------
// Name lookups and search entries

TEST(StarSystem, MatchesNamesOfSunsPlanetsAndMoons)
{
    Built b = build(R"(<system name="Sol, Sonnensystem" position="0,0,0">
<sun name="Sol, Helios"/>
<planet name="Terra"><moon name="Luna, Mond"/></planet>
<planet name="Mars"><moon name="Phobos"/></planet>
</system>)");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // Further names count as much as first names, case is ignored, and blanks around the searched
    // name are dropped, as " Mond " shows. Moons are reached through their planets.
    for (const char* name : {"sol", "SONNENSYSTEM", "Helios", "terra", " Mond ", "phobos"})
        EXPECT_TRUE(b.system->matchesName(name)) << name;
    // The whole name must match: "Lun" is a mere beginning of "Luna". An empty text matches
    // nothing.
    for (const char* name : {"Venus", "Lun", ""})
        EXPECT_FALSE(b.system->matchesName(name)) << name;

    // The result is the position in the list passed in, not in the system. In the first case
    // "sonnensystem" stands at 1, yet the answer is 2, because the system's first name, "Sol", is
    // tried against the entire list before its second name is.
    struct Case {
        const char* distances;
        int index;
    } cases[] = {
        {"Wega, sonnensystem, Sol", 2}, // the system's names in their order, each against the list
        {"Phobos, Helios", 1},          // then the suns
        {"Phobos, Terra", 1},           // then the planets
        {"Deimos, Phobos", 1},          // then the moons
        {"Wega, Deimos", -1},
    };
    for (const Case& c : cases) {
        NameList distances;
        distances.addNames(c.distances);
        EXPECT_EQ(b.system->distanceIndex(distances), c.index) << c.distances;
    }
}

TEST(StarSystem, SearchEntries)
{
    Built b = build(R"(<system name="Sol, Sonnensystem" position="0,0,0" races="Solaner" keywords="Start"
 constellation="Sternbild, Sonnenbild">
<sun name="Sonne, Sol"/>
<planet name="Saturn" cities="Sanduhr"><moon name="Sinope"/></planet>
<planet name="Stern"/>
</system>)");
    ASSERT_TRUE(b.system->valid) << b.messages;
    SearchIndex index;
    // The filter works when a name is added, so it has to be set before the entries are collected.
    index.setFilter('s');
    // Suns register first, then each planet followed by its cities and moons, and after them the
    // system's own names, races, keywords and constellation. That is why "Sol" carries the caption
    // of the sun: the system's identical name arrives later and is dropped. Of the constellation
    // the second name is entered and "Sternbild" is not, although it passes the filter.
    b.system->collectSearchEntries(index);
    // The first registration of a name keeps its caption.
    const char* expected[][2] = {
        {"Sonne", "Sonne"}, {"Sol", "Sonne"}, {"Saturn", "Planet"}, {"Sanduhr", "Stadt"}, {"Sinope", "Mond"},
        {"Stern", "Planet"}, {"Sonnensystem", "System"}, {"Solaner", "Volk"}, {"Start", "Schl\xFCsselwort"},
        {"Sonnenbild", "Sonne"},
    };
    // Stops the test on a wrong count, so that the loop below does not ask for entries that do not
    // exist.
    ASSERT_EQ(index.count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(index.entry(i).name, expected[i][0]) << i;
        EXPECT_STREQ(index.entry(i).caption, expected[i][1]) << i;
        // Names of planets, moons and cities also lead to the system, since that is the object
        // registered for all of them.
        EXPECT_EQ(index.entry(i).object, b.system.get()) << i;
    }
}

// A table needs at least one planet element and no stated count of 0. A missing count does not
// prevent it, and a count of 3 without any planet element does not create one.
TEST(StarSystem, HasPlanetTable)
{
    struct Case {
        const char* xml;
        bool table;
    } cases[] = {
        {R"(<system name="X" position="0,0,0"><planet name="P"/></system>)", true},
        {R"(<system name="X" position="0,0,0" planets="3"><planet name="P"/></system>)", true},
        {R"(<system name="X" position="0,0,0" planets="0"><planet name="P"/></system>)", false},
        {R"(<system name="X" position="0,0,0" planets="3"/>)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build(c.xml).system->hasPlanetTable(), c.table) << c.xml;
}

// ---------------------------------------------------------------------------------------------
// System files

TEST_F(StarSystemFiles, ReadsAFileAndOverridesItWithTheElement)
{
    // The file is read first and the element afterwards, so the element's single values replace
    // those of the file while its children are appended.
    Built b = build(R"(<system file="sol.sxsys" planets="9" comment="aus Datei"><planet name="Mars"/></system>)");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // The instruction inside the file gives a reader warning, which is not shown.
    EXPECT_EQ(b.messages, "*** Lese System-Datei sol.sxsys...\n*** Ende System-Datei sol.sxsys\n");
    EXPECT_EQ(joined(b.system->names), "Sol");
    EXPECT_EQ(b.system->statedPlanets, 9);
    EXPECT_EQ(str(b.system->comment), "aus Datei");
    ASSERT_EQ(b.system->planets.size(), 2u);
    // Index 1 is the planet from the element; the one from the file comes before it.
    EXPECT_STREQ(b.system->planets[1]->displayName(), "Mars");
    // The position comes from the file. The element has none, and that is not reported as a
    // missing attribute.
    EXPECT_FALSE(b.system->hasFlag(FlagUnplaced));
    ASSERT_NE(b.system->mainWorld, nullptr);
    // With two planets nothing is chosen automatically, so this main world is the choice made in
    // the file, and it survives the element's additions.
    EXPECT_STREQ(b.system->mainWorld->displayName(), "Terra");
}

TEST_F(StarSystemFiles, NestedFilesAndCaseInsensitiveNames)
{
    Built b = build(R"(<system file="Outer.SXSYS"/>)");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // The start and end lines nest like brackets, the inner file closing before the outer one.
    // They repeat each name as the attribute spells it, here in mixed case.
    EXPECT_EQ(b.messages, "*** Lese System-Datei Outer.SXSYS...\n"
                          "*** Lese System-Datei sol.sxsys...\n"
                          "*** Ende System-Datei sol.sxsys\n"
                          "*** Ende System-Datei Outer.SXSYS\n");
    EXPECT_EQ(b.system->statedPlanets, 9);
    EXPECT_EQ(b.system->planets.size(), 2u);
}

TEST_F(StarSystemFiles, FileThatIncludesItselfEndsAtTheDepthLimit)
{
    Built b = build(R"(<system file="self.sxsys" name="Ich"/>)");
    EXPECT_FALSE(b.system->valid);
    std::string expected;
    // Fifteen files may be open inside each other. The sixteenth attempt is refused before its
    // start line is written, so the limit message follows directly on fifteen start lines, and
    // then each level writes its end line on the way back.
    for (int i = 0; i < 15; ++i)
        expected += "*** Lese System-Datei self.sxsys...\n";
    expected += "zu tiefe Datei-Verschachtelungstiefe\n";
    for (int i = 0; i < 15; ++i)
        expected += "*** Ende System-Datei self.sxsys\n";
    EXPECT_EQ(b.messages, expected);
    // The element's own attributes still apply.
    EXPECT_EQ(joined(b.system->names), "Ich");
}

TEST_F(StarSystemFiles, RingOfFilesEndsAtTheDepthLimit)
{
    Built b = build(R"(<system file="ringA.sxsys"/>)");
    EXPECT_FALSE(b.system->valid);
    std::string expected;
    for (int i = 0; i < 15; ++i)
        expected += i % 2 == 0 ? "*** Lese System-Datei ringA.sxsys...\n" : "*** Lese System-Datei ringB.sxsys...\n";
    expected += "zu tiefe Datei-Verschachtelungstiefe\n";
    // Counts down because the files close in reverse order. Even levels are ringA, so level 14,
    // the innermost one, is ringA again and closes first: eight levels belong to ringA and seven
    // to ringB.
    for (int i = 14; i >= 0; --i)
        expected += i % 2 == 0 ? "*** Ende System-Datei ringA.sxsys\n" : "*** Ende System-Datei ringB.sxsys\n";
    EXPECT_EQ(b.messages, expected);
    EXPECT_EQ(joined(b.system->names), "A");
}

TEST_F(StarSystemFiles, FileProblems)
{
    // Validity is listed separately from the messages, because a file with an unusable root leaves
    // messages behind while the element's own content still makes a valid system. In the case with
    // two suns the message says "Zwei" although the element is named "Y", since names from the
    // file come first; it follows the end line because finishing runs after the file has been
    // read. An empty file or lookup attribute still counts as given.
    struct Case {
        const char* xml;
        bool valid;
        const char* messages;
    } cases[] = {
        {R"(<system file="fehlt.sxsys" name="X" position="0,0,0"/>)", false, "SXSystem-Datei nicht ladbar: fehlt.sxsys\n"},
        {R"(<system file="" name="X" position="0,0,0"/>)", false, "SXSystem-Datei nicht ladbar: \n"},
        // A root that is not a system: the element's own content only; the system stays valid.
        {R"(<system file="notsystem.sxsys" name="X" position="0,0,0"/>)", true,
         "*** Lese System-Datei notsystem.sxsys...\n\n"
         "*** keine g\xFCltige System-Datei\n"
         "*** Ende System-Datei notsystem.sxsys\n"},
        // No root at all: the reader's messages, then the end line with "(Fehler)".
        {R"(<system file="broken.sxsys" name="X" position="0,0,0"/>)", true,
         "*** Lese System-Datei broken.sxsys...\n"
         "Zeile 4: Tag <sun> (Zeile 2) beendet mit </system>\n\n"
         "*** Ende System-Datei broken.sxsys (Fehler)\n"},
        // Errors inside the file invalidate the system; the element's attributes still count.
        {R"(<system file="twosuns.sxsys" name="Y"/>)", false,
         "*** Lese System-Datei twosuns.sxsys...\n"
         "*** Ende System-Datei twosuns.sxsys\n"
         "System Zwei, doppelter Sonnen-Name: a\n"},
        // A lookup inside a file has no library to search.
        {R"(<system file="lookup.sxsys" name="Z" position="0,0,0"/>)", false,
         "*** Lese System-Datei lookup.sxsys...\n"
         "<system> (Zeile 1): Objekt nicht gefunden: Wega\n"
         "*** Ende System-Datei lookup.sxsys\n"},
        // file and lookup together: no line break after the message.
        {R"(<system file="sol.sxsys" lookup="Wega"/>)", false, "Wega: file und lookup gleichzeitig angegeben"},
        {R"(<system file="sol.sxsys" lookup=""/>)", false, "file und lookup gleichzeitig angegeben"},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        EXPECT_EQ(b.system->valid, c.valid) << c.xml;
        EXPECT_EQ(b.messages, c.messages) << c.xml;
    }
}

// A system file that is a pipe or a device is refused before it is opened: opening a FIFO for
// reading waits for a writer. Should the load block all the same, the test opens the FIFO for
// writing after a few seconds, which releases the reader, and fails instead of hanging.
TEST_F(StarSystemFiles, PipesAndDevicesAreRefusedWithoutBlocking)
{
    const std::string fifo = testing::TempDir() + "astrava_system_fifo.sxsys";
    // Removes a FIFO left behind by an interrupted run; mkfifo fails if the path already exists.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The process's stdin becomes the FIFO too, so that the guard below also releases a reader of
    // /dev/stdin.
    const int savedStdin = dup(STDIN_FILENO);
    // Without O_NONBLOCK this open would itself wait for a writer. With it, a FIFO can be opened
    // for reading at once.
    const int fifoReader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    // From here on descriptor 0 keeps the FIFO's read end open, so the extra descriptor can be
    // closed.
    dup2(fifoReader, STDIN_FILENO);
    close(fifoReader);
    for (const std::string& file : {fifo, std::string("/dev/stdin")}) {
        const std::string xml = "<system file=\"" + file + "\" name=\"X\" position=\"0,0,0\"/>";
        // The load runs in a thread of its own so that this one can give up waiting. The lambda
        // may refer to xml because result.get() ends the thread's work before xml goes out of
        // scope.
        auto result = std::async(std::launch::async, [&xml] {
            Built b = build(xml);
            return std::make_pair(b.system->valid, b.messages);
        });
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Records the failure and goes on, unlike an ASSERT, so that the thread is released
            // and stdin is restored further down.
            ADD_FAILURE() << "the load blocks on " << file;
            // Opening the write end wakes a reader that waits in open(), and closing it lets a
            // waiting read see the end of the data. O_NONBLOCK keeps the guard from hanging as
            // well: without a reader the call fails, hence the check for a valid descriptor.
            int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        auto [valid, messages] = result.get();
        EXPECT_FALSE(valid) << file;
        EXPECT_EQ(messages, "SXSystem-Datei nicht ladbar: " + file + "\n");
    }
    // Gives stdin back to the process, because later tests share it. The duplicate is then no
    // longer needed.
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    unlink(fifo.c_str());
}

// The file has no system root and so supplies no position. With a file attribute this is not an
// error, unlike for a plain element; the system stays valid and the flag records that it has no
// place.
TEST_F(StarSystemFiles, FileWithoutPositionLeavesTheSystemUnplaced)
{
    Built b = build(R"(<system file="notsystem.sxsys" name="X"/>)");
    EXPECT_TRUE(b.system->valid) << b.messages;
    EXPECT_TRUE(b.system->hasFlag(FlagUnplaced));
}

// ---------------------------------------------------------------------------------------------
// Library lookups

class StarSystemLookup : public StarSystemFiles {
protected:
    void SetUp() override
    {
        // The base class must go first: the library file is looked for below InstallDir, which it
        // redirects.
        StarSystemFiles::SetUp();
        auto e = element(R"(<library file="systems.sxlib"/>)");
        Text messages;
        // A fatal failure in SetUp makes gtest skip the test body, so no lookup runs against a
        // library that was not loaded.
        ASSERT_TRUE(library_.readElement(*e, messages)) << messages.c_str();
    }

    // Belongs to the fixture and therefore outlives the systems that the test bodies build with a
    // pointer to it.
    Library library_;
};

TEST_F(StarSystemLookup, EntryFirstThenTheElement)
{
    // The entry is found although its name is written in lower case. Its content goes in first:
    // "Wega" precedes "Vega" and the entry's sun precedes "Wega B", while the count of 3 comes
    // from the element and the position from the entry.
    Built b = build(R"(<system lookup="wega" name="Vega" planets="3"><sun name="Wega B"/></system>)", &library_);
    ASSERT_TRUE(b.system->valid) << b.messages;
    EXPECT_EQ(b.messages, "");
    EXPECT_EQ(joined(b.system->names), "Wega|Vega");
    EXPECT_EQ(b.system->statedPlanets, 3);
    EXPECT_EQ(b.system->position, (Vec3{25, 0, 0}));
    ASSERT_EQ(b.system->suns.size(), 2u);
    EXPECT_STREQ(b.system->suns[0]->displayName(), "Alpha Lyrae");
    EXPECT_STREQ(b.system->suns[1]->displayName(), "Wega B");
}

// An entry can be found by the name of one of its suns. The system is still called "Wega"
// afterwards; the searched name is not added to it.
TEST_F(StarSystemLookup, FoundUnderASunName)
{
    Built b = build(R"(<system lookup="Alpha Lyrae"/>)", &library_);
    ASSERT_TRUE(b.system->valid) << b.messages;
    EXPECT_EQ(joined(b.system->names), "Wega");
}

TEST_F(StarSystemLookup, Problems)
{
    // A name that belongs to another kind of object is reported as a type conflict, not as
    // missing. The message for "Fehlt" shows no system name although the element has one. In the
    // last case the line number is that of the entry in the library file, not of the element that
    // asked for it.
    struct Case {
        const char* xml;
        const char* messages;
    } cases[] = {
        {R"(<system lookup="Andromeda"/>)", "Typkonflikt: system Andromeda ist in der Bibliothek galaxy\n"},
        {R"(<system lookup=""/>)", "<system> (Zeile 1): Fehler im Attribut lookup\n"},
        {R"(<system lookup="Fehlt" name="F"/>)", "<system> (Zeile 1): Objekt nicht gefunden: Fehlt\n"},
        // The entry must bring the required position; the element is not asked for it.
        {R"(<system lookup="Ohne" position="1,1,1"/>)", "<system> (Ohne, Zeile 6): fehlendes notwendiges Attribut position\n"},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml, &library_);
        EXPECT_FALSE(b.system->valid) << c.xml;
        EXPECT_EQ(b.messages, c.messages) << c.xml;
    }
}

// ---------------------------------------------------------------------------------------------
// Information texts

struct Info {
    std::string title, second, caption, region, body;
};

// Writes the information texts with default settings and no map, so no sentence about a galactic
// sector can appear. The context merely points at the local settings, which have to exist until
// writeInfo returns; the texts are copied into strings before their buffers die.
Info info(const StarSystem& system, bool listMode)
{
    Settings settings;
    InfoContext context;
    context.settings = &settings;
    Text title, second, caption, region, body;
    system.writeInfo(context, title, second, caption, region, body, listMode);
    return {title.c_str(), second.c_str(), caption.c_str(), region.c_str(), body.c_str()};
}

// The stated count of 8 differs on purpose from the two planets listed, so the two modes can be
// told apart: one shows the number, the other adds a row for each listed planet.
const char* const solSystem =
    "<system name=\"Sol\" position=\"0,0,0\" planets=\"8\" mainworld=\"Terra\" comment=\"Heimat der Menschheit\">\n"
    "  <sun name=\"Sol\" type=\"G2\" diameter=\"1.3927\" mass=\"1\" temperature=\"5778 K\" rotation=\"609.12\""
    " comment=\"Unsere Sonne\"/>\n"
    "  <planet name=\"Terra\" number=\"3\" distance=\"149.6\" eccentricity=\"0.0167\" type=\"erd\xE4hnlich\""
    " comment=\"Blauer Planet\"/>\n"
    "  <planet name=\"Mars\" number=\"4\" distance=\"227.9\"/>\n"
    "</system>";

TEST(StarSystemInfo, SingleSun)
{
    Built b = build(solSystem);
    ASSERT_TRUE(b.system->valid) << b.messages;
    Info plain = info(*b.system, false);
    EXPECT_EQ(plain.title, "Sol / Terra");
    EXPECT_EQ(plain.second, "");
    EXPECT_EQ(plain.caption, "");
    EXPECT_EQ(plain.region, "");
    // Numbers are rounded and written with a decimal comma. The density follows from mass and
    // diameter: 1.983e30 kg in a sphere 1.3927 million km across, about 1.414e27 cubic metres,
    // gives 1.402 g/cm³. The literals are split after some escapes because a hex escape takes in
    // every hex digit that follows: "\x80" joined with "8" would be read as one escape.
    EXPECT_EQ(plain.body, "\x86*Sonne:   \x81Sol\x80 (gelb, Typ G2)\t`"
                          "     Durchmesser:\t1,393 Mio. km\n"
                          "     Masse:\t1,983e30 kg\n"
                          "     Dichte:\t1,402 g/cm\xB3 (1,001*Sol)\n"
                          "     Oberfl\xE4" "chentemperatur:\t5778 K\n"
                          "     Rotation:\t609,1 h\x87"
                          "\x85\x81Planeten: \x80" "8"
                          "\x85Heimat der Menschheit"
                          "\n\x81Sol\x80: Unsere Sonne");

    Info list = info(*b.system, true);
    EXPECT_EQ(list.title, "Sol / Terra");
    // List mode shortens the sun, leaving out density, rotation and the sun's comment, and adds
    // the planet rows in return.
    EXPECT_EQ(list.body, "\x86*Sonne:   \x81Sol\x80 (gelb, Typ G2)\t`"
                         "     Durchmesser:\t1,393 Mio. km\n"
                         "     Masse:\t1,983e30 kg\n"
                         "     Oberfl\xE4" "chentemperatur:\t5778 K\x87"
                         "\x85\x81Planeten: \x80" "8\n"
                         "\x86*~  3\t\x81Terra\x80\terd\xE4hnlich\n"
                         "~  4\t\x81Mars\x80\t \n\x87"
                         "\x85Heimat der Menschheit");
}

const char* const centauri =
    "<system name=\"Alpha Centauri, Rigil Kentaurus, Toliman\" position=\"1,2,3\"\n"
    " constellation=\"Zentaur, Centaurus\" position_x=\"nahe dem Kreuz des S\xFC" "dens\" area=\"Lokale Flocke\"\n"
    " type=\"Doppelstern\" races=\"Menschen\" issues=\"Sicherheit, Handel\">\n"
    "  <sun name=\"Alpha Centauri A\" type=\"G2V\" mass=\"1.1\" comment=\"Die hellere\"/>\n"
    "  <sun name=\"Alpha Centauri B\" type=\"K1V\" mass=\"0.9\"/>\n"
    "  <planet name=\"Pandora\" number=\"1\" moons=\"0\" comment=\"Ein Mond-Planet\"/>\n"
    "</system>";

TEST(StarSystemInfo, DoubleStarWithRegionSkyPositionAndRelations)
{
    Built b = build(centauri);
    ASSERT_TRUE(b.system->valid) << b.messages;
    Info plain = info(*b.system, false);
    // The title joins the system's first name, the second constellation name and the main world.
    // The body uses the first constellation name, "Zentaur", instead.
    EXPECT_EQ(plain.title, "Alpha Centauri / Centaurus / Pandora");
    EXPECT_EQ(plain.caption, "Doppelsternsystem");
    EXPECT_EQ(plain.region, "Gebiet: Lokale Flocke");
    // A mass other than 1 is given in kilograms and as a multiple of Sol: 1.1 times 1.983e30 kg is
    // 2,182e30 kg. No planet count is stated, so the body does not mention planets.
    EXPECT_EQ(plain.body, "von der Erde aus im Sternbild Zentaur, nahe dem Kreuz des S\xFC" "dens"
                          "\x85\x86*Sonnen:\n"
                          "  \x81" "Alpha Centauri A\x80 (gelb, Typ G2V)\t`     Masse:\t2,182e30 kg (1,1*Sol)\n"
                          "  \x81" "Alpha Centauri B\x80 (orangerot, Typ K1V)\t`     Masse:\t1,785e30 kg (0,9*Sol)\x87"
                          "\n\x81" "Alpha Centauri A\x80: Die hellere"
                          "\x85\x81Volk:\x80 Menschen"
                          "\x85\x81siehe \x80Sicherheit, Handel");

    Info list = info(*b.system, true);
    EXPECT_EQ(list.caption, "Doppelsternsystem");
    // In list mode just the multiple is left of the masses, the comment of the sun disappears and
    // that of the planet appears. A stated moon count of 0 is written out as "(keine Monde)";
    // planets without a count get no such remark.
    EXPECT_EQ(list.body, "von der Erde aus im Sternbild Zentaur, nahe dem Kreuz des S\xFC" "dens"
                         "\x85\x86*Sonnen:\n"
                         "  \x81" "Alpha Centauri A\x80 (gelb, Typ G2V)\t`     Masse:\t1,1*Sol\n"
                         "  \x81" "Alpha Centauri B\x80 (orangerot, Typ K1V)\t`     Masse:\t0,9*Sol\x87"
                         "\x85Planeten:\n\x86*~  1\t\x81Pandora\x80\t \t(keine Monde)\n\x87"
                         "\x85Pandora: Ein Mond-Planet"
                         "\x85\x81Volk:\x80 Menschen"
                         "\x85\x81siehe \x80Sicherheit, Handel");
}

TEST(StarSystemInfo, CaptionsAndPlanetComments)
{
    // A given type becomes the caption as it stands, and a marker is translated into one. Three
    // suns without either give the caption for a multiple star. Unnamed suns still appear, as "?".
    struct Case {
        const char* xml;
        bool listMode;
        const char* caption;
        const char* body;
    } cases[] = {
        {R"(<system name="X" position="0,0,0" type="Neutronenstern"/>)", false, "Neutronenstern", ""},
        {R"(<system name="X" position="0,0,0" marker="BH"/>)", false, "Black Hole", ""},
        {R"(<system name="X" position="0,0,0" marker="raumknoten"/>)", false, "Raumknoten", ""},
        {R"(<system name="X" position="0,0,0"><sun/><sun/><sun/></system>)", false, "Mehrfachsternsystem",
         "\x86*Sonnen:\n  \x81?\x80\t`  \x81?\x80\t`  \x81?\x80\t`\x87"},
        // Without a planets count the planets appear only in list mode; without a main world the
        // first planet with a comment is shown.
        {R"(<system name="X" position="0,0,0"><planet name="A"/><planet name="B" comment="b"/><planet name="C" comment="c"/></system>)",
         false, "", ""},
        {R"(<system name="X" position="0,0,0"><planet name="A"/><planet name="B" comment="b"/><planet name="C" comment="c"/></system>)",
         true, "",
         "Planeten:\n\x86*\t\x81" "A\x80\t \n\t\x81" "B\x80\t \n\t\x81" "C\x80\t \n\x87\x85" "B: b"},
        // The main world without a comment writes nothing.
        {R"(<system name="X" position="0,0,0" mainworld="A"><planet name="A"/><planet name="B" comment="b"/></system>)",
         true, "", "Planeten:\n\x86*\t\x81" "A\x80\t \n\t\x81" "B\x80\t \n\x87"},
        // A sun comment without a sun name.
        {R"(<system name="X" position="0,0,0" comment="Systemtext"><sun comment="Sonnentext"/></system>)", false, "",
         "\x86*Sonne:   \x81?\x80\t`\x87\x85Systemtext\nSonnentext"},
    };
    for (const Case& c : cases) {
        Built b = build(c.xml);
        ASSERT_TRUE(b.system->valid) << c.xml << b.messages;
        Info text = info(*b.system, c.listMode);
        EXPECT_EQ(text.caption, c.caption) << c.xml;
        EXPECT_EQ(text.body, c.body) << c.xml;
    }
}

// Inside a map, positions are in scene units and the map's settings decide about the sector
// sentence: in the body when the system has no area, else after the area in the region text.
TEST(StarSystemInfo, GalacticSectorInTheMap)
{
    // infoQuadrant switches the sector sentence on for this map. The three systems cover its
    // cases: without an area, with an area, and at the centre.
    auto root = element("<sxmap name=\"Karte\" center=\"0,0,0\" radius=\"100\" infoQuadrant=\"true\">\n"
                        "<system name=\"Ohne Gebiet\" position=\"30,40,0\"><sun name=\"S\"/></system>\n"
                        "<system name=\"Mit Gebiet\" position=\"30,40,0\" area=\"Lokale Flocke\"><sun name=\"T\"/></system>\n"
                        "<system name=\"Mitte\" position=\"0,0,0\"/>\n"
                        "</sxmap>");
    Text messages;
    MapDocument map(*root, messages, Settings());
    ASSERT_TRUE(map.valid) << messages.c_str();
    ASSERT_EQ(map.stellarObjects.size(), 3u);
    InfoContext context;
    context.map = &map;
    // Points at the map's own settings, not at the ones passed to the constructor, because
    // infoQuadrant was read into them from the element.
    context.settings = &map.mapSettings;

    // Scene position (0.3, 0, 0.4): 0.5 from the centre, sector floor(atan2(0.4, 0.3) * 4 / pi + 4.5) = 5.
    Text title, second, caption, region, body;
    // The y and z swap and the radius of 100 turn "30,40,0" into (0.3, 0, 0.4). The angle is about
    // 0.927, times 4 / pi is 1.18, plus 4.5 is 5.68, and rounding down gives sector 5.
    map.stellarObjects[0]->writeInfo(context, title, second, caption, region, body, false);
    EXPECT_EQ(str(region), "");
    EXPECT_EQ(str(body), " in der Southwestside der Galaxis\x85\x86*Sonne:   \x81S\x80\t`\x87");

    Text title2, second2, caption2, region2, body2;
    map.stellarObjects[1]->writeInfo(context, title2, second2, caption2, region2, body2, false);
    EXPECT_EQ(str(region2), "Gebiet: Lokale Flocke\n in der Southwestside der Galaxis");
    EXPECT_EQ(str(body2), "\x86*Sonne:   \x81T\x80\t`\x87");

    // At the centre there is no sentence at all.
    Text title3, second3, caption3, region3, body3;
    // No direction exists at the centre, yet the formula would still yield one: atan2(0, 0) is 0,
    // and 4.5 rounds down to sector 4. The distance has to be considered first to keep the
    // sentence out. This system has no suns either, so the body stays empty.
    map.stellarObjects[2]->writeInfo(context, title3, second3, caption3, region3, body3, false);
    EXPECT_EQ(str(body3), "");
}

} // namespace
