/*
 * Checks how the attributes and children of a p element end up in the fields, flags and messages
 * of a TestPoint, and which texts, picture path and search entries the object then yields. Most
 * tests are tables: load() pastes a row into an XML text, parses it and passes it to
 * loadElement(), and the test compares the outcome with the row. The sector test sets positions
 * directly instead. Each row gets a fresh object, so what matters is the order of attributes
 * within a row, not the order of rows.
 */
#include "MapdocFixtures.h"

#include "config/Settings.h"
#include "mapdoc/SearchIndex.h"
#include "mapdoc/StellarObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pairs an object with the messages of its own loading. An empty messages string means that
// nothing was reported, which the valid rows below compare against.
struct Loaded {
    std::unique_ptr<TestPoint> object;
    std::string messages;
};

// Attributes and children are pasted in unescaped, so callers must pass text that is already valid
// XML, quotes included. The text has no line break, which is why the expected messages say "Zeile
// 1". Attributes may repeat, and several tests depend on the duplicates reaching loadElement().
Loaded load(const std::string& attributes, const std::string& children = "")
{
    std::string document = "<p " + attributes + ">" + children + "</p>";
    auto element = parseElement(document.c_str());
    Loaded result{std::make_unique<TestPoint>(), {}};
    Text messages;
    result.object->loadElement(*element, messages, 0);
    result.messages = str(messages);
    return result;
}

// Gives the message for an object without a name; with name="A" the bracket reads "(A, Zeile 1)"
// instead, as the child tag checks show. The closing line break is part of every message, so the
// results for several attributes can be joined with + in document order.
std::string invalid(const char* attribute)
{
    return std::string("<p> (Zeile 1): ung\xFCltiger Wert f\xFCr Attribut ") + attribute + "\n";
}

// The components are in stored order, so y is the height. EXPECT_FLOAT_EQ tolerates a few units in
// the last place, and what names the table row in a failure.
void expectVec(const Vec3& v, float x, float y, float z, const std::string& what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

} // namespace

TEST(StellarObject, PositionsAndTranslation)
{
    Loaded star = load("position=\"*\"");
    EXPECT_TRUE(star.object->isUnplaced());

    // The vertical axis is stored second.
    Loaded plain = load("position=\"1,2,3\"");
    expectVec(plain.object->position, 1, 3, 2, "1,2,3");
    EXPECT_FALSE(plain.object->isUnplaced());

    // A position after "*" places the object again.
    Loaded again = load("position=\"*\" position_x=\"x\" translate=\"1,2,3\"");
    // Neither position_x nor translate gives the object a place: after "*" it stays unplaced.
    EXPECT_TRUE(again.object->isUnplaced());
    Loaded moved = load("position=\"10,10,10\" translate=\"1,2,3\"");
    // The translation is subtracted, and its axes are swapped like those of the position: 1,2,3
    // becomes (1, 3, 2), and (10, 10, 10) minus that is (9, 7, 8).
    expectVec(moved.object->position, 9, 7, 8, "translated");

    // A leading plus sign is not accepted in a vector. The first bad attribute does not stop the
    // loading, so both messages appear, in attribute order.
    Loaded bad = load("position=\"+1,2,3\" translate=\"a\"");
    EXPECT_FALSE(bad.object->valid);
    EXPECT_EQ(bad.messages, invalid("position") + invalid("translate"));
}

