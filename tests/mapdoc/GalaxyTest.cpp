/*
 * Checks how a galaxy element is read, named, described, indexed for search and placed in a map.
 * Many tests build a lone Galaxy from attribute text through loadGalaxy or placedGalaxy and
 * compare its fields, messages or written info with a table of cases; tests of scaling, volumes,
 * libraries or the name search read a whole map through elementMap or loadFixtureMap. Tests that
 * need library or picture files hold an ElementsInstallDir while they load and look up. Umlauts
 * are single Latin-1 bytes written as hex escapes, and a literal is split after an escape when the
 * next letter would count as another hex digit.
 */
#include "ElementFixtures.h"

#include "config/Settings.h"
#include "mapdoc/Galaxy.h"
#include "mapdoc/SearchIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The galaxy pointer is set even after a failed read: failure shows in the galaxy's valid flag,
// and messages holds what the reader reported.
struct LoadedGalaxy {
    std::unique_ptr<Galaxy> galaxy;
    std::string messages;
};

// A galaxy read on its own (no library) from `<galaxy ATTRIBUTES>CHILDREN</galaxy>`.
LoadedGalaxy loadGalaxy(const std::string& attributes, const std::string& children = "")
{
    // The parts are pasted in unescaped, so callers must pass well-formed XML with quoted values.
    // The document has no line break of its own, which is why the expected messages say "Zeile 1".
    const std::string document = "<galaxy " + attributes + ">" + children + "</galaxy>";
    auto element = parseElement(document.c_str());
    Text messages;
    LoadedGalaxy result{std::make_unique<Galaxy>(*element, messages, nullptr), {}};
    // The constructor fills the Text, so it can be converted only after the galaxy has been built.
    result.messages = str(messages);
    return result;
}

// A valid galaxy with a name and a position plus `attributes`.
LoadedGalaxy placedGalaxy(const std::string& attributes, const std::string& children = "")
{
    // Only the position is added here, so the name must be among the attributes; an empty name is
    // enough. The attributes must not hold a second position, since XML forbids repeating an
    // attribute.
    LoadedGalaxy g = loadGalaxy("position=\"0,0,0\" " + attributes, children);
    // ASSERT_TRUE works only in functions returning void. A failure is therefore just recorded,
    // and the caller goes on with the invalid galaxy.
    EXPECT_TRUE(g.galaxy->valid) << attributes << "\n" << g.messages;
    return g;
}

// The '|' keeps the borders between entries visible when a name itself holds a comma: "Erde|Ceti,
// II" is two planets, not three.
std::string joined(const NameList& list)
{
    Text t;
    list.joinNames(t, 0, -1, "|");
    return str(t);
}

// The parts that Galaxy::writeInfo fills, as std::string so that gtest can compare and print them.
struct Info {
    std::string title, second, caption, region, body;
};

Info infoOf(const Galaxy& galaxy, const InfoContext& context)
{
    Text title, second, caption, region, body;
    galaxy.writeInfo(context, title, second, caption, region, body, false);
    return {str(title), str(second), str(caption), str(region), str(body)};
}

// Describes a galaxy that belongs to no map, with default settings. The settings object is static,
// so it is built on the first call and shared by the later ones.
Info infoOf(const Galaxy& galaxy)
{
    static const Settings settings;
    return infoOf(galaxy, InfoContext{nullptr, &settings});
}

} // namespace

TEST(Galaxy, StartsUnplacedWithItsFlagsAndAThousandthOfItsSize)
{
    // A position of "*" satisfies the required attribute but leaves the galaxy without a place,
    // hence valid together with FlagUnplaced.
    LoadedGalaxy unplaced = loadGalaxy("name=\"G\" position=\"*\"");
    ASSERT_TRUE(unplaced.galaxy->valid) << unplaced.messages;
    const Galaxy& g = *unplaced.galaxy;
    EXPECT_TRUE(g.hasFlag(FlagUnplaced));
    EXPECT_TRUE(g.hasFlag(FlagUpline));
    EXPECT_TRUE(g.hasFlag(FlagRotate));
    EXPECT_TRUE(g.hasFlag(FlagHalo));
    EXPECT_FALSE(g.hasFlag(FlagFake));
    // This galaxy has neither type nor marker and is expected in mid grey; the cases further down,
    // which have one or the other, are expected at 0.8.
    expectNear(g.colour, 0.5f, 0.5f, 0.5f);
    // Without a sizefactor attribute the factor counts as 1 and is stored as 0.001; the 2 given
    // below becomes 0.002.
    EXPECT_FLOAT_EQ(g.sizeFactor, 0.001f);
    EXPECT_EQ(g.classCode(), 2);
    EXPECT_FALSE(g.hasPlanetTable());

    LoadedGalaxy placed = loadGalaxy("name=\"G\" position=\"1,2,3\" sizefactor=\"2\"");
    ASSERT_TRUE(placed.galaxy->valid) << placed.messages;
    EXPECT_FALSE(placed.galaxy->hasFlag(FlagUnplaced));
    // The second and third coordinates change places: the map position 1,2,3 is the scene position
    // (1, 3, 2), so the map's height becomes scene y. A galaxy read on its own is not scaled by a
    // map radius.
    expectNear(placed.galaxy->position, 1, 3, 2);
    EXPECT_FLOAT_EQ(placed.galaxy->sizeFactor, 0.002f);

    // The type or the marker chooses the galaxy symbol.
    struct Case {
        const char* attributes;
        int style;
        bool special;
    };
    // E0 takes the star symbol while E3 takes the elliptic one, and a type without a symbol of its
    // own, such as Pec, also ends up as a star. Of these cases only the RK marker sets
    // FlagSpecial.
    const Case cases[] = {
        {"type=\"Sb\"", StyleSpiral, false},      {"type=\"SB\"", StyleSpiral, false},
        {"type=\"E0\"", StyleStar, false},        {"type=\"E3\"", StyleElliptic, false},
        {"type=\"Ir\"", StyleIrregular, false},   {"marker=\"sombrero\"", StyleSombrero, false},
        {"marker=\"RK\"", StyleRaumknoten, true}, {"type=\"Pec\"", StyleStar, false},
    };
    for (const Case& c : cases) {
        LoadedGalaxy t = placedGalaxy(std::string("name=\"G\" ") + c.attributes);
        EXPECT_EQ(t.galaxy->marker, c.style) << c.attributes;
        EXPECT_EQ(t.galaxy->hasFlag(FlagSpecial), c.special) << c.attributes;
        expectNear(t.galaxy->colour, 0.8f, 0.8f, 0.8f, c.attributes);
    }
}

