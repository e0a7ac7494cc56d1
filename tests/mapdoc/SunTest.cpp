/*
 * Checks how a Sun reads its XML element, how spectral types are taken apart, and how a sun is
 * described in German text. readSun() parses a short text and hands the element to the Sun
 * constructor, which fills the fields and reports problems as messages. The tests then read the
 * fields or let describeSun() and writeSunLine() append to a Text. Each table row builds its own
 * Sun, and the writing tests first assert that it is valid, since their expected texts assume
 * cleanly read values.
 */
#include "mapdoc/Sun.h"

#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Ownership moves from the node pointer to the element pointer through release(). The static_cast
// makes no check at run time, so isElement() is tested before it. EXPECT_TRUE only records a
// failure and goes on, which means that text must begin with a well-formed element.
std::unique_ptr<XmlElement> element(const char* text)
{
    XmlStringReader reader(text);
    std::unique_ptr<XmlNode> node = reader.readNode();
    EXPECT_TRUE(node && node->isElement()) << text;
    return std::unique_ptr<XmlElement>(static_cast<XmlElement*>(node.release()));
}

struct ReadSun {
    std::unique_ptr<Sun> sun;
    std::string messages;
};

// The element is destroyed on return while the Sun lives on, so the tests see only what the
// constructor has taken over from it.
ReadSun readSun(const char* text)
{
    auto e = element(text);
    Text messages;
    auto sun = std::make_unique<Sun>(*e, messages);
    return {std::move(sun), messages.c_str()};
}

// ---------------------------------------------------------------------------------------------
// Attributes

TEST(Sun, DiameterIsStoredAsRadius)
{
    ReadSun r = readSun("<sun name=\"Sol\" diameter=\"1.3927\"/>");
    ASSERT_TRUE(r.sun->valid) << r.messages;
    // Half of 1.3927 is 0.69635; both figures are in millions of kilometres, the unit in which the
    // panel test prints them.
    EXPECT_DOUBLE_EQ(r.sun->radius, 0.69635);
}

TEST(Sun, TemperatureWithoutUnitIsCelsius)
{
    // The values cover no unit, K with and without a blank, and oC. The offset in use is 273.16,
    // so "20oC" gives 293.16, and 0 K is still a valid temperature.
    struct Case {
        const char* value;
        double kelvin;
    } cases[] = {
        {"5500", 5500 + 273.16},
        {"5778 K", 5778},
        {"20oC", 293.16},
        {"0K", 0},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<sun temperature=\"") + c.value + "\"/>";
        ReadSun r = readSun(xml.c_str());
        ASSERT_TRUE(r.sun->valid) << c.value << r.messages;
        EXPECT_DOUBLE_EQ(r.sun->temperature, c.kelvin) << c.value;
    }
}

TEST(Sun, ValuesAndTheirDefaults)
{
    // The mass is kept in solar masses: 3.9668e30 kg divided by 1.9834e30 kg gives 2.0. The
    // rotation is kept as written and appears in hours in the panel.
    ReadSun given = readSun("<sun name=\"A\" colorStr=\"hellgelb\" color=\"#ffee00\" type=\"G2\" radius=\"0.7\" "
                            "mass=\"3.9668e30 kg\" rotation=\"600\"/>");
    ASSERT_TRUE(given.sun->valid) << given.messages;
    EXPECT_STREQ(given.sun->colorStr.c_str(), "hellgelb");
    EXPECT_EQ(given.sun->color, 0xFFEE00u);
    EXPECT_STREQ(given.sun->type.c_str(), "G2");
    EXPECT_DOUBLE_EQ(given.sun->radius, 0.7);
    EXPECT_DOUBLE_EQ(given.sun->mass, 2.0);
    EXPECT_DOUBLE_EQ(given.sun->rotation, 600);

    ReadSun bare = readSun("<sun/>");
    ASSERT_TRUE(bare.sun->valid) << bare.messages;
    EXPECT_EQ(bare.sun->color, 0u);
    EXPECT_EQ(bare.sun->radius, 0);
    // An absent temperature cannot be stored as 0, because 0 K is a valid value that gets
    // displayed. The default of -1000 lies below absolute zero, so no accepted input can equal it.
    // For radius, mass and rotation 0 serves as "not given".
    EXPECT_EQ(bare.sun->temperature, -1000);
    EXPECT_EQ(bare.sun->mass, 0);
    EXPECT_EQ(bare.sun->rotation, 0);
}