TEST(StellarObject, MarkersGiveColourSizeFlagsAndStyle)
{
    // One row serves two spellings of a marker, which must have the same effect. flagsSet lists
    // bits that must be on afterwards and flagsCleared bits that must be off; other bits are not
    // compared, apart from FlagHalo, which is checked for every row.
    struct Marker {
        const char* shortForm;
        const char* longForm;
        float r, g, b;
        float size;
        int style;
        uint32_t flagsSet;
        uint32_t flagsCleared;
    };
    // The colour expected from markers that name no colour of their own, such as those for size or
    // galaxy shape.
    const float grey = 0.8f;
    const Marker markers[] = {
        {"?", "unbekannt", grey, grey, grey, 1.0f, StyleStar, 0, 0},
        {"X", "gro\xDF", grey, grey, grey, 1.2f, StyleStar, 0, 0},
        {"*", "klein", grey, grey, grey, 0.8f, StyleStar, 0, 0},
        {".", "dummy", grey, grey, grey, 0.6f, StyleStar, FlagFake, FlagHalo | FlagUpline},
        {"R", "rot", 0.85f, 0, 0, 1.0f, StyleStar, 0, 0},
        {"Gr", "gr\xFCn", 0, 0.85f, 0, 1.0f, StyleStar, 0, 0},
        {"B", "blau", 0, 0, 0.85f, 1.0f, StyleStar, 0, 0},
        {"Ge", "gelb", 0.85f, 0.85f, 0, 1.0f, StyleStar, 0, 0},
        {"W", "wei\xDF", 0.85f, 0.85f, 0.85f, 1.0f, StyleStar, 0, 0},
        {"Or", "orange", 0.85f, 0.6f, 0, 1.0f, StyleStar, 0, 0},
        {"BH", "blackhole", 0.05f, 0.05f, 0.05f, 1.0f, StyleBlackHole, FlagSpecial, 0},
        {"E0", "kugelf\xF6rmig", grey, grey, grey, 1.0f, StyleStar, 0, 0},
        {"E*", "elliptisch", grey, grey, grey, 1.0f, StyleElliptic, 0, 0},
        {"S", "spirale", grey, grey, grey, 1.0f, StyleSpiral, 0, 0},
        {"SB", "balkenspirale", grey, grey, grey, 1.0f, StyleSpiral, 0, 0},
        {"Ir", "irregul\xE4r", grey, grey, grey, 1.0f, StyleIrregular, 0, 0},
        {"RK", "raumknoten", grey, grey, grey, 1.0f, StyleRaumknoten, FlagSpecial, 0},
        {"So", "sombrero", grey, grey, grey, 1.0f, StyleSombrero, 0, 0},
    };
    for (const Marker& m : markers) {
        for (const char* form : {m.shortForm, m.longForm}) {
            // Start from the flags a star system has, so that clearing shows.
            std::string attributes = std::string("halo=\"true\" upline=\"true\" marker=\"") + form + "\"";
            Loaded l = load(attributes);
            EXPECT_TRUE(l.object->valid) << form;
            expectVec(l.object->colour, m.r, m.g, m.b, form);
            EXPECT_FLOAT_EQ(l.object->sizeFactor, m.size) << form;
            EXPECT_EQ(l.object->marker, m.style) << form;
            // Comparing the masked value with the whole mask demands all listed bits; a plain test
            // for non-zero would pass with only one of them.
            EXPECT_EQ(l.object->node.flags & m.flagsSet, m.flagsSet) << form;
            EXPECT_EQ(l.object->node.flags & m.flagsCleared, 0u) << form;
            // The attributes switch the halo on before the marker is read, so it must survive
            // unless the row clears it. For "." the expected value is 0, for "BH" it is FlagHalo,
            // next to the FlagSpecial that marker adds.
            uint32_t expectedHalo = (m.flagsCleared & FlagHalo) != 0 ? 0u : uint32_t{FlagHalo};
            EXPECT_EQ(l.object->node.flags & FlagHalo, expectedHalo) << form;
        }
    }

    // Keywords are exact: capitals matter.
    Loaded wrong = load("marker=\"Rot\"");
    EXPECT_FALSE(wrong.object->valid);
    EXPECT_EQ(wrong.messages, invalid("marker"));

    // Document order: colour after marker wins, marker after colour resets it.
    expectVec(load("marker=\"rot\" color=\"blue\"").object->colour, 0, 0, 1, "colour wins");
    // Swapping the two attributes leaves the marker's 0.85 red and nothing of the blue, so a
    // marker replaces the colour instead of mixing with it.
    expectVec(load("color=\"blue\" marker=\"rot\"").object->colour, 0.85f, 0, 0, "marker resets");
    // Two size markers multiply.
    EXPECT_FLOAT_EQ(load("marker=\"X\" marker=\"*\"").object->sizeFactor, static_cast<float>(1.2f * 0.8));
    // halo false after a black hole ends the colour cycling.
    Loaded calm = load("marker=\"BH\" halo=\"false\"");
    // The marker sets FlagSpecial and the later halo="false" must take it away again, together
    // with the halo itself.
    EXPECT_FALSE(calm.object->hasFlag(FlagSpecial));
    EXPECT_FALSE(calm.object->hasFlag(FlagHalo));
}