TEST(Galaxy, CatalogueAndSizeValues)
{
    // The catalogue repeats an entry in other letter case: the first spelling stays and the repeat
    // drops out. The radius of 5 has no field of its own here but is checked as a diameter of 10.
    LoadedGalaxy g = placedGalaxy("name=\"G\" messier=\"31\" ngc=\"224\" catalog=\"UGC 454, ugc 454, Arp 1\" "
                                  "radius=\"5\" mass=\"200\"");
    EXPECT_EQ(g.galaxy->messier, 31u);
    EXPECT_EQ(str(g.galaxy->messierText), "M 31");
    EXPECT_EQ(g.galaxy->ngc, 224u);
    EXPECT_EQ(str(g.galaxy->ngcText), "NGC 224");
    EXPECT_EQ(joined(g.galaxy->catalog), "UGC 454|Arp 1");
    EXPECT_FLOAT_EQ(g.galaxy->diameter, 10.0f);
    EXPECT_FLOAT_EQ(g.galaxy->mass, 200.0f);

    // Zero and empty text mean that the attribute was not given. For messier, diameter and mass
    // this cannot be mixed up with an explicit 0, which the reader rejects as an invalid value.
    LoadedGalaxy none = placedGalaxy("name=\"G\"");
    EXPECT_EQ(none.galaxy->messier, 0u);
    EXPECT_TRUE(none.galaxy->messierText.isEmpty());
    EXPECT_TRUE(none.galaxy->ngcText.isEmpty());
    EXPECT_EQ(none.galaxy->diameter, 0.0f);
    EXPECT_EQ(none.galaxy->mass, 0.0f);
}

TEST(Galaxy, BadValuesAndMissingAttributes)
{
    struct Case {
        std::string attributes;
        std::string children;
        // The complete expected text, so a missing, additional or reordered message fails the
        // case.
        std::string messages;
    };
    const std::string g = "name=\"G\" position=\"0,0,0\" ";
    // Bad values are reported before missing attributes, as the case with messier 0 and neither
    // name nor position shows; its prefixes leave the name out because none was read. When both
    // sizes are given, the one that comes second is blamed, so both orders are listed. 99999999999
    // exceeds an unsigned 32-bit number and 1e39 exceeds the largest float, about 3.4e38. The
    // child cases use valid attributes, so their single message comes from the child alone.
    const Case cases[] = {
        {g + "messier=\"0\"", "", invalidValue("galaxy", "G", "messier")},
        {g + "messier=\"-31\"", "", invalidValue("galaxy", "G", "messier")},
        {g + "messier=\"M31\"", "", invalidValue("galaxy", "G", "messier")},
        {g + "ngc=\"\"", "", invalidValue("galaxy", "G", "ngc")},
        {g + "ngc=\"99999999999\"", "", invalidValue("galaxy", "G", "ngc")},
        {g + "diameter=\"0\"", "", invalidValue("galaxy", "G", "diameter")},
        {g + "diameter=\"-5\"", "", invalidValue("galaxy", "G", "diameter")},
        {g + "diameter=\"1e39\"", "", invalidValue("galaxy", "G", "diameter")},
        {g + "radius=\"nan\"", "", invalidValue("galaxy", "G", "radius")},
        // Twice the radius would leave the float range.
        {g + "radius=\"2e38\"", "", invalidValue("galaxy", "G", "radius")},
        // One size only: diameter and radius exclude each other.
        {g + "diameter=\"10\" radius=\"5\"", "", invalidValue("galaxy", "G", "radius")},
        {g + "radius=\"5\" diameter=\"10\"", "", invalidValue("galaxy", "G", "diameter")},
        {g + "mass=\"0\"", "", invalidValue("galaxy", "G", "mass")},
        {g + "mass=\"viel\"", "", invalidValue("galaxy", "G", "mass")},
        {g + "systems=\"\"", "", invalidValue("galaxy", "G", "systems")},
        {g + "systems=\" , ,\"", "", invalidValue("galaxy", "G", "systems")},
        {g + "farbe=\"rot\"", "", prefixOf("galaxy", "G") + "unbekanntes Attribut farbe\n"},
        {"position=\"0,0,0\"", "", missingAttribute("galaxy", "", "name")},
        {"name=\"G\"", "", missingAttribute("galaxy", "G", "position")},
        {"messier=\"0\"", "",
         invalidValue("galaxy", "", "messier") + missingAttribute("galaxy", "", "name") +
             missingAttribute("galaxy", "", "position")},
        {g, "<system><b>Sol</b></system>", prefixOf("galaxy", "G") + "Syntax-Fehler im Kind-Tag system\n"},
        {g, "<systems/>", prefixOf("galaxy", "G") + "Syntax-Fehler im Kind-Tag systems\n"},
        // Blank content is no text child.
        {g, "<system>   </system>", prefixOf("galaxy", "G") + "Syntax-Fehler im Kind-Tag system\n"},
        {g, "<planet name=\"Erde\"/>", prefixOf("galaxy", "G") + "unerlaubtes Kind-Tag planet\n"},
    };
    for (const Case& c : cases) {
        LoadedGalaxy r = loadGalaxy(c.attributes, c.children);
        EXPECT_FALSE(r.galaxy->valid) << c.attributes << c.children;
        EXPECT_EQ(r.messages, c.messages) << c.attributes << c.children;
    }
}

