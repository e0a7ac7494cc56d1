/*
 * Builds star systems from short XML and checks what Planet reads, derives, refuses and prints,
 * for planets and for moons, which are the same class. Most tests call build() or onePlanet(),
 * which return the system along with the messages of its construction. By then the attributes and
 * children are read and the later checks are done: orbit, mass and gravity, Kepler period,
 * numbering, unique names and main world. The expected messages contain line numbers, so the line
 * breaks in the XML of the helpers are part of the tests.
 */
#include "mapdoc/Planet.h"

#include "mapdoc/SearchIndex.h"
#include "mapdoc/StarSystem.h"
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Ownership moves from the node pointer to an element pointer, so the tree outlives the reader
// that made it.
std::unique_ptr<XmlElement> element(const std::string& text)
{
    XmlStringReader reader(text.c_str());
    std::unique_ptr<XmlNode> node = reader.readNode();
    EXPECT_TRUE(node && node->isElement()) << text;
    return std::unique_ptr<XmlElement>(static_cast<XmlElement*>(node.release()));
}

// The system sits behind a pointer because its planets and moons refer back to it by address.
// Moving a Built leaves that address unchanged.
struct Built {
    std::unique_ptr<StarSystem> system;
    std::string messages;
};

// A system of the given inner XML (the system element on line 1, children from line 2 on).
Built build(const std::string& systemAttributes, const std::string& children)
{
    std::string xml = "<system position=\"0,0,0\" " + systemAttributes + ">\n" + children + "\n</system>";
    auto e = element(xml);
    // The element and this text end with the function. The messages are copied into a std::string
    // on return, and the system has to manage without its element from then on.
    Text messages;
    auto system = std::make_unique<StarSystem>(*e, messages, nullptr);
    return {std::move(system), messages.c_str()};
}

// One planet in a system named Sol with one sun of one solar mass.
Built onePlanet(const std::string& planetAttributes, const std::string& systemAttributes = "")
{
    return build("name=\"Sol\" " + systemAttributes, "<sun name=\"Sol\" mass=\"1\"/>\n<planet " + planetAttributes + "/>");
}

// Windows-1252 like the documents. The name of the attribute is appended to it.
const char* const invalidValue = "ung\xFCltiger Wert f\xFCr Attribut ";

// ---------------------------------------------------------------------------------------------
// Attributes and children

TEST(Planet, AttributeValues)
{
    Built b = onePlanet("name=\"Terra, Erde\" number=\"3\" type=\"erd\xE4hnlich\" moons=\"oo\" distance=\"1 AE\" "
                        "inclination=\"90\xB0\" diameter=\"12756\" rotation=\"-23.9\" gravity=\"1\" obliquity=\"23.44\xB0\" "
                        "mass=\"5.9742e24 kg\" temperature_min=\"-89\" temperature_max=\"331 K\" temperature_avg=\"15oC\" "
                        "atmosphere=\"Stickstoff, Sauerstoff\" heightMax=\"8848\" capital=\"Berlin\" "
                        "cities=\"Berlin, Paris, berlin\" oceans=\"Pazifik\" streams=\"Nil, Amazonas\" "
                        "mountains=\"Himalaya\" continents=\"7, Afrika\"");
    // Stops the test here if the planet was refused, since the next line takes the first element.
    ASSERT_EQ(b.system->planets.size(), 1u) << b.messages;
    const Planet& p = *b.system->planets[0];
    EXPECT_STREQ(p.displayName(), "Terra");
    EXPECT_EQ(p.number, 3u);
    EXPECT_STREQ(p.type.c_str(), "erd\xE4hnlich");
    // "oo" is stored as the marker ManyMoons instead of a count.
    EXPECT_EQ(p.moonCount, Planet::ManyMoons);
    // Distances are held in millions of kilometres, one AE being 149.59787.
    EXPECT_DOUBLE_EQ(p.distance, 149.59787);
    // Angles are held in radians: 90 degrees become pi / 2, and the 23.44 degrees of the obliquity
    // become 0.409105.
    EXPECT_DOUBLE_EQ(p.inclination, 3.14159265358979323846 / 2);
    EXPECT_DOUBLE_EQ(p.diameter, 12756);
    // Only the diameter was given, the radius is half of it.
    EXPECT_DOUBLE_EQ(p.radius, 6378);
    EXPECT_DOUBLE_EQ(p.rotation, -23.9);
    EXPECT_DOUBLE_EQ(p.gravity, 1);
    EXPECT_NEAR(p.obliquity, 0.409105, 1e-6);
    // Masses are held in Earth masses, and 5.9742e24 kg is exactly one.
    EXPECT_DOUBLE_EQ(p.mass, 1);
    // Temperatures are held in kelvin. A bare number and "oC" count as Celsius and get 273.16
    // added, a value marked K is taken as it is: -89 becomes 184.16, 331 K stays 331.
    EXPECT_DOUBLE_EQ(p.temperatureMin, -89 + 273.16);
    EXPECT_DOUBLE_EQ(p.temperatureMax, 331);
    EXPECT_DOUBLE_EQ(p.temperatureAvg, 15 + 273.16);
    EXPECT_STREQ(p.atmosphere.c_str(), "Stickstoff, Sauerstoff");
    EXPECT_DOUBLE_EQ(p.heightMax, 8848);
    EXPECT_STREQ(p.capital.c_str(), "Berlin");
    // "berlin" repeats "Berlin" apart from case and is dropped.
    EXPECT_EQ(p.cities.count(), 2);
    EXPECT_EQ(p.oceans.count(), 1);
    EXPECT_EQ(p.streams.count(), 2);
    EXPECT_EQ(p.mountains.count(), 1);
    // The number 7 takes a place in the list like a name. The search entries leave such counts
    // out.
    EXPECT_EQ(p.continents.count(), 2);
    EXPECT_EQ(p.system, b.system.get());
    EXPECT_EQ(p.parent, nullptr);
}