TEST(StellarObject, TypeSetsTheMarker)
{
    // The rows fix how a type is matched: letter case does not matter, E0 stays a star while E3
    // and a bare E are elliptic, and "Irr" is not taken for "Ir". A type that matches no shape,
    // such as G2, gives the star style.
    struct Case {
        const char* type;
        int style;
    };
    const Case cases[] = {
        {"SB", StyleSpiral},   {"sab", StyleSpiral},  {"Sc", StyleSpiral},     {"s", StyleSpiral},
        {"E0", StyleStar},     {"e0", StyleStar},     {"E3", StyleElliptic},   {"E", StyleElliptic},
        {"Ir", StyleIrregular}, {"IR", StyleIrregular}, {"Irr", StyleStar},    {"G2", StyleStar},
    };
    for (const Case& c : cases) {
        // The colour comes first so that a reset by the type can be seen. The blanks around the
        // type must not disturb the matching, and the stored type has to come back without them.
        Loaded l = load(std::string("color=\"red\" type=\" ") + c.type + " \"");
        EXPECT_EQ(l.object->marker, c.style) << c.type;
        EXPECT_EQ(str(l.object->type), c.type) << c.type;
        // The marker a type gives resets the colour.
        expectVec(l.object->colour, 0.8f, 0.8f, 0.8f, c.type);
    }
}

TEST(StellarObject, ValuesAndTheirChecks)
{
    // Each row compares the complete message text, so an extra message fails as surely as a
    // lacking one.
    struct Case {
        const char* attributes;
        bool valid;
        std::string messages;
    };
    // The boundaries shown: a colour with eight hex digits is refused, a size factor must be above
    // 0 and fit a float (1e39 exceeds its maximum of about 3.4e38), and a priority may not be
    // negative. Switches accept true, yes, on and their opposites only in exact lower case without
    // blanks. An unknown or repeated attribute also makes the object invalid.
    const Case cases[] = {
        {"color=\"#80ff0000\"", false, invalid("color")},
        {"color=\"red\"", true, ""},
        {"color=\"\"", false, invalid("color")},
        {"priority=\"7\"", true, ""},
        {"priority=\"-1\"", false, invalid("priority")},
        {"sizefactor=\"0\"", false, invalid("sizefactor")},
        {"sizefactor=\"1e39\"", false, invalid("sizefactor")},
        {"halo=\"On\"", false, invalid("halo")},
        {"fake=\"yes\" rotate=\"off\" upline=\"no\"", true, ""},
        {"fake=\" true\"", false, invalid("fake")},
        {"image=\"  \"", false, invalid("image")},
        {"unknown=\"1\"", false, "<p> (Zeile 1): unbekanntes Attribut unknown\n"},
        {"priority=\"1\" priority=\"2\"", false, "<p> (Zeile 1): doppeltes Attribut priority\n"},
    };
    for (const Case& c : cases) {
        Loaded l = load(c.attributes);
        EXPECT_EQ(l.object->valid, c.valid) << c.attributes;
        EXPECT_EQ(l.messages, c.messages) << c.attributes;
    }

    // The blanks around values are deliberate, as the attributes treat them differently. The
    // literal is split inside the affiliation because a hex escape takes in every hex digit that
    // follows, and the "d" and "e" of "deration" would count as such.
    Loaded l = load("name=\"Wega\" color=\"red\" priority=\"7\" sizefactor=\"2.5\" area=\"  Lyra  \" "
                    "fake=\"yes\" rotate=\"on\" upline=\"true\" image=\" bild \" label=\" L \" "
                    "goto=\"Sol\" affiliation=\" F\xF6" "deration \" position_x=\" nah \"");
    // ASSERT ends the test here, since the field checks below mean nothing if loading failed; the
    // messages then tell why.
    ASSERT_TRUE(l.object->valid) << l.messages;
    expectVec(l.object->colour, 1, 0, 0, "red");
    EXPECT_EQ(l.object->priority, 7u);
    EXPECT_FLOAT_EQ(l.object->sizeFactor, 2.5f);
    EXPECT_EQ(str(l.object->area), "Lyra");
    EXPECT_EQ(str(l.object->image), "bild");
    // label and position_x keep their outer blanks, whereas area, image and affiliation are
    // trimmed.
    EXPECT_EQ(str(l.object->label), " L ");
    EXPECT_EQ(str(l.object->gotoName), "Sol");
    EXPECT_EQ(str(l.object->affiliation), "F\xF6" "deration");
    EXPECT_EQ(str(l.object->positionX), " nah ");
    EXPECT_TRUE(l.object->hasFlag(FlagFake));
    EXPECT_TRUE(l.object->hasFlag(FlagRotate));
    EXPECT_TRUE(l.object->hasFlag(FlagUpline));
}