TEST(Sun, InvalidValuesAreReportedWithThePrefix)
{
    // Radius and diameter fill the same field, so whichever comes second is refused, even where
    // the two would agree in principle. -300 without a unit is Celsius and would be -26.84 K,
    // below absolute zero. In the row with two radius attributes the second is reported twice,
    // once as an invalid value and once as a duplicate. Without a name the bracket holds just the
    // line.
    struct Case {
        const char* xml;
        const char* messages;
    } cases[] = {
        {"<sun name=\"Sol\" diameter=\"1\" radius=\"2\"/>",
         "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut radius\n"},
        {"<sun name=\"Sol\" radius=\"1\" diameter=\"2\"/>",
         "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut diameter\n"},
        {"<sun name=\"Sol\" diameter=\"0\"/>", "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut diameter\n"},
        {"<sun name=\"Sol\" color=\"#80ff0000\"/>", "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut color\n"},
        {"<sun name=\"Sol\" color=\"nicht\"/>", "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut color\n"},
        {"<sun name=\"Sol\" temperature=\"-300\"/>",
         "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut temperature\n"},
        {"<sun name=\"Sol\" mass=\"0\"/>", "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut mass\n"},
        {"<sun name=\"Sol\" mass=\"1 t\"/>", "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut mass\n"},
        {"<sun name=\"Sol\" rotation=\"-5\"/>", "<sun> (Sol, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut rotation\n"},
        {"<sun name=\"Sol\" spin=\"5\"/>", "<sun> (Sol, Zeile 1): unbekanntes Attribut spin\n"},
        // Every problem of the element is reported, in attribute order.
        {"<sun mass=\"x\" radius=\"1\" radius=\"2\"/>",
         "<sun> (Zeile 1): ung\xFCltiger Wert f\xFCr Attribut mass\n"
         "<sun> (Zeile 1): ung\xFCltiger Wert f\xFCr Attribut radius\n"
         "<sun> (Zeile 1): doppeltes Attribut radius\n"},
        {"<sun name=\"Sol\"><planet/></sun>", "<sun> (Sol, Zeile 1): unerlaubtes Kind-Tag planet\n"},
    };
    for (const Case& c : cases) {
        ReadSun r = readSun(c.xml);
        EXPECT_FALSE(r.sun->valid) << c.xml;
        // The whole text is compared, so additional messages or a different order fail too.
        EXPECT_EQ(r.messages, c.messages) << c.xml;
    }
}

TEST(Sun, AcceptsACommentChild)
{
    ReadSun r = readSun("<sun name=\"Sol\"><comment>  Unsere   Sonne </comment></sun>");
    ASSERT_TRUE(r.sun->valid) << r.messages;
    // A comment is an allowed child, in contrast to the planet child refused above.
    EXPECT_TRUE(r.sun->hasComment());
}

// ---------------------------------------------------------------------------------------------
// Spectral types