TEST(Planet, DefaultsMeanNotGiven)
{
    Built b = onePlanet("name=\"X\"");
    ASSERT_EQ(b.system->planets.size(), 1u) << b.messages;
    const Planet& p = *b.system->planets[0];
    // Cannot be 0, which means that the planet has no moons.
    EXPECT_EQ(p.moonCount, -1);
    EXPECT_EQ(p.number, 0u);
    // 0 can stand for "not given" here because a distance of 0 is refused when read. The same goes
    // for the revolution and the mass.
    EXPECT_EQ(p.distance, 0);
    EXPECT_EQ(p.aphelion, 0);
    EXPECT_EQ(p.perihelion, 0);
    // A circular orbit has eccentricity 0, so the marker must lie outside the valid range.
    EXPECT_EQ(p.eccentricity, -1);
    // Far outside any angle in radians, while 0 is a real inclination: the main world check
    // depends on telling "0" from "not given".
    EXPECT_EQ(p.inclination, -1000);
    EXPECT_EQ(p.revolution, 0);
    EXPECT_EQ(p.obliquity, -1000);
    EXPECT_EQ(p.mass, 0);
    // No temperature in kelvin is negative, so this cannot collide with a value that was read.
    EXPECT_EQ(p.temperatureMin, -1000);
    EXPECT_EQ(p.temperatureMax, -1000);
    EXPECT_EQ(p.temperatureAvg, -1000);
    EXPECT_EQ(p.heightMax, 0);
}

TEST(Planet, InvalidValuesFailThePlanetAndTheSystem)
{
    // The rows sit at the edges of what is accepted. Eccentricity 1 is already too large, -300
    // degrees Celsius would be -26.84 K, and "OO" and "True" fail because case matters for these
    // words. Diameter and radius exclude each other even when they agree, as 100 and 50 do, and
    // the one that comes second in the document is reported.
    struct Case {
        const char* attributes;
        const char* attribute; // the one reported
    } cases[] = {
        {"number=\"-1\"", "number"},
        {"number=\"abc\"", "number"},
        {"moons=\"viele\"", "moons"},
        {"moons=\"OO\"", "moons"},
        {"distance=\"0\"", "distance"},
        {"distance=\"5 Meilen\"", "distance"},
        {"aphelion=\"-3\"", "aphelion"},
        {"perihelion=\"\"", "perihelion"},
        {"eccentricity=\"1\"", "eccentricity"},
        {"eccentricity=\"-0.1\"", "eccentricity"},
        {"inclination=\"steil\"", "inclination"},
        {"revolution=\"0\"", "revolution"},
        {"diameter=\"0\"", "diameter"},
        {"diameter=\"100\" radius=\"50\"", "radius"},
        {"radius=\"50\" diameter=\"100\"", "diameter"},
        {"rotation=\"0\"", "rotation"},
        {"gravity=\"-1\"", "gravity"},
        {"obliquity=\"-5\xB0\"", "obliquity"},
        {"mass=\"0\"", "mass"},
        {"mass=\"3 t\"", "mass"},
        {"temperature_min=\"-300\"", "temperature_min"},
        {"temperature_max=\"x\"", "temperature_max"},
        {"temperature_avg=\"\"", "temperature_avg"},
        {"heightMax=\"-1\"", "heightMax"},
        {"mainworld=\"True\"", "mainworld"},
    };
    for (const Case& c : cases) {
        Built b = onePlanet(std::string("name=\"Terra\" ") + c.attributes);
        EXPECT_FALSE(b.system->valid) << c.attributes;
        // A planet that fails is not added to the system, yet the system object exists and can be
        // examined.
        EXPECT_TRUE(b.system->planets.empty()) << c.attributes;
        // Two lines for one mistake: the planet names the attribute, then the system reports its
        // child as broken.
        const std::string expected = std::string("<planet> (Terra, Zeile 3): ") + invalidValue + c.attribute +
                                     "\n<system> (Sol, Zeile 1): Syntax-Fehler im Kind-Tag planet\n";
        EXPECT_EQ(b.messages, expected) << c.attributes;
    }
}

TEST(Planet, UnknownAttributesAndChildren)
{
    // Reading goes on after an error, so one pass reports the attribute and both children. The
    // city fails because it contains a tag instead of plain text.
    Built b = build("name=\"Sol\"", "<planet name=\"Terra\" farbe=\"blau\"><sun/><city><b>x</b></city></planet>");
    EXPECT_FALSE(b.system->valid);
    EXPECT_EQ(b.messages, "<planet> (Terra, Zeile 2): unbekanntes Attribut farbe\n"
                          "<planet> (Terra, Zeile 2): unerlaubtes Kind-Tag sun\n"
                          "<planet> (Terra, Zeile 2): Syntax-Fehler im Kind-Tag city\n"
                          "<system> (Sol, Zeile 1): Syntax-Fehler im Kind-Tag planet\n");
}