TEST(StellarObject, NameListsFromAttributesAndChildren)
{
    // Attributes and children feed the same lists, with attributes first. The repeats show that
    // the lists do not all treat a second attribute alike.
    Loaded l = load("races=\"Menschen, Vulkanier\" races=\"\" races=\"Klingonen\" keywords=\"a,b\" "
                    "issues=\"x\" issues=\"y, z\" constellation=\"Lyra\" constellation=\"Leier, lyra\"",
                    "<race>Borg</race><races>Q, borg</races><keyword>c</keyword><keywords>d, e</keywords>"
                    "<issue>w</issue><issues>v</issues><area>  Rand  </area>");
    // Repeated list attributes are duplicates, but their values still count.
    EXPECT_FALSE(l.object->valid);
    // races occurs three times but is reported once. The messages do not include the children,
    // which may repeat a list freely.
    EXPECT_EQ(l.messages, "<p> (Zeile 1): doppeltes Attribut races\n"
                          "<p> (Zeile 1): doppeltes Attribut issues\n"
                          "<p> (Zeile 1): doppeltes Attribut constellation\n");
    Text joined;
    l.object->races.joinNames(joined, 0, -1, ",");
    // The last races attribute replaces the earlier ones, so Menschen and Vulkanier are gone.
    // Child tags append to it, and "borg" is dropped because names are compared without regard to
    // case; the first spelling stays.
    EXPECT_EQ(str(joined), "Klingonen,Borg,Q");
    joined.clear();
    l.object->keywords.joinNames(joined, 0, -1, ",");
    EXPECT_EQ(str(joined), "a,b,c,d,e");
    joined.clear();
    l.object->issues.joinNames(joined, 0, -1, ",");
    // "y, z" replaces "x" in the same way, then the two children add w and v.
    EXPECT_EQ(str(joined), "y,z,w,v");
    joined.clear();
    l.object->constellations.joinNames(joined, 0, -1, ",");
    // Unlike races and issues, a second constellation attribute adds to the first. Replacing would
    // have given Leier and lyra; here Lyra stays in front and the later "lyra" is a duplicate.
    EXPECT_EQ(str(joined), "Lyra,Leier");
    EXPECT_EQ(str(l.object->area), "Rand "); // collapsed, not trimmed

    struct Bad {
        const char* child;
        const char* tag;
    };
    // A list child must yield at least one name and contain text only: a lone comma, an empty tag
    // and a nested tag all fail, even when text precedes the nested tag. An area child may not be
    // empty either.
    const Bad bad[] = {
        {"<races> , </races>", "races"}, {"<race></race>", "race"},
        {"<keywords><b/></keywords>", "keywords"}, {"<issue>a<b/></issue>", "issue"},
        {"<area/>", "area"},
    };
    for (const Bad& b : bad) {
        Loaded f = load("name=\"A\"", b.child);
        EXPECT_FALSE(f.object->valid) << b.child;
        // The message carries the name and tag of the parent and mentions the child only at its
        // end, so tag is the one part that differs between rows.
        EXPECT_EQ(f.messages, std::string("<p> (A, Zeile 1): Syntax-Fehler im Kind-Tag ") + b.tag + "\n");
    }
}

TEST(StellarObject, ToSceneAndPackedColour)
{
    Loaded l = load("position=\"10,20,30\" color=\"#ff8000\" fake=\"true\" upline=\"true\"");
    // The centre is given in stored axis order: "10,20,30" was loaded as (10, 30, 20), so the
    // difference is zero and the scale has no effect on it.
    l.object->toScene(Vec3{10, 30, 20}, 0.5f);
    expectVec(l.object->position, 0, 0, 0, "at the centre");
    EXPECT_EQ(l.object->packedColour, 0x00FF8000u);
    // This object is fake and lies on the centre, and it loses FlagUpline; the one below is
    // neither and keeps it.
    EXPECT_FALSE(l.object->hasFlag(FlagUpline));

    Loaded m = load("position=\"1,0,0\" upline=\"true\"");
    m.object->colour = Vec3{1.0f, 0.5f, 0.0f};
    m.object->toScene(Vec3{0, 0, 0}, 2.0f);
    expectVec(m.object->position, 2, 0, 0, "scaled");
    // Components are cut off, not rounded, when packed: 0.5 * 255 = 127.5 becomes 127, which is
    // 0x7F. Red sits in the highest of the three bytes and the top byte stays 0.
    EXPECT_EQ(m.object->packedColour, 0x00FF7F00u);
    EXPECT_TRUE(m.object->hasFlag(FlagUpline));
}