TEST(Galaxy, KnownSystemsAndPlanets)
{
    struct Case {
        std::string attributes;
        std::string children;
        const char* systems;
        const char* planets;
        // The expected knownText: the entries as one readable line, with the '/' structure kept
        // that the two lists lose.
        const char* text;
    };
    // The text is split at commas into entries and each entry at '/' into words; the first word is
    // a system, the others are planets. "Sol/Erde/Mars, Wega" gives the entries "Sol/Erde/Mars"
    // and "Wega", hence the systems Sol and Wega and the planets Erde and Mars. Children add to
    // what the attribute gave: "A" followed by a child " B/ " yields the systems A and B and the
    // text "A, B", with the blanks and the final '/' gone.
    const Case cases[] = {
        {"systems=\"Sol/Erde/Mars, Wega\"", "", "Sol|Wega", "Erde|Mars", "Sol/Erde/Mars, Wega"},
        // An entry beginning with '/' holds planets only.
        {"systems=\"/Erde/Mond\"", "", "", "Erde|Mond", "/Erde/Mond"},
        // Only the '/' at the very end of the text goes.
        {"systems=\"Sol/, Wega/\"", "", "Sol|Wega", "", "Sol/, Wega"},
        // Leading blanks of a word are skipped in the text; the lists hold trimmed names.
        {"systems=\"Sol / Erde\"", "", "Sol", "Erde", "Sol /Erde"},
        // Entries are split like names: a repeated entry drops out.
        {"systems=\"Sol, sol\"", "", "Sol", "", "Sol"},
        // A <system> child is one entry, commas included.
        {"", "<systems>Sol/Erde, Wega</systems><system>Tau Ceti/Ceti, II</system>", "Sol|Wega|Tau Ceti",
         "Erde|Ceti, II", "Sol/Erde, Wega, Tau Ceti/Ceti, II"},
        {"systems=\"A\"", "<system> B/ </system>", "A|B", "", "A, B"},
    };
    for (const Case& c : cases) {
        LoadedGalaxy g = placedGalaxy("name=\"G\" " + c.attributes, c.children);
        const std::string what = c.attributes + c.children;
        EXPECT_EQ(joined(g.galaxy->knownSystems), c.systems) << what;
        EXPECT_EQ(joined(g.galaxy->knownPlanets), c.planets) << what;
        EXPECT_EQ(str(g.galaxy->knownText), c.text) << what;
    }
}

TEST(Galaxy, DisplayTexts)
{
    struct Case {
        const char* attributes;
        const char* main;
        const char* alternative;
    };
    // A label replaces both texts. Otherwise the main text is the name, and the alternative is
    // made of the NGC and Messier designations, NGC first. The first catalogue entry steps in only
    // when there is neither number, so "NGC 224" stands alone beside "UGC 454". Without any
    // designation the alternative repeats the name, and with nothing at all both texts are "?".
    const Case cases[] = {
        {"name=\"Andromeda\" messier=\"31\" ngc=\"224\"", "Andromeda", "NGC 224 / M 31"},
        {"name=\"Andromeda\" messier=\"31\"", "Andromeda", "M 31"},
        {"name=\"Andromeda\" catalog=\"UGC 454\"", "Andromeda", "UGC 454"},
        {"name=\"Andromeda\"", "Andromeda", "Andromeda"},
        {"name=\"\" messier=\"31\"", "M 31", "M 31"},
        {"name=\"\" ngc=\"224\" catalog=\"UGC 454\"", "NGC 224", "NGC 224"},
        {"name=\"\" catalog=\"UGC 454, Arp 1\"", "UGC 454", "UGC 454"},
        {"name=\"\"", "?", "?"},
        {"name=\"Andromeda\" messier=\"31\" label=\"Nebel\"", "Nebel", "Nebel"},
    };
    for (const Case& c : cases) {
        LoadedGalaxy g = placedGalaxy(c.attributes);
        EXPECT_EQ(str(g.galaxy->displayTexts[0]), c.main) << c.attributes;
        EXPECT_EQ(str(g.galaxy->displayTexts[1]), c.alternative) << c.attributes;
    }
}