TEST(Sun, ParseSpectralType)
{
    // A type is an optional prefix d, g or w, a capital class letter, an optional digit and
    // optional further letters. Luminosity is 1 for d and w, 0 for g and -1 without a prefix. The
    // class index counts through OBAFGKM from 0, so G is 4; a missing digit gives subclass 0. Thus
    // "dM5" becomes 1, 6, 5. The numbers in rows with ok false are fillers and are not compared.
    struct Case {
        const char* type;
        bool ok;
        int luminosity;
        int classIndex;
        int subclass;
    } cases[] = {
        {"G2", true, -1, 4, 2},
        {"O", true, -1, 0, 0},
        {"dM5", true, 1, 6, 5},
        {"gK0", true, 0, 5, 0},
        {"wD", true, 1, 3, 0},   // white dwarf: dwarf of class index 3 whatever the letter
        {"wM4", true, 1, 3, 4},
        {"M5V", true, -1, 6, 5},
        {"K2IV", true, -1, 5, 2},  // four characters after the (missing) prefix
        {"dK2IV", true, 1, 5, 2},  // six characters in all
        {"L5", true, -1, -1, 5},   // a class letter outside OBAFGKM gives no class index
        {"", false, 0, 0, 0},
        {"5G", false, 0, 0, 0},    // first character not a letter
        {"xG2", false, 0, 0, 0},   // unknown prefix
        {"gk2", false, 0, 0, 0},   // class letter not upper case
        {"g", false, 0, 0, 0},     // prefix only
        {"DA", false, 0, 0, 0},    // a non-digit after the class letter
        {"G2.5", false, 0, 0, 0},  // a non-letter after the digit
        {"gK2III", false, 0, 0, 0},// five characters after the prefix
        {"G2VIII", false, 0, 0, 0},// more than six characters... and five after the letter
    };
    for (const Case& c : cases) {
        SpectralType t;
        // 99 is no result a row expects, so it reveals whether a failed parse has written to the
        // output.
        t.luminosity = 99;
        const bool ok = parseSpectralType(c.type, t);
        EXPECT_EQ(ok, c.ok) << c.type;
        // Both flags are needed: if the parser accepts a type it should refuse, the check above
        // has already failed, and the row's filler numbers would only add noise.
        if (ok && c.ok) {
            EXPECT_EQ(t.luminosity, c.luminosity) << c.type;
            EXPECT_EQ(t.classIndex, c.classIndex) << c.type;
            EXPECT_EQ(t.subclass, c.subclass) << c.type;
        } else if (!ok) {
            EXPECT_EQ(t.luminosity, 99) << c.type << ": output left alone";
        }
    }
}

TEST(Sun, DescribeSun)
{
    // The colour word comes from colorStr if given, otherwise from the class letter: "G2V" with
    // "hellgelb" stays hellgelb. Before Zwerg or Riesensonne it takes the German ending, so "rot"
    // turns into "roter Zwerg" or "rote Riesensonne". A type that does not parse is copied as it
    // stands, without the word "Typ".
    struct Case {
        const char* xml;
        const char* description;
    } cases[] = {
        {"<sun type=\"wD\"/>", "wei\xDF" "gelber Zwerg, Typ wD"},
        {"<sun type=\"gK2\"/>", "orangerote Riesensonne, Typ gK2"},
        {"<sun type=\"G2\"/>", "gelb, Typ G2"},
        {"<sun type=\"B3\"/>", "wei\xDF" "blau, Typ B3"},
        {"<sun type=\"A0\"/>", "wei\xDF, Typ A0"},
        {"<sun type=\"O9\"/>", "blau, Typ O9"},
        {"<sun type=\"M0\"/>", "rot, Typ M0"},
        {"<sun colorStr=\"hellgelb\" type=\"G2V\"/>", "hellgelb, Typ G2V"},
        {"<sun colorStr=\"rot\" type=\"dM5\"/>", "roter Zwerg, Typ dM5"},
        {"<sun colorStr=\"rot\" type=\"gM5\"/>", "rote Riesensonne, Typ gM5"},
        {"<sun type=\"gL5\"/>", "Riesensonne, Typ gL5"},   // no colour word: no ending
        {"<sun type=\"unbekannt\"/>", "unbekannt"},        // does not parse, nothing before
        {"<sun colorStr=\"blau\" type=\"?\"/>", "blau, ?"},  // does not parse, something before
        {"<sun colorStr=\"blaugrau\"/>", "blaugrau"},
        {"<sun/>", ""},
    };
    for (const Case& c : cases) {
        ReadSun r = readSun(c.xml);
        ASSERT_TRUE(r.sun->valid) << c.xml << r.messages;
        // The text put in beforehand shows that the description is appended and does not replace
        // what is there.
        Text out("vorher:");
        r.sun->describeSun(out);
        EXPECT_EQ(std::string(out.c_str()), std::string("vorher:") + c.description) << c.xml;
    }
}

// ---------------------------------------------------------------------------------------------
// The sun's lines in the system panel