TEST(StellarObject, SkyPosition)
{
    // writtenBefore says whether text already precedes this part. If so, and only if there is
    // something to write, the output starts with the byte 0x85 as a separator.
    struct Case {
        const char* attributes;
        bool writtenBefore;
        const char* expected;
    };
    // Only the first constellation is named, so Lyra does not appear in the second row. position_x
    // follows after a comma, or directly after "von der Erde aus" when there is no constellation.
    const Case cases[] = {
        {"name=\"A\"", true, ""},
        {"constellation=\"Leier, Lyra\"", false, "von der Erde aus im Sternbild Leier"},
        {"constellation=\"Leier\" position_x=\"hoch im Norden\"", true,
         "\x85von der Erde aus im Sternbild Leier, hoch im Norden"},
        {"position_x=\"hoch im Norden\"", false, "von der Erde aus hoch im Norden"},
    };
    for (const Case& c : cases) {
        Loaded l = load(c.attributes);
        Text out;
        bool written = c.writtenBefore;
        l.object->writeSkyPosition(out, written);
        EXPECT_EQ(str(out), c.expected) << c.attributes;
        // The flag is raised by any output and never lowered: the first row writes nothing and
        // must leave it true.
        EXPECT_EQ(written, c.writtenBefore || *c.expected != '\0') << c.attributes;
    }
}

TEST(StellarObject, GalacticSector)
{
    Settings settings;
    settings.setBool(BoolSetting::infoQuadrant, true);
    // The context holds the address of settings, so switching the option off further down takes
    // effect without building a new context.
    InfoContext context{nullptr, &settings};
    struct Case {
        Vec3 position; // scene units: x, vertical, depth
        const char* before;
        const char* expected;
    };
    // Nothing is written at the exact centre, very close to it or far outside (1.3). Height does
    // not count towards nearness, as 0.5 above the centre is still "nahe". In the sectors it
    // selects the preposition: 0.04 is still "in", 0.05 gives "über" and -0.05 "unter". The
    // leading blank before "in" is part of the expected text.
    const Case cases[] = {
        {{0, 0, 0}, "", ""},
        {{0.03f, 0, 0}, "", "nahe dem Zentrum der Galaxis"},
        {{0.03f, 0.5f, 0}, "Gebiet", "Gebiet\nnahe dem Zentrum der Galaxis"},
        {{0.005f, 0, 0.005f}, "", ""},
        {{1.3f, 0, 0}, "", ""},
        // +x is the west, -x the east, -z the north.
        {{0.5f, 0, 0}, "", " in der Westside der Galaxis"},
        {{-0.5f, 0.05f, 0}, "", "\xFC" "ber der Eastside der Galaxis"},
        {{0, -0.05f, -0.5f}, "", "unter der Northside der Galaxis"},
        {{0, 0.04f, 0.5f}, "", " in der Southside der Galaxis"},
        {{0.5f, 0, -0.5f}, "", " in der Northwestside der Galaxis"},
        {{-0.5f, 0, -0.5f}, "", " in der Northeastside der Galaxis"},
        {{-0.5f, 0, 0.5f}, "", " in der Southeastside der Galaxis"},
        {{0.5f, 0, 0.5f}, "", " in der Southwestside der Galaxis"},
    };
    for (const Case& c : cases) {
        TestPoint p;
        p.position = c.position;
        // Text already present must be kept; the "Gebiet" row expects a line break between it and
        // the new text.
        Text out = c.before;
        p.writeGalacticSector(context, out);
        EXPECT_EQ(str(out), c.expected)
            << c.position.x << "," << c.position.y << "," << c.position.z;
    }
    // Without the setting nothing is written.
    settings.setBool(BoolSetting::infoQuadrant, false);
    TestPoint p;
    // With the option on, this position gives the Westside text above, so an empty result can only
    // come from the setting.
    p.position = {0.5f, 0, 0};
    Text out;
    p.writeGalacticSector(context, out);
    EXPECT_TRUE(out.isEmpty());
}