TEST(Galaxy, NamesDesignationsAndDistances)
{
    LoadedGalaxy a = placedGalaxy("name=\"Andromeda, Gro\xDF" "er Nebel\" messier=\"31\" ngc=\"224\" catalog=\"UGC 454\"");
    const Galaxy& g = *a.galaxy;
    struct Match {
        const char* name;
        bool matches;
    };
    // Names and catalogue entries match in any letter case, and blanks around a name are ignored.
    // The designations built from the numbers match only exactly as written: "m 31", "M31" and " M
    // 31" all fail.
    const Match matches[] = {
        {"andromeda", true},  {" gro\xDF" "er nebel ", true}, {"M 31", true},     {"m 31", false},
        {"M31", false},       {" M 31", false},               {"NGC 224", true},  {"ngc 224", false},
        {"ugc 454", true},    {"M 32", false},                {"", false},
    };
    for (const Match& m : matches)
        EXPECT_EQ(g.matchesName(m.name), m.matches) << m.name;
    // A galaxy without numbers has empty designation texts; neither a bare prefix nor an empty
    // name may match them.
    LoadedGalaxy plain = placedGalaxy("name=\"X\"");
    EXPECT_FALSE(plain.galaxy->matchesName("M "));
    EXPECT_FALSE(plain.galaxy->matchesName(""));

    struct Distance {
        const char* list;
        int index;
    };
    // The kind of name decides before the place in the list: own names come first, then the
    // Messier designation, then the NGC one. So "M 31, Andromeda" gives 1 although entry 0 matches
    // too, and "NGC 224, M 31" also gives 1. Unlike in matchesName, "m 31" is accepted here in
    // lower case. A list without a match gives -1.
    const Distance distances[] = {
        {"Sol, gro\xDF" "er nebel", 1}, {"M 31, Andromeda", 1}, {"Sol, m 31, NGC 224", 1},
        {"NGC 224, M 31", 1},           {"Sol, NGC 224", 1},    {"UGC 454, Sol", 0},
        {"Sol", -1},
    };
    for (const Distance& d : distances) {
        NameList list;
        list.addNames(d.list);
        EXPECT_EQ(g.distanceIndex(list), d.index) << d.list;
    }

    struct Labels {
        const char* attributes;
        const char* names;
    };
    // The second name appears in the case with both numbers but not in the one with only a Messier
    // number. Of several catalogue entries only the first is used, and a designation that equals
    // the name is not repeated.
    const Labels labels[] = {
        {"name=\"Andromeda, Gro\xDF" "er Nebel\" messier=\"31\" ngc=\"224\"", "Andromeda|Gro\xDF" "er Nebel|M 31|NGC 224"},
        {"name=\"Andromeda, Gro\xDF" "er Nebel\" messier=\"31\"", "Andromeda|M 31"},
        {"name=\"Andromeda\" messier=\"31\" catalog=\"UGC 454\"", "Andromeda|M 31|UGC 454"},
        {"name=\"Andromeda\" ngc=\"224\" catalog=\"UGC 454, Arp 1\"", "Andromeda|NGC 224|UGC 454"},
        {"name=\"M 31\" messier=\"31\"", "M 31"},
        {"name=\"\" messier=\"31\" ngc=\"224\"", "M 31|NGC 224"},
        {"name=\"A, B, C\" catalog=\"K\"", "A|K"},
    };
    for (const Labels& l : labels) {
        LoadedGalaxy t = placedGalaxy(l.attributes);
        NameList out;
        // This entry is in none of the expected lists: labelNames must replace what the list held,
        // not append to it.
        out.addName("alt");
        t.galaxy->labelNames(out);
        EXPECT_EQ(joined(out), l.names) << l.attributes;
    }
}

TEST(Galaxy, Captions)
{
    struct Case {
        const char* attributes;
        const char* caption;
    };
    // Letter case matters within the S types: "SBc" is a barred spiral but "sb" a plain one, and
    // "So" (small o), "S0" (digit) and "SO" (capital O) give three different captions. "e0" is
    // shown as "E0", whereas "sb" keeps its spelling. Types without a description fall back to
    // "Typ" and the text as given. Masses are in millions of solar masses: 0.5 becomes 500.000,
    // and 1500000 becomes 1,5 Bio. Numbers use the German decimal comma and at most three decimals
    // here, so 1.2345 is shown as 1,235.
    const Case cases[] = {
        {"type=\"S\"", "Spiralgalaxis"},
        {"type=\"So\"", "sombrerof\xF6rmige Galaxis"},
        {"type=\"Sb\"", "Spiralgalaxis Typ Sb"},
        {"type=\"sb\"", "Spiralgalaxis Typ sb"},
        {"type=\"S0\"", "Spiralgalaxis Typ S0"},
        {"type=\"SBc\"", "Balkenspiralgalaxis Typ SBc"},
        {"type=\"SABb\"", "Balkenspiralgalaxis Typ SABb"},
        {"type=\"Sd\"", "Typ Sd"},
        {"type=\"SO\"", "Typ SO"},
        {"type=\"E\"", "elliptischer Sternhaufen"},
        {"type=\"E0\"", "kugelf\xF6rmiger Sternhaufen Typ E0"},
        {"type=\"e0\"", "kugelf\xF6rmiger Sternhaufen Typ E0"},
        {"type=\"E3\"", "elliptischer Sternhaufen Typ E3"},
        {"type=\"E*\"", "Typ E*"},
        {"type=\"Ir\"", "irregul\xE4rer Sternhaufen"},
        {"type=\"ir\"", "irregul\xE4rer Sternhaufen"},
        {"type=\"Irr\"", "Typ Irr"},
        {"type=\"Pec\"", "Typ Pec"},
        {"", ""},
        {"diameter=\"140000\"", "Durchmesser 140.000 LJ"},
        {"diameter=\"2.5\"", "Durchmesser 2,5 LJ"},
        {"diameter=\"2000000\"", "Durchmesser 2 Mio. LJ"},
        // 200 million solar masses: the million range of the large-number formatting.
        {"type=\"Sb\" diameter=\"100000\" mass=\"200\"",
         "Spiralgalaxis Typ Sb, Durchmesser 100.000 LJ, 200 Mio. Sonnenmassen"},
        {"mass=\"1500000\"", "1,5 Bio. Sonnenmassen"},
        {"mass=\"0.5\"", "500.000 Sonnenmassen"},
        {"type=\"E3\" mass=\"1.2345\"", "elliptischer Sternhaufen Typ E3, 1,235 Mio. Sonnenmassen"},
    };
    for (const Case& c : cases) {
        LoadedGalaxy g = placedGalaxy(std::string("name=\"G\" ") + c.attributes);
        EXPECT_EQ(infoOf(*g.galaxy).caption, c.caption) << c.attributes;
    }
}