TEST(Sun, WriteSunLine)
{
    // Sol's diameter, 1.3927, is close enough to the reference for the ratio to be left out.
    const char* sol = "<sun name=\"Sol\" type=\"G2\" diameter=\"1.3927\" mass=\"1\" temperature=\"5778 K\" "
                      "rotation=\"609.12\"/>";
    // The comma in the name separates two names, which the panel joins with " / ". The radius of
    // 1.4 gives a diameter of 2.8, about 2.01 times that of Sol.
    const char* heavy = "<sun name=\"Beteigeuze, Alpha Orionis\" colorStr=\"rot\" type=\"gM2\" radius=\"1.4\" "
                        "mass=\"2.1\" temperature=\"3200 K\"/>";
    // wroteBefore puts a line break in front. wroteAfter does not build on it: it tells whether
    // this sun wrote any value line, so a bare sun turns true into false, and a rotation alone
    // counts only outside list mode. Numbers use a decimal comma and about four significant
    // digits, so 609.12 prints as 609,1. Density follows from mass and radius: Beteigeuze has 2.1
    // / 1.4³ in solar masses per cubed million kilometres, which is 0.362 g/cm³. Value lines are
    // separated by line breaks, with none at the end.
    struct Case {
        const char* xml;
        bool listMode;
        bool wroteBefore;
        const char* text;
        bool wroteAfter;
    } cases[] = {
        // Sol: diameter within 0.001 of the sun's, mass in kg without a ratio (it is Sol).
        {sol, false, false,
         "  \x81Sol\x80 (gelb, Typ G2)\t`"
         "     Durchmesser:\t1,393 Mio. km\n"
         "     Masse:\t1,983e30 kg\n"
         "     Dichte:\t1,402 g/cm\xB3 (1,001*Sol)\n"
         "     Oberfl\xE4" "chentemperatur:\t5778 K\n"
         "     Rotation:\t609,1 h",
         true},
        // List mode: Sol keeps the kg figure; no density and no rotation.
        {sol, true, true,
         "\n  \x81Sol\x80 (gelb, Typ G2)\t`"
         "     Durchmesser:\t1,393 Mio. km\n"
         "     Masse:\t1,983e30 kg\n"
         "     Oberfl\xE4" "chentemperatur:\t5778 K",
         true},
        // Another sun: ratios to the sun.
        {heavy, false, false,
         "  \x81" "Beteigeuze / Alpha Orionis\x80 (rote Riesensonne, Typ gM2)\t`"
         "     Durchmesser:\t2,8 Mio. km (2,01*Sol)\n"
         "     Masse:\t4,165e30 kg (2,1*Sol)\n"
         "     Dichte:\t0,362 g/cm\xB3 (0,259*Sol)\n"
         "     Oberfl\xE4" "chentemperatur:\t3200 K",
         true},
        {heavy, true, false,
         "  \x81" "Beteigeuze / Alpha Orionis\x80 (rote Riesensonne, Typ gM2)\t`"
         "     Durchmesser:\t2,8 Mio. km (2,01*Sol)\n"
         "     Masse:\t2,1*Sol\n"
         "     Oberfl\xE4" "chentemperatur:\t3200 K",
         true},
        // Nothing known: the name line only, and the flag ends cleared.
        {"<sun/>", false, true, "\n  \x81?\x80\t`", false},
        {"<sun name=\"Proxima\" rotation=\"83.5\"/>", true, false, "  \x81Proxima\x80\t`", false},
        {"<sun name=\"Proxima\" rotation=\"83.5\"/>", false, false, "  \x81Proxima\x80\t`     Rotation:\t83,5 h", true},
        // A temperature of 0 K is shown; the density needs a radius.
        {"<sun name=\"X\" temperature=\"0 K\" mass=\"0.5\"/>", false, false,
         "  \x81X\x80\t`     Masse:\t9,917e29 kg (0,5*Sol)\n     Oberfl\xE4" "chentemperatur:\t0 K", true},
    };
    for (const Case& c : cases) {
        ReadSun r = readSun(c.xml);
        ASSERT_TRUE(r.sun->valid) << c.xml << r.messages;
        Text body;
        // writeSunLine() both reads and changes the flag, so it gets a local copy and the row
        // stays as written.
        bool wrote = c.wroteBefore;
        r.sun->writeSunLine(body, c.listMode, wrote);
        EXPECT_EQ(std::string(body.c_str()), c.text) << c.xml << " list " << c.listMode;
        EXPECT_EQ(wrote, c.wroteAfter) << c.xml;
    }
}

} // namespace