TEST(StellarObject, Relations)
{
    Settings settings;
    InfoContext context{nullptr, &settings};
    struct Case {
        const char* attributes;
        const char* classLine;
        bool writtenBefore;
        const char* expected;
    };
    // One race takes the singular label and several the plural. The bytes 0x81 and 0x80 enclose
    // each label, and 0x85 separates the parts. The issue list is written with its blanks tidied,
    // "Heft 1 ,  Heft 2" becoming "Heft 1, Heft 2".
    const Case cases[] = {
        {"name=\"A\"", "", true, ""},
        {"races=\"Menschen\"", "", false, "\x81Volk:\x80 Menschen"},
        {"races=\"Menschen, Vulkanier\"", "", true, "\x85\x81V\xF6lker:\x80 Menschen, Vulkanier"},
        {"issues=\"Heft 1 ,  Heft 2\"", "", false, "\x81siehe \x80Heft 1, Heft 2"},
        {"races=\"Q\" issues=\"Heft\"", "bekannt", false, "bekannt\x85\x81Volk:\x80 Q\x85\x81siehe \x80Heft"},
    };
    for (const Case& c : cases) {
        Loaded l = load(c.attributes);
        // The class line is set directly, not loaded. When present it comes first, and it makes
        // the races after it start with a separator although writtenBefore is false.
        l.object->classLine = c.classLine;
        Text out;
        bool written = c.writtenBefore;
        l.object->writeRelations(context, out, written);
        EXPECT_EQ(str(out), c.expected) << c.attributes;
    }
    // The length estimate: 16 per race and issue (no map, so no volumes).
    EXPECT_EQ(load("races=\"a,b\" issues=\"c\"").object->infoLength(context), 48);
}

TEST(StellarObject, ImagePath)
{
    FixtureInstallDir install;
    const std::string pix = testInstallDir() + "/Pix/";
    struct Case {
        const char* attributes;
        std::string expected;
    };
    // A name without an extension gets ".jpg". In the third row neither "fehlt" nor "Unbekannt"
    // leads to a picture, so the second name is used, and the path carries the file's own
    // spelling, "Wega". If nothing is found the path is empty.
    const Case cases[] = {
        {"image=\"sonne.png\"", pix + "sonne.png"},
        {"image=\"bild\"", pix + "bild.jpg"},
        // The names are tried when the picture is missing, ignoring case.
        {"name=\"Unbekannt, wega\" image=\"fehlt\"", pix + "Wega.jpg"},
        {"name=\"Niemand\"", ""},
    };
    for (const Case& c : cases) {
        Loaded l = load(c.attributes);
        EXPECT_EQ(str(l.object->imagePath()), c.expected) << c.attributes;
        // Asking a second time must give the same answer, also after a fallback to the names or an
        // empty result.
        EXPECT_EQ(str(l.object->imagePath()), c.expected) << c.attributes;
    }
}

TEST(StellarObject, SearchEntries)
{
    Loaded l = load("name=\"Wega\" races=\"Menschen, mutanten\" keywords=\"Metall\" "
                    "constellation=\"Leier, Maus\"");
    SearchIndex index;
    // The filter is set before collecting and ignores case: "Menschen" and "mutanten" both pass,
    // while the object's name Wega and the constellation Leier are left out.
    index.setFilter('m');
    l.object->collectSearchEntries(index);
    // The entries below are read by position, so a wrong count has to end the test first. The
    // order is races, keywords, constellations.
    ASSERT_EQ(index.count(), 4);
    EXPECT_STREQ(index.entry(0).name, "Menschen");
    EXPECT_STREQ(index.entry(0).caption, "Volk");
    EXPECT_STREQ(index.entry(1).name, "mutanten");
    EXPECT_STREQ(index.entry(2).name, "Metall");
    EXPECT_STREQ(index.entry(2).caption, "Schl\xFCsselwort");
    EXPECT_STREQ(index.entry(3).name, "Maus");
    EXPECT_STREQ(index.entry(3).caption, "Sonne");
    // The index must refer to the very object that was collected, not to a copy.
    EXPECT_EQ(index.objectAt(3), l.object.get());
}