TEST(Galaxy, TitleAndSecondLine)
{
    struct Case {
        const char* attributes;
        const char* title;
        const char* second;
    };
    // The first name is the title; the other names follow in the second text, and designations not
    // shown yet come on a line below them. If the first names are themselves designations, or
    // there is no name, the title joins the designations with " / ": in the order of the names if
    // they give one, else NGC first. With "M 31, Andromeda" the second name is no designation, so
    // NGC 224 moves to the second text. A catalogue entry equal to a name in other letter case is
    // left out. A catalogue entry alone does not become the title, which stays "?", unlike in
    // displayTexts.
    const Case cases[] = {
        // The designations are not among the names: they follow in the second line.
        {"name=\"Andromeda\" messier=\"31\" ngc=\"224\"", "Andromeda", "NGC 224, M 31"},
        // Named by its designation only: not repeated.
        {"name=\"M 31\" messier=\"31\"", "M 31", ""},
        {"name=\"\" messier=\"31\" ngc=\"224\"", "NGC 224 / M 31", ""},
        {"name=\"NGC 224, M 31\" messier=\"31\" ngc=\"224\"", "NGC 224 / M 31", ""},
        {"name=\"M 31\" messier=\"31\" ngc=\"224\"", "M 31 / NGC 224", ""},
        {"name=\"M 31, NGC 224, Andromeda\" messier=\"31\" ngc=\"224\"", "M 31 / NGC 224", ""},
        {"name=\"M 31, Andromeda\" messier=\"31\" ngc=\"224\"", "M 31", "Andromeda\nNGC 224"},
        {"name=\"Andromeda, Gro\xDF" "er Nebel\" messier=\"31\" catalog=\"UGC 454, gro\xDF" "er nebel\"", "Andromeda",
         "Gro\xDF" "er Nebel\nM 31, UGC 454"},
        {"name=\"Andromeda, Gro\xDF" "er Nebel\"", "Andromeda", "Gro\xDF" "er Nebel"},
        {"name=\"\"", "?", ""},
        {"name=\"\" catalog=\"UGC 454\"", "?", "UGC 454"},
    };
    for (const Case& c : cases) {
        LoadedGalaxy g = placedGalaxy(c.attributes);
        Info info = infoOf(*g.galaxy);
        EXPECT_EQ(info.title, c.title) << c.attributes;
        EXPECT_EQ(info.second, c.second) << c.attributes;
    }
}

TEST(Galaxy, BodyWithKnownSystems)
{
    struct Case {
        const char* systems;
        const char* body;
    };
    // The heading stands between the bytes 0x81 and 0x80 and follows the counts. "Sol, /Erde" is
    // one system and one planet and stays singular, while "Sol/Erde/Mars" puts both words in the
    // plural because of its two planets.
    const Case cases[] = {
        {"Sol", "\x81" "bekanntes System: \x80Sol"},
        {"Sol, Wega", "\x81" "bekannte Systeme: \x80Sol, Wega"},
        {"Sol/Erde", "\x81" "bekanntes System/Planet: \x80Sol/Erde"},
        {"Sol, /Erde", "\x81" "bekanntes System/Planet: \x80Sol, /Erde"},
        {"Sol/Erde/Mars", "\x81" "bekannte Systeme/Planeten: \x80Sol/Erde/Mars"},
        {"/Erde", "\x81" "bekannter Planet: \x80/Erde"},
        {"/Erde/Mars", "\x81" "bekannte Planeten: \x80/Erde/Mars"},
    };
    for (const Case& c : cases) {
        LoadedGalaxy g = placedGalaxy(std::string("name=\"G\" systems=\"") + c.systems + "\"");
        EXPECT_EQ(infoOf(*g.galaxy).body, c.body) << c.systems;
    }

    // Sky position, comment, known systems, races and issues, each after a rule.
    LoadedGalaxy all = placedGalaxy("name=\"G\" constellation=\"Andromeda\" position_x=\"RA 0h 42m\" "
                                    "comment=\"Der  gro\xDF" "e   Nachbar.\" systems=\"Sol\" races=\"Menschen\" "
                                    "issues=\"Heft 12 \"");
    // The byte 0x85 stands only between two parts, so the text neither begins nor ends with it.
    // Runs of blanks in the comment shrink to one, and the blank at the end of the issues is
    // dropped.
    EXPECT_EQ(infoOf(*all.galaxy).body, "von der Erde aus im Sternbild Andromeda, RA 0h 42m\x85"
                                        "Der gro\xDF" "e Nachbar.\x85\x81"
                                        "bekanntes System: \x80Sol\x85\x81Volk:\x80 Menschen\x85\x81siehe \x80Heft 12");
    LoadedGalaxy empty = placedGalaxy("name=\"G\"");
    EXPECT_EQ(infoOf(*empty.galaxy).body, "");
    // The relations text estimate counts the known systems and planets.
    InfoContext context{nullptr, nullptr};
    // The sum is 48 for one known system and no planet. The context holds neither map nor
    // settings, so the estimate has to work without both.
    EXPECT_EQ(all.galaxy->infoLength(context), 16 * (1 + 1) + 16 * 1);
}