TEST(Planet, PlaceChildren)
{
    // Singular and plural tags fill the same list in document order. The singular one adds its
    // trimmed text, the plural one splits at the commas, so the cities come out as Berlin, Paris,
    // Rom.
    Built b = build("name=\"Sol\"", "<planet name=\"Terra\">\n"
                                  "<city> Berlin </city><cities>Paris, Rom</cities>\n"
                                  "<ocean>Atlantik</ocean><oceans>Pazifik</oceans>\n"
                                  "<stream>Nil</stream><streams>Rhein, Donau</streams>\n"
                                  "<mountain>Alpen</mountain><mountains>Anden</mountains>\n"
                                  "<continent>Europa</continent><continents>Asien, Afrika</continents>\n"
                                  "</planet>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    const Planet& p = *b.system->planets[0];
    Text joined;
    p.cities.joinNames(joined, 0, -1, "|");
    EXPECT_STREQ(joined.c_str(), "Berlin|Paris|Rom");
    EXPECT_EQ(p.oceans.count(), 2);
    EXPECT_EQ(p.streams.count(), 3);
    EXPECT_EQ(p.mountains.count(), 2);
    EXPECT_EQ(p.continents.count(), 3);
}

TEST(Planet, EmptyPlaceListChildIsMalformed)
{
    // After splitting and trimming, " , " leaves no name, which counts as an error just like the
    // empty city. Both are reported.
    Built b = build("name=\"Sol\"", "<planet name=\"Terra\"><cities> , </cities><city/></planet>");
    EXPECT_FALSE(b.system->valid);
    EXPECT_EQ(b.messages, "<planet> (Terra, Zeile 2): Syntax-Fehler im Kind-Tag cities\n"
                          "<planet> (Terra, Zeile 2): Syntax-Fehler im Kind-Tag city\n"
                          "<system> (Sol, Zeile 1): Syntax-Fehler im Kind-Tag planet\n");
}

TEST(Planet, MoonsAreReadInDocumentOrder)
{
    Built b = build("name=\"Sol\"", "<planet name=\"Jupiter\" mass=\"317.8\">\n"
                                  "<moon name=\"Io\" number=\"1\"/>\n<moon name=\"Europa\" number=\"2\"/>\n</planet>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    const Planet& jupiter = *b.system->planets[0];
    ASSERT_EQ(jupiter.moons.size(), 2u);
    EXPECT_STREQ(jupiter.moons[0]->displayName(), "Io");
    EXPECT_STREQ(jupiter.moons[1]->displayName(), "Europa");
    // A moon points to its planet and also directly to the system. For a planet the parent is
    // null, as the attribute test checks.
    EXPECT_EQ(jupiter.moons[1]->parent, &jupiter);
    EXPECT_EQ(jupiter.moons[1]->system, b.system.get());
    EXPECT_TRUE(jupiter.moons[1]->isMoon());
    EXPECT_FALSE(jupiter.isMoon());
}

TEST(Planet, FailedMoonFailsItsPlanetWithoutSyntaxLine)
{
    // The moon's own line is enough: the planet fails without adding a line, and only the system
    // reports its broken child.
    Built b = build("name=\"Sol\"", "<planet name=\"Jupiter\">\n<moon name=\"Io\" mass=\"-1\"/>\n</planet>");
    EXPECT_FALSE(b.system->valid);
    EXPECT_EQ(b.messages, std::string("<moon> (Io, Zeile 3): ") + invalidValue + "mass\n" +
                              "<system> (Sol, Zeile 1): Syntax-Fehler im Kind-Tag planet\n");
}

TEST(Planet, SecondMainWorldIsInvalid)
{
    // "true" and "yes" both make the claim. The first claimant keeps it, the second planet is
    // refused because of its attribute.
    Built b = build("name=\"Sol\"", "<planet name=\"A\" mainworld=\"true\"/>\n<planet name=\"B\" mainworld=\"yes\"/>");
    EXPECT_FALSE(b.system->valid);
    EXPECT_EQ(b.messages, std::string("<planet> (B, Zeile 3): ") + invalidValue + "mainworld\n" +
                              "<system> (Sol, Zeile 1): Syntax-Fehler im Kind-Tag planet\n");
    // Only B is dropped. A stays in the list, and the system's pointer still refers to it.
    ASSERT_EQ(b.system->planets.size(), 1u);
    EXPECT_EQ(b.system->mainWorld, b.system->planets[0].get());
    EXPECT_TRUE(b.system->planets[0]->mainWorld);
}

TEST(Planet, DiscardedMainWorldDoesNotStayTheMainWorld)
{
    // The planet claims the main world, then fails on a later attribute and is destroyed.
    Built b = build("name=\"Sol\"", "<planet name=\"A\" mainworld=\"true\" mass=\"-1\"/>\n<planet name=\"B\"/>");
    EXPECT_FALSE(b.system->valid);
    // The destroyed planet must not be left behind in mainWorld, which is a plain pointer and
    // would then refer to freed memory.
    ASSERT_EQ(b.system->planets.size(), 1u);
    // With the claimant gone, the only planet left is the main world.
    EXPECT_EQ(b.system->mainWorld, b.system->planets[0].get());
    // The display text has to come from B as well, not from the planet that was dropped.
    EXPECT_STREQ(b.system->displayTexts[0].c_str(), "B");
}

TEST(Planet, DiscardedMoonClaimingTheMainWorld)
{
    // The moon fails, so its planet fails too; the planet that is left becomes the main world.
    Built b = build("name=\"Sol\"", "<planet name=\"A\">\n<moon name=\"M\" mainworld=\"on\" radius=\"-2\"/>\n</planet>\n"
                                  "<planet name=\"B\"/>");
    // The claim is read before the bad radius, so the system has already been given the moon as
    // its main world when the moon fails. It must be withdrawn from two levels down.
    EXPECT_FALSE(b.system->valid);
    ASSERT_EQ(b.system->planets.size(), 1u);
    EXPECT_STREQ(b.system->planets[0]->displayName(), "B");
    EXPECT_EQ(b.system->mainWorld, b.system->planets[0].get());
}

// ---------------------------------------------------------------------------------------------
// checkBody: orbit, mass and gravity, Kepler

TEST(Planet, OrbitCompletion)
{
    // With distance a and eccentricity e, the aphelion is a(1 + e) and the perihelion a(1 - e):
    // 149.6 × 1.0167 = 152.09832 and 149.6 × 0.9833 = 147.10168. The other way round, e is the
    // difference over the sum: (152 - 147) / (152 + 147) = 5 / 299, about 0.0167. A given 0.02 is
    // 0.0033 away from that and stays.
    struct Case {
        const char* attributes;
        double aphelion;
        double perihelion;
        double eccentricity;
    } cases[] = {
        {"distance=\"149.6\" eccentricity=\"0.0167\"", 152.09832, 147.10168, 0.0167},
        {"aphelion=\"152\" perihelion=\"147\"", 152, 147, 5.0 / 299},
        {"aphelion=\"147\" perihelion=\"152\"", 152, 147, 5.0 / 299}, // swapped
        // A given aphelion within 1 % of the expected one is kept; the perihelion is filled in.
        {"distance=\"100\" eccentricity=\"0.5\" aphelion=\"151\"", 151, 50, 0.5},
        // Eccentricity within 0.01 of the derived one is kept.
        {"aphelion=\"152\" perihelion=\"147\" eccentricity=\"0.02\"", 152, 147, 0.02},
        // Without both distance and eccentricity nothing is completed.
        {"distance=\"149.6\" aphelion=\"152\"", 152, 0, -1},
        {"eccentricity=\"0.3\"", 0, 0, 0.3},
    };
    for (const Case& c : cases) {
        Built b = onePlanet(std::string("name=\"Terra\" ") + c.attributes);
        ASSERT_TRUE(b.system->valid) << c.attributes << b.messages;
        const Planet& p = *b.system->planets[0];
        EXPECT_NEAR(p.aphelion, c.aphelion, 1e-9) << c.attributes;
        // In the row with aphelion 151 the perihelion is still 100 × 0.5 = 50: it follows from
        // distance and eccentricity, not from the slightly different aphelion.
        EXPECT_NEAR(p.perihelion, c.perihelion, 1e-9) << c.attributes;
        EXPECT_NEAR(p.eccentricity, c.eccentricity, 1e-12) << c.attributes;
    }
}

TEST(Planet, OrbitContradictions)
{
    // Each row goes past a tolerance: 200 where 150 is expected, 40 where 50 is expected, and 0.03
    // against a derived 0.0167, which is more than 0.01 apart.
    const char* cases[] = {
        "distance=\"100\" eccentricity=\"0.5\" aphelion=\"200\"",
        "distance=\"100\" eccentricity=\"0.5\" perihelion=\"40\"",
        "aphelion=\"152\" perihelion=\"147\" eccentricity=\"0.03\"",
    };
    for (const char* attributes : cases) {
        Built b = onePlanet(std::string("name=\"Terra\" number=\"3\" ") + attributes);
        EXPECT_FALSE(b.system->valid) << attributes;
        // These checks run after the reading, so the message names the body by system, name and
        // number instead of by tag and line, and no line about a broken child follows.
        EXPECT_EQ(b.messages,
                  "System Sol, Planet Terra (3) : Exzentrizit\xE4t und Aphel/Perihel passen nicht zusammen\n")
            << attributes;
    }
}

TEST(Planet, MassAndGravityFromEachOther)
{
    Built fromGravity = onePlanet("name=\"Terra\" diameter=\"12756\" gravity=\"1\"");
    ASSERT_TRUE(fromGravity.system->valid) << fromGravity.messages;
    // R = 6 378 000 m; R² × 2.4600608e-14.
    EXPECT_NEAR(fromGravity.system->planets[0]->mass, 1.000725279, 1e-8);

    Built fromMass = onePlanet("name=\"Terra\" diameter=\"12756\" mass=\"1\"");
    ASSERT_TRUE(fromMass.system->valid) << fromMass.messages;
    // The same formula turned round: gravity is mass over (R² × 2.4600608e-14), so this is the
    // reciprocal of the mass above, 1 / 1.000725279.
    EXPECT_NEAR(fromMass.system->planets[0]->gravity, 0.999275246, 1e-8);

    // Without a diameter neither is derived.
    Built noDiameter = onePlanet("name=\"Terra\" gravity=\"1\"");
    // 0 means not given: the formula needs a radius, and a guess would be worse than a gap.
    EXPECT_EQ(noDiameter.system->planets[0]->mass, 0);
}

TEST(Planet, KeplerAroundTheSuns)
{
    // One solar mass, a = 149.6: T = sqrt(a³ / 1.9834e30 × 7.925691441562544e28).
    Built b = onePlanet("name=\"Terra\" distance=\"149.6\"");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // Distance in millions of kilometres gives a period in days.
    EXPECT_NEAR(b.system->planets[0]->revolution, 365.7723025, 1e-6);

    Built back = onePlanet("name=\"Terra\" revolution=\"365.7723025\"");
    ASSERT_TRUE(back.system->valid) << back.messages;
    // The same law solved for the distance, fed with the period from above, has to lead back to
    // 149.6.
    EXPECT_NEAR(back.system->planets[0]->distance, 149.6, 1e-6);

    // The body's own mass is taken off the central mass: 320 000 Earth masses are about
    // 1.9117e30 kg, leaving about 3.6 % of a solar mass.
    Built heavy = onePlanet("name=\"Brocken\" distance=\"149.6\" mass=\"320000\"");
    ASSERT_TRUE(heavy.system->valid) << heavy.messages;
    // Repeats the calculation in kilograms: one solar mass less 320 000 Earth masses leaves about
    // 7.17e28 kg. With so little at the centre the period grows from about 366 to about 1924 days.
    const double central = 1.9834e30 - 320000 * 5.9742e24;
    EXPECT_NEAR(heavy.system->planets[0]->revolution,
                std::sqrt(149.6 * 149.6 * 149.6 / central * 7.925691441562544e28), 1e-6);
}

TEST(Planet, KeplerWithoutUsableCentralMass)
{
    // No sun mass: nothing is derived.
    Built b = build("name=\"Sol\"", "<sun name=\"Sol\"/>\n<planet name=\"Terra\" distance=\"149.6\"/>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // The planet is still valid. A period that cannot be derived just stays at 0, not given.
    EXPECT_EQ(b.system->planets[0]->revolution, 0);

    // A body heavier than its sun: no period from a negative central mass.
    Built heavy = onePlanet("name=\"Brocken\" distance=\"149.6\" mass=\"400000\"");
    ASSERT_TRUE(heavy.system->valid) << heavy.messages;
    // 400 000 Earth masses are about 2.39e30 kg, more than the sun's 1.9834e30. The difference is
    // negative, and its square root would put a NaN into the period.
    EXPECT_EQ(heavy.system->planets[0]->revolution, 0);
}

TEST(Planet, KeplerAroundThePlanet)
{
    Built b = build("name=\"Sol\"", "<sun name=\"Sol\" mass=\"1\"/>\n<planet name=\"Terra\" mass=\"1\">\n"
                                  "<moon name=\"Luna\" distance=\"0.3844\"/>\n</planet>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    const Planet& luna = *b.system->planets[0]->moons[0];
    // For a moon the central mass is that of its planet: 0.3844³ / 5.9742e24 × 7.925691e28 is
    // about 753.5, and the root of that is 27.45 days. Luna has no mass given, so nothing is taken
    // off.
    EXPECT_NEAR(luna.revolution, 27.4507219, 1e-6);

    // A moon of a planet without mass gets nothing.
    Built light = build("name=\"Sol\"", "<sun name=\"Sol\" mass=\"1\"/>\n<planet name=\"Terra\">\n"
                                      "<moon name=\"Luna\" distance=\"0.3844\"/>\n</planet>");
    // The sun does have a mass here, but it must not stand in for the missing one of the planet.
    EXPECT_EQ(light.system->planets[0]->moons[0]->revolution, 0);
}

// ---------------------------------------------------------------------------------------------
// checkBody: main world, numbering, uniqueness

TEST(Planet, CheckMessages)
{
    // The label leaves out what is missing: an unnamed planet shows its bare number, and an
    // unnamed planet without a number vanishes from the label of its moon. A shared name is quoted
    // in the spelling of the later body, so "Terra, Erde" against "Gaia, erde" reports erde.
    // Bodies with neither name nor number never clash. planets="0" is a real limit, not the same
    // as leaving the attribute out.
    struct Case {
        const char* systemAttributes;
        const char* children;
        const char* messages;
    } cases[] = {
        {"name=\"Sol\" planets=\"4\"", "<planet name=\"Terra\" number=\"5\"/>",
         "System Sol, Planet Terra (5) : Nummer zu gro\xDF (5 > 4)\n"},
        {"name=\"Sol\" planets=\"0\"", "<planet number=\"1\"/>", "System Sol, Planet 1 : Nummer zu gro\xDF (1 > 0)\n"},
        {"name=\"Sol\"", "<planet name=\"A\" number=\"3\"/>\n<planet name=\"B\" number=\"3\"/>",
         "System Sol, Planet B (3) : Nummer 3 mehrfach vergeben\n"},
        {"name=\"Sol\"", "<planet name=\"Terra, Erde\"/>\n<planet name=\"Gaia, erde\"/>",
         "System Sol, Planet Gaia : Name erde mehrfach vergeben\n"},
        {"name=\"Sol\"", "<planet name=\"Terra\" mainworld=\"true\" inclination=\"5\xB0\"/>",
         "System Sol, Planet Terra : Hauptwelt hat Bahnneigung != 0\n"},
        {"name=\"Sol\" mainworld=\"Terra\"", "<planet name=\"Terra\" inclination=\"0.1\"/>",
         "System Sol, Planet Terra : Hauptwelt hat Bahnneigung != 0\n"},
        {"name=\"Sol\"", "<planet name=\"Jupiter\" moons=\"1\">\n<moon name=\"Io\" number=\"2\"/>\n</planet>",
         "System Sol, Planet Jupiter, Mond Io (2) : Nummer zu gro\xDF (2 > 1)\n"},
        {"name=\"Sol\"", "<planet>\n<moon number=\"1\"/>\n<moon number=\"1\"/>\n</planet>",
         "System Sol, Mond 1 : Nummer 1 mehrfach vergeben\n"},
        {"name=\"Sol\"", "<planet name=\"Mars\">\n<moon/>\n<moon/>\n</planet>\n", ""},
        // The earliest earlier body that shares something is reported; within one body the
        // name goes before the number.
        {"name=\"Sol\"", "<planet name=\"A\" number=\"1\"/>\n<planet name=\"B\" number=\"2\"/>\n<planet name=\"b\" number=\"1\"/>",
         "System Sol, Planet b (1) : Nummer 1 mehrfach vergeben\n"},
        {"name=\"Sol\"", "<planet name=\"A\" number=\"1\"/>\n<planet name=\"B\" number=\"2\"/>\n<planet name=\"a\" number=\"2\"/>",
         "System Sol, Planet a (2) : Name a mehrfach vergeben\n"},
        {"name=\"Sol\"", "<planet name=\"A, X\"/>\n<planet name=\"B, Y\"/>\n<planet name=\"Y, X\"/>",
         "System Sol, Planet Y : Name X mehrfach vergeben\n"},
        // The first failing body ends the checks.
        {"name=\"Sol\" planets=\"1\"", "<planet name=\"A\" number=\"2\"/>\n<planet name=\"A\" number=\"3\"/>",
         "System Sol, Planet A (2) : Nummer zu gro\xDF (2 > 1)\n"},
    };
    for (const Case& c : cases) {
        Built b = build(c.systemAttributes, c.children);
        // A row without a message is one that must load as valid.
        EXPECT_EQ(b.system->valid, *c.messages == '\0') << c.children;
        EXPECT_EQ(b.messages, c.messages) << c.children;
    }
}

TEST(Planet, UniquenessHoldsInLongLists)
{
    // Short lists are compared body by body, long ones through hash maps: the same body must be
    // reported either way. Bodies 1 .. n-1 are "Pi, Qi" with number i; the last one, "X, pK"
    // with number M, shares a name with body K and its number with body M (0: nothing shared).
    struct Case {
        int bodies;
        int nameTwin;
        int numberTwin;
        const char* reported; // what the last body is reported for, or "" when it passes
    } cases[] = {
        {4, 2, 3, "Name p2"},
        {9, 7, 3, "Nummer 3"},
        {9, 8, 8, "Name p8"},
        {30, 20, 25, "Name p20"},
        {30, 20, 12, "Nummer 12"},
        {30, 0, 0, ""},
    };
    // In the row 30, 20, 12 the last body shares its name with body 20 and its number with body
    // 12. Body 12 comes earlier, so the number is reported. With 20 and 25 it is the name, and
    // with 8 and 8 both hits are on the same body, where the name goes first.
    for (const Case& c : cases) {
        // Planets and moons are both run through each row, so the two kinds of list must follow
        // the same rule.
        for (const std::string body : {"planet", "moon"}) {
            std::string bodies;
            for (int i = 1; i < c.bodies; ++i)
                bodies += "<" + body + " name=\"P" + std::to_string(i) + ", Q" + std::to_string(i) + "\" number=\"" +
                          std::to_string(i) + "\"/>\n";
            // Without a number twin the last body gets the number n, which bodies 1 to n-1 leave
            // free. In the same way "Y" matches none of the generated names.
            const int number = c.numberTwin > 0 ? c.numberTwin : c.bodies;
            const std::string twin = c.nameTwin > 0 ? "p" + std::to_string(c.nameTwin) : "Y";
            // The twin is written "p20" where the earlier body has "P20", so the match must ignore
            // case on the long path too. Placing it after X keeps the shared name apart from the
            // display name in the label.
            bodies += "<" + body + " name=\"X, " + twin + "\" number=\"" + std::to_string(number) + "\"/>";
            std::string expected;
            if (*c.reported != '\0')
                expected = std::string("System Sol, ") + (body == "moon" ? "Planet Terra, Mond" : "Planet") + " X (" +
                           std::to_string(number) + ") : " + c.reported + " mehrfach vergeben\n";
            // Moons need a planet around them. It takes no part in the comparison but appears in
            // the label as "Planet Terra".
            if (body == "moon")
                bodies = "<planet name=\"Terra\">\n" + bodies + "\n</planet>";
            Built b = build("name=\"Sol\"", bodies);
            EXPECT_EQ(b.messages, expected) << c.bodies << " " << body;
        }
    }
}

TEST(Planet, UnnamedSystemPrefix)
{
    Built b = build("", "<planet number=\"2\"/>\n<planet number=\"2\"/>");
    EXPECT_FALSE(b.system->valid);
    // With no system name the whole "System ..." part is left out, comma included.
    EXPECT_EQ(b.messages, "Planet 2 : Nummer 2 mehrfach vergeben\n");
}

TEST(Planet, SameNumbersInDifferentListsAreFine)
{
    // Numbers are unique only within one list: A1 and B1 may both be 1, and A1 may also share its
    // number with its own planet.
    Built b = build("name=\"Sol\"", "<planet name=\"A\" number=\"1\">\n<moon name=\"A1\" number=\"1\"/>\n</planet>\n"
                                  "<planet name=\"B\" number=\"2\">\n<moon name=\"B1\" number=\"1\"/>\n</planet>");
    EXPECT_TRUE(b.system->valid) << b.messages;
}

TEST(Planet, SingleAnnouncedBodyGetsNumberOne)
{
    Built b = build("name=\"Sol\" planets=\"1\"", "<planet name=\"Terra\" moons=\"1\">\n<moon name=\"Luna\"/>\n</planet>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // One body is announced and one is described, so it can only be number 1. The moon gets its
    // number by the same reasoning from moons="1".
    EXPECT_EQ(b.system->planets[0]->number, 1u);
    EXPECT_EQ(b.system->planets[0]->moons[0]->number, 1u);

    Built two = build("name=\"Sol\" planets=\"2\"", "<planet name=\"Terra\"/>");
    // With two announced and one described it is open which of them this is, so the number stays
    // 0.
    EXPECT_EQ(two.system->planets[0]->number, 0u);
}

TEST(Planet, MainWorldByName)
{
    Built b = build("name=\"Sol\" mainworld=\"Luna\"",
                    "<planet name=\"Terra\">\n<moon name=\"Luna\"/>\n</planet>\n<planet name=\"Mars\"/>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    // The search by name goes down into the moons, not just through the planets.
    EXPECT_EQ(b.system->mainWorld, b.system->planets[0]->moons[0].get());

    // The name must match the display name exactly.
    Built alias = build("name=\"Sol\" mainworld=\"Erde\"", "<planet name=\"Terra, Erde\"/>\n<planet name=\"Mars\"/>");
    EXPECT_FALSE(alias.system->valid);
    // Erde is only the second name of Terra, and a main world that was asked for but not found
    // makes the system invalid.
    EXPECT_EQ(alias.messages, "System Sol: angegebene Hauptwelt Erde nicht gefunden\n");
}

TEST(Planet, MoonsOfMoonsAreNestedOnlySoDeep)
{
    Built b = build("name=\"Sol\"", "<planet name=\"P\"><moon name=\"M\"><moon name=\"MM\"/></moon></planet>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    EXPECT_EQ(b.system->planets[0]->moons[0]->moons.size(), 1u);

    // Documents can nest far deeper than any call stack; the reading stops below the limit.
    for (int depth : {Planet::MaxMoonNesting, Planet::MaxMoonNesting + 1, 100000}) {
        std::string moons;
        // Only moons are counted: the planet P around them is not part of the depth.
        for (int i = 0; i < depth; ++i)
            moons += "<moon>";
        for (int i = 0; i < depth; ++i)
            moons += "</moon>";
        Built deep = build("name=\"Sol\"", "<planet name=\"P\">" + moons + "</planet>");
        if (depth <= Planet::MaxMoonNesting) {
            EXPECT_TRUE(deep.system->valid) << depth << deep.messages;
        } else {
            EXPECT_FALSE(deep.system->valid) << depth;
            // One moon line however deep the document goes: the moons further out fail without
            // adding a line, as in the test with the failed moon. The moons have no names, so only
            // the line number identifies the place.
            EXPECT_EQ(deep.messages, "<moon> (Zeile 2): unerlaubtes Kind-Tag moon\n"
                                     "<system> (Sol, Zeile 1): Syntax-Fehler im Kind-Tag planet\n")
                << depth;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Panel lines

TEST(Planet, WritePlanetLine)
{
    // A number is printed after "~", a missing type becomes a space, a missing name a question
    // mark, and \x81 and \x80 enclose the name. Without a moons attribute the count is only a
    // lower bound, marked "mind.": the larger of the moons described and the highest moon number,
    // so a single moon with number 5 gives five. A lone moon is shown with all its names, several
    // with the first name of each.
    struct Case {
        const char* planet;
        const char* line;
    } cases[] = {
        {"<planet name=\"Terra, Erde, Gaia\" number=\"3\" type=\"erd\xE4hnlich\" moons=\"1\"><moon name=\"Luna, Mond\"/></planet>",
         "~  3\t\x81Terra/Erde\x80\terd\xE4hnlich\t(ein Mond: Luna/Mond)\n"},
        {"<planet name=\"Mars\" number=\"4\" moons=\"2\"><moon name=\"Phobos\"/><moon/><moon name=\"Deimos, D\"/></planet>",
         "~  4\t\x81Mars\x80\t \t(zwei Monde: Phobos, Deimos)\n"},
        {"<planet name=\"Mars\"><moon name=\"Phobos\"/><moon name=\"Deimos\"/></planet>",
         "\t\x81Mars\x80\t \t(mind. 2 Monde: Phobos, Deimos)\n"},
        {"<planet name=\"Saturn\" type=\"Gasriese\" moons=\"oo\"><moon name=\"Titan\"/></planet>",
         "\t\x81Saturn\x80\tGasriese\t(viele Monde)\n"},
        {"<planet name=\"Jupiter\" moons=\"79\"><moon name=\"Io\"/></planet>", "\t\x81Jupiter\x80\t \t(79 Monde)\n"},
        {"<planet name=\"Uranus\" moons=\"3\"/>", "\t\x81Uranus\x80\t \t(3 Monde)\n"},
        {"<planet name=\"Venus\" moons=\"0\"/>", "\t\x81Venus\x80\t \t(keine Monde)\n"},
        {"<planet name=\"Merkur\"/>", "\t\x81Merkur\x80\t \n"},
        {"<planet/>", "\t\x81?\x80\t \n"},
        {"<planet name=\"P\"><moon name=\"M1\"/></planet>", "\t\x81P\x80\t \t(mind. 1 Mond: M1)\n"},
        {"<planet name=\"P\"><moon/></planet>", "\t\x81P\x80\t \t(mind. 1 Mond)\n"},
        // The highest moon number counts when it exceeds the moons described.
        {"<planet name=\"P\"><moon name=\"M5\" number=\"5\"/></planet>", "\t\x81P\x80\t \t(mind. 5 Monde)\n"},
        {"<planet name=\"P\"><moon name=\"M2\" number=\"2\"/></planet>", "\t\x81P\x80\t \t(mind. 2 Monde: M2)\n"},
        {"<planet name=\"P\" moons=\"1\"/>", "\t\x81P\x80\t \t(ein Mond)\n"},
    };
    for (const Case& c : cases) {
        Built b = build("name=\"Sol\"", c.planet);
        ASSERT_EQ(b.system->planets.size(), 1u) << c.planet << b.messages;
        // The bar shows that the line is appended and leaves earlier text alone.
        Text line("|");
        b.system->planets[0]->writePlanetLine(line);
        EXPECT_EQ(std::string(line.c_str()), std::string("|") + c.line) << c.planet;
    }
}

TEST(Planet, WriteMainWorldDetails)
{
    Built b = build("name=\"Sol\"", "<planet name=\"Terra\" comment=\"  Die   Heimat \"/>\n<planet name=\"Mars\"/>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    Text out("x");
    // The flag says that something was written before, so the separator \x85 goes in front. The
    // result tells the caller whether this planet wrote anything.
    EXPECT_TRUE(b.system->planets[0]->writeMainWorldDetails(out, true));
    EXPECT_STREQ(out.c_str(), "x\x85Terra: Die Heimat");
    Text fresh;
    EXPECT_TRUE(b.system->planets[0]->writeMainWorldDetails(fresh, false));
    EXPECT_STREQ(fresh.c_str(), "Terra: Die Heimat");
    Text none("x");
    // Mars has no comment: even with the flag set no separator may be left dangling in the text.
    EXPECT_FALSE(b.system->planets[1]->writeMainWorldDetails(none, true));
    EXPECT_STREQ(none.c_str(), "x");
}

// ---------------------------------------------------------------------------------------------
// Search entries

TEST(Planet, SearchEntriesGoToTheSystem)
{
    Built b = build("name=\"Sol\"", "<planet name=\"Terra, Tellus\" capital=\"Trondheim\" cities=\"Tokio, Berlin\" "
                                  "oceans=\"3, Tethys\" streams=\"Themse\" mountains=\"Tafelberg\" continents=\"Thule\">\n"
                                  "<moon name=\"Titan\"/>\n</planet>");
    ASSERT_TRUE(b.system->valid) << b.messages;
    SearchIndex index;
    // Every place list holds a name beginning with T. Berlin and the 3 among the oceans do not
    // pass the filter.
    index.setFilter('T');
    const Planet& terra = *b.system->planets[0];
    terra.collectSearchEntries(index);
    // The moon is asked in a call of its own, which gives its entry the caption Mond and the last
    // place.
    terra.moons[0]->collectSearchEntries(index);
    const char* expected[][2] = {
        {"Terra", "Planet"}, {"Tellus", "Planet"}, {"Trondheim", "Hauptstadt"}, {"Tokio", "Stadt"},
        {"Tethys", "Ozean"}, {"Themse", "Fluss"}, {"Tafelberg", "Gebirge"}, {"Thule", "Kontinent"},
        {"Titan", "Mond"},
    };
    ASSERT_EQ(index.count(), 9);
    // The order is fixed: the planet's names, its capital, then cities, oceans, streams, mountains
    // and continents.
    for (int i = 0; i < 9; ++i) {
        EXPECT_STREQ(index.entry(i).name, expected[i][0]);
        EXPECT_STREQ(index.entry(i).caption, expected[i][1]);
        // The entry refers to the system, not to the planet or moon whose name was matched.
        EXPECT_EQ(index.entry(i).object, b.system.get());
    }

    // Counts in the place lists are never entries.
    SearchIndex digits;
    // The filter would let the 3 among the oceans through, so an empty index shows that the planet
    // itself held it back.
    digits.setFilter('3');
    terra.collectSearchEntries(digits);
    EXPECT_EQ(digits.count(), 0);
}

} // namespace