TEST(Galaxy, RegionAndInfluenceInAMap)
{
    // Both switches are set explicitly, so the region and influence texts checked below do not
    // hang on the default settings.
    Settings settings;
    settings.setBool(BoolSetting::infoQuadrant, true);
    settings.setBool(BoolSetting::infoInfluence, true);
    // With the radius 10, G at x = 5 lies inside Blase, which reaches from x = 2 to 6, and at the
    // centre of the two spheres that name G as their centre. H at 0,5,0 is about 6.4 light years
    // from the centre of Blase and 7.1 from G, so it lies outside all three.
    ElementMap m = elementMap("<galaxy name=\"G\" position=\"5,0,0\" area=\"Lokale Gruppe\"/>"
                              "<galaxy name=\"H\" position=\"0,5,0\"/>"
                              "<sphere name=\"Blase\" center=\"4,0,0\" radius=\"2\" color=\"red\"/>"
                              "<sphere name=\"Kern\" center=\"G\" radius=\"1\" color=\"red\"/>"
                              "<sphere name=\"blase\" center=\"G\" radius=\"1\" color=\"red\"/>",
                              "", "10", settings);
    ASSERT_TRUE(m.map->valid) << m.messages;
    // Spheres are not stellar objects; the list holds just the two galaxies in document order,
    // which the unchecked casts below rely on.
    ASSERT_EQ(m.map->stellarObjects.size(), 2u);
    const auto& g = static_cast<const Galaxy&>(*m.map->stellarObjects[0]);
    const auto& h = static_cast<const Galaxy&>(*m.map->stellarObjects[1]);
    InfoContext context{m.map.get(), &settings};
    Info gi = infoOf(g, context);
    // Scene position (0.5, 0, 0): the sector towards +x.
    EXPECT_EQ(gi.region, "Lokale Gruppe\n in der Westside der Galaxis");
    // Three volumes contain G; two share a name.
    EXPECT_EQ(gi.body, "\x81" "Einflussbereiche: \x80 Blase, Kern");
    // The map position 0,5,0 is (0, 0, 0.5) in the scene, hence the other sector. The region text
    // keeps its leading blank even when no area name comes before it.
    Info hi = infoOf(h, context);
    EXPECT_EQ(hi.region, " in der Southside der Galaxis");
    EXPECT_EQ(hi.body, "");
}

TEST(Galaxy, SearchEntries)
{
    // Each source of entries holds at least one word with M, and most also hold one without it, so
    // the filter is tried on names, numbers, catalogue, systems, planets, races, keywords and
    // constellation.
    LoadedGalaxy a = placedGalaxy("name=\"Merope, Andromeda\" messier=\"31\" ngc=\"224\" "
                                  "catalog=\"Messier-Objekt, UGC 454\" systems=\"Mira/Mars, Sol/Merkur\" "
                                  "races=\"Menschen\" keywords=\"Milchig\" constellation=\"Andromeda, Mirach\"");
    SearchIndex index;
    index.setFilter('M');
    a.galaxy->collectSearchEntries(index);
    // The order counts as well: own names and designations first, then systems, planets, races,
    // keywords and last the constellation attribute. There the second word, Mirach, is expected as
    // a "Sonne" and not as a constellation.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Merope", "Galaxis/Sternhaufen"}, {"M 31", "Galaxis/Sternhaufen"},
        {"Messier-Objekt", "Galaxis/Sternhaufen"}, {"Mira", "System"},
        {"Mars", "Planet"}, {"Merkur", "Planet"},
        {"Menschen", "Volk"}, {"Milchig", "Schl\xFCsselwort"},
        {"Mirach", "Sonne"},
    };
    // This has to be an ASSERT: the loop runs to the index's count and would read past the end of
    // the expected list if there were more entries.
    ASSERT_EQ(index.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < index.count(); ++i) {
        EXPECT_EQ(index.entry(i).name, expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(index.entry(i).caption, expected[static_cast<size_t>(i)].second);
        // An entry for a system, planet or race also points to the galaxy that mentions it, not to
        // an object of its own.
        EXPECT_EQ(index.entry(i).object, a.galaxy.get());
    }
    // The entries collected for M have to go before the second pass, or the count of 1 below would
    // include them.
    index.clear();
    index.setFilter('N');
    a.galaxy->collectSearchEntries(index);
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(std::string(index.entry(0).name), "NGC 224");
}

TEST(Galaxy, PicturesByDesignation)
{
    // Pictures are looked up below InstallDir, so the fixture folder must be set before imagePath
    // is called; the destructor puts the old folder back.
    ElementsInstallDir install;
    struct Case {
        const char* attributes;
        std::string path;
    };
    // The search goes on past a designation without a picture: "Arp 1" has none, so "Caldwell 80"
    // from the same list supplies the path. If nothing is found, the path is empty.
    const Case cases[] = {
        // No "M 31.jpg": the NGC designation finds the picture.
        {"name=\"Andromeda\" messier=\"31\" ngc=\"224\"", elementsInstallDir() + "/Pix/NGC 224.jpg"},
        {"name=\"Omega\" catalog=\"Arp 1, Caldwell 80\"", elementsInstallDir() + "/Pix/Caldwell 80.jpg"},
        {"name=\"Nichts\" messier=\"1\"", ""},
    };
    for (const Case& c : cases) {
        LoadedGalaxy g = placedGalaxy(c.attributes);
        EXPECT_EQ(str(g.galaxy->imagePath()), c.path) << c.attributes;
        // Asked a second time on purpose: the answer must stay the same, for a path that was found
        // as well as for an empty one.
        EXPECT_EQ(str(g.galaxy->imagePath()), c.path) << c.attributes;
    }
}

TEST(Galaxy, LibraryLookups)
{
    ElementsInstallDir install;
    const std::string library = "<library file=\"elements.sxlib\"/>";
    // The lines around the library's own messages come before anything the map's elements report,
    // so they open each expected text below.
    const std::string read = libraryRead("elements.sxlib");

    // The entry first, then the element: its systems replace the entry's.
    ElementMap ok = elementMap(library + "<galaxy lookup=\"andromeda\" systems=\"Wega\" comment=\"eigen\"/>", "",
                               "2500000");
    ASSERT_TRUE(ok.map->valid) << ok.messages;
    EXPECT_EQ(ok.messages, read);
    ASSERT_EQ(ok.map->stellarObjects.size(), 1u);
    const auto& a = static_cast<const Galaxy&>(*ok.map->stellarObjects[0]);
    // The names come from the library entry, which the lookup found although "andromeda" is
    // written in lower case.
    EXPECT_EQ(joined(a.names), "Andromeda|Gro\xDF" "er Nebel");
    EXPECT_EQ(a.messier, 31u);
    EXPECT_EQ(a.ngc, 224u);
    EXPECT_FLOAT_EQ(a.diameter, 140000.0f);
    EXPECT_EQ(str(a.knownText), "Wega");
    EXPECT_EQ(str(a.comment), "eigen");
    // The map radius is 2500000, so scene x = 1 means that the entry lies 2.5 million light years
    // out along x.
    expectNear(a.position, 1, 0, 0);
    EXPECT_EQ(str(a.displayTexts[1]), "NGC 224 / M 31");

    struct Case {
        std::string children;
        std::string messages;
    };
    const std::string syntax = mapPrefix + "Syntax-Fehler im Kind-Tag galaxy\n";
    const Case cases[] = {
        // The entry set a size already.
        {"<galaxy lookup=\"Andromeda\" diameter=\"1\"/>", invalidValue("galaxy", "Andromeda", "diameter") + syntax},
        {"<galaxy lookup=\"Sol\"/>", "Typkonflikt: galaxy Sol vs. system aus der Bibliothek\n" + syntax},
        {"<galaxy lookup=\"Blase\"/>", "Typkonflikt: galaxy Blase vs. sphere aus der Bibliothek\n" + syntax},
        // The entry must have the required attributes itself.
        {"<galaxy lookup=\"Ortlos\"/>",
         "<galaxy> (Ortlos, Zeile 4): fehlendes notwendiges Attribut position\n" + syntax},
        {"<galaxy lookup=\"Ortlos\" position=\"1,0,0\"/>",
         "<galaxy> (Ortlos, Zeile 4): fehlendes notwendiges Attribut position\n" + syntax},
        {"<galaxy lookup=\"Nix\"/>", prefixOf("galaxy") + "Objekt nicht gefunden: Nix\n" + syntax},
        {"<galaxy lookup=\"\"/>", prefixOf("galaxy") + "Fehler im Attribut lookup\n" + syntax},
    };
    for (const Case& c : cases) {
        ElementMap f = elementMap(library + c.children);
        EXPECT_FALSE(f.map->valid) << c.children;
        EXPECT_EQ(f.messages, read + c.messages) << c.children;
        // A galaxy that failed is not kept in the map's list.
        EXPECT_TRUE(f.map->stellarObjects.empty()) << c.children;
    }

    // A translated library shifts the entry: (11, 12, 13) less (1, 2, 3).
    ElementMap shifted = elementMap("<library file=\"shifted.sxlib\" translate=\"1,2,3\"/>"
                                    "<galaxy lookup=\"Verschobene\"/>");
    ASSERT_TRUE(shifted.map->valid) << shifted.messages;
    // The map radius is 1 here, so the numbers are plain light years. The exchange of y and z does
    // not show, because all three results are 10.
    expectNear(shifted.map->stellarObjects[0]->position, 10, 10, 10);
}

TEST(Galaxy, MapListsAndCounts)
{
    ElementMap m = elementMap("<galaxy name=\"A\" position=\"1,0,0\"/><galaxy name=\"B\" position=\"*\" goto=\"A\"/>"
                              "<system name=\"Sol\" position=\"0,0,0\"/>"
                              "<galaxy name=\"C\" messier=\"7\" position=\"0,0,-1\"/>"
                              "<system name=\"m 7\" position=\"0,0,2\"/>"
                              "<galaxy name=\"Zwilling\" catalog=\"UGC 1\" position=\"0,0,3\"/>"
                              "<system name=\"zwilling\" position=\"0,0,4\"/>",
                              "", "10");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const auto& objects = m.map->stellarObjects;
    // B is unplaced and kept in its own list, so it takes no index here: C, the third galaxy in
    // the document, has index 2.
    ASSERT_EQ(objects.size(), 6u);
    ASSERT_EQ(m.map->unplacedObjects.size(), 1u);
    EXPECT_EQ(m.map->unplacedObjects[0]->gotoTarget, objects[0].get());
    // Designations find galaxies in the map, as written only; the first object of a name wins.
    struct Find {
        const char* name;
        int index; // -1: none
    };
    // "M 7" finds galaxy C by its designation. "m 7" and " M 7" are not written that way, so they
    // pass C by and reach the system named "m 7", whose name is compared without regard to case
    // and outer blanks. "ZWILLING" fits both the galaxy at 4 and the system at 5, and the earlier
    // one wins. The unplaced B is not found at all.
    const Find finds[] = {
        {"M 7", 2}, {"m 7", 3}, {" M 7", 3}, {"C", 2}, {"ugc 1", 4}, {"ZWILLING", 4}, {"B", -1}, {"NGC 7", -1},
    };
    for (const Find& f : finds) {
        const StellarObject* expected = f.index < 0 ? nullptr : objects[static_cast<size_t>(f.index)].get();
        EXPECT_EQ(m.map->findObject(f.name), expected) << f.name;
    }
    // The map height of -1 divided by the radius 10 becomes scene y = -0.1.
    expectNear(objects[2]->position, 0, -0.1f, 0);
    Text info;
    m.map->writeInfo(info, true, 0);
    EXPECT_NE(str(info).find("stellare Objekte:\t6\nunplatzierte Objekte:\t1\n"), std::string::npos) << str(info);

    // A failed galaxy: its own message and the map's syntax line.
    ElementMap f = elementMap("<galaxy name=\"M31\" position=\"0,0,0\" messier=\"x\"/>");
    EXPECT_FALSE(f.map->valid);
    EXPECT_EQ(f.messages, invalidValue("galaxy", "M31", "messier") + mapPrefix + "Syntax-Fehler im Kind-Tag galaxy\n");
}

TEST(Galaxy, FixtureMap)
{
    ElementsInstallDir install;
    DocumentLoad load = loadFixtureMap("galaxies.sxmap");
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << str(load.messages);
    EXPECT_EQ(str(load.messages), opening("galaxies.sxmap") + libraryRead("elements.sxlib"));
    const MapDocument& map = *load.map;
    ASSERT_EQ(map.stellarObjects.size(), 4u);
    ASSERT_EQ(map.unplacedObjects.size(), 1u);
    EXPECT_EQ(map.unplacedObjects[0]->gotoTarget, map.stellarObjects[0].get());

    // The Local Group in scene units: radius 3 million light years.
    const auto& m33 = static_cast<const Galaxy&>(*map.findObject("M 33"));
    // In light years this is 2.7 million along x and 300,000 below the map plane, each divided by
    // the radius of 3 million.
    expectNear(m33.position, 0.9f, -0.1f, 0);
    EXPECT_EQ(str(m33.displayTexts[0]), "NGC 598 / M 33");
    // The settings come from the loaded map itself and not from the defaults.
    InfoContext context{&map, &map.mapSettings};
    Info m33Info = infoOf(m33, context);
    EXPECT_EQ(m33Info.title, "NGC 598 / M 33");
    // The galaxy is titled by its two designations, so nothing is left for the second text.
    EXPECT_EQ(m33Info.second, "");
    EXPECT_EQ(m33Info.caption, "Spiralgalaxis Typ Sc");
    // Below the map plane, towards +x.
    EXPECT_EQ(m33Info.region, "unter der Westside der Galaxis");

    const StellarObject* omega = map.findObject("omega centauri");
    ASSERT_NE(omega, nullptr);
    Info omegaInfo = infoOf(static_cast<const Galaxy&>(*omega), context);
    EXPECT_EQ(omegaInfo.second, "NGC 5139, Caldwell 80");
    EXPECT_EQ(omegaInfo.caption, "kugelf\xF6rmiger Sternhaufen Typ E0, Durchmesser 172 LJ");
    // The leading '/' remains in the text and marks an entry that has planets but no system.
    EXPECT_EQ(omegaInfo.body, "\x81" "bekannter Planet: \x80/Kelvin");

    const StellarObject* andromeda = map.findObject("NGC 224");
    ASSERT_NE(andromeda, nullptr);
    Info andromedaInfo = infoOf(static_cast<const Galaxy&>(*andromeda), context);
    EXPECT_EQ(andromedaInfo.title, "Andromeda");
    EXPECT_EQ(andromedaInfo.second, "Gro\xDF" "er Nebel\nNGC 224, M 31");
    EXPECT_EQ(andromedaInfo.body, "von der Erde aus im Sternbild Andromeda\x85Unser gro\xDF" "er Nachbar.\x85\x81"
                                  "bekanntes System/Planet: \x80Sol/Erde");

    Text info;
    // Here the whole text is compared, so a new line or a changed number format in writeInfo fails
    // this test.
    map.writeInfo(info, false, 0);
    EXPECT_EQ(str(info), "Karte:\t\tLokale Gruppe\nTyp:\t\tUniversum/Ausschnitt\nRadius:\t\t3 Mio. LJ\n"
                         "Rasterbreite:\t600.000 LJ\nstellare Objekte:\t4\nunplatzierte Objekte:\t1\n");
}

TEST(Galaxy, FixtureMapWithBadElementsReportsEveryProblem)
{
    ElementsInstallDir install;
    DocumentLoad load = loadFixtureMap("bad_elements.sxmap");
    // Only an EXPECT, so the messages are still compared when the outcome is wrong.
    EXPECT_EQ(load.outcome, DocumentOutcome::MapInvalid);
    // The line number is that of the sxmap tag. This line follows each failed galaxy, while the
    // spheres, ellipsoids, lines and labels in this file report only their own messages.
    const std::string map = "<sxmap> (Zeile 3): Syntax-Fehler im Kind-Tag galaxy\n";
    const std::string invalid = "ung\xFCltiger Wert f\xFCr Attribut ";
    EXPECT_EQ(str(load.messages),
              opening("bad_elements.sxmap") + libraryRead("elements.sxlib") +
                  "<galaxy> (G, Zeile 5): " + invalid + "messier\n"
                  "<galaxy> (G, Zeile 5): " + invalid + "radius\n" + map +
                  "<galaxy> (H, Zeile 6): fehlendes notwendiges Attribut position\n"
                  "<galaxy> (H, Zeile 6): Syntax-Fehler im Kind-Tag systems\n" + map +
                  "<sphere> (S, Zeile 7): " + invalid + "center\n"
                  "<sphere> (S, Zeile 7): " + invalid + "axes\n"
                  "<sphere> (S, Zeile 7): " + invalid + "phase\n"
                  "<ellipsoid> (E, Zeile 8): " + invalid + "color\n"
                  "<ellipsoid> (E, Zeile 8): " + invalid + "axes\n"
                  "<ellipsoid> (E, Zeile 8): " + invalid + "orientation\n"
                  "<ellipsoid> (E, Zeile 8): " + invalid + "rotation\n"
                  "<line> (Zeile 10): " + invalid + "subdivisions\n"
                  "<line> (Zeile 10): fehlendes notwendiges Attribut to\n"
                  "<label> (Zeile 11): " + invalid + "text\n"
                  "<label> (Zeile 11): " + invalid + "align\n"
                  "Typkonflikt: galaxy Sol vs. system aus der Bibliothek\n" + map +
                  "\nKarte wurde *nicht* geladen.");
}
