/*
 * Checks how a map element becomes a MapDocument: attribute validation, defaults, conversion from
 * light years to scene units, name lookups, child elements, libraries and the text and search
 * output. Test documents are built as strings, mostly with mapWith and system, then passed to
 * loadMap, which returns the document together with the messages its constructor wrote. Assertions
 * then look at the valid flag, the exact German message text and the public fields. With a radius
 * of 10 and a scale of 1, which many tests use, one light year is 0.1 scene units, and the
 * expected positions follow from that.
 */
#include "MapdocFixtures.h"

#include "config/Settings.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/SearchIndex.h"
#include "mapdoc/StarSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tests take raw pointers and references out of the map, so the LoadedMap has to stay in scope as
// long as these are used.
struct LoadedMap {
    std::unique_ptr<MapDocument> map;
    std::string messages;
};

// Parses the text and builds the document in one step. An invalid map is still returned as an
// object, with its valid flag false, so that failing documents can be inspected in the same way as
// good ones.
LoadedMap loadMap(const std::string& document, const Settings& settings = Settings())
{
    auto root = parseElement(document.c_str());
    Text messages;
    LoadedMap result{std::make_unique<MapDocument>(*root, messages, settings), {}};
    // The constructor is what fills the messages, so the text is taken only after the document has
    // been built.
    result.messages = str(messages);
    return result;
}

// A map root with the required attributes and the given extra attributes and children.
std::string mapWith(const std::string& attributes, const std::string& children = "")
{
    // The required attributes come first and the extra ones after them. Repeating one of the
    // three, such as center, therefore gives a duplicate attribute instead of replacing the value.
    return "<sxmap name=\"M\" center=\"0,0,0\" radius=\"10\" " + attributes + ">" + children + "</sxmap>";
}

// Position is a coordinate triple in light years, or "*" for an object without a place. The
// element closes itself, so a system containing suns or planets has to be written out by the test.
std::string system(const char* name, const char* position, const std::string& extra = "")
{
    return std::string("<system name=\"") + name + "\" position=\"" + position + "\" " + extra + "/>";
}

// The line number is fixed at 1 because the test documents open with the sxmap tag on their first
// line.
const std::string prefix = "<sxmap> (Zeile 1): ";

// Returns a complete line with its newline, so that several expected messages can be joined with +
// in the order they are reported. The text is Latin-1, where \xFC is the letter ü. A hexadecimal
// digit directly after such an escape would be read as part of it.
std::string invalid(const char* attribute)
{
    return prefix + "ung\xFCltiger Wert f\xFCr Attribut " + attribute + "\n";
}

// The tolerance allows for float rounding in the conversion to scene units. The optional text
// names the failing element when the check runs in a loop.
void expectVec(const Vec3& v, float x, float y, float z, const std::string& what = "")
{
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
}

} // namespace

TEST(MapDocument, MinimalMapGetsItsDefaults)
{
    LoadedMap m = loadMap("<sxmap name=\"M\" center=\"0,0,0\" radius=\"50\"/>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    EXPECT_EQ(m.messages, "");
    const MapDocument& map = *m.map;
    // The scene scale is scale divided by radius, here 1 / 50.
    EXPECT_FLOAT_EQ(map.sceneScale(), 0.02f);
    // 10, 0.25 and 350 light years in scene units.
    EXPECT_NEAR(map.rasterWidth, 0.2f, 1e-6);
    // The defaults follow the radius: a grid width of a fifth, a minimum distance of 1/200 and a
    // maximum distance of seven times the radius. For the minimum that is 50 / 200 = 0.25 light
    // years, times 0.02 = 0.005.
    EXPECT_NEAR(map.minDistance, 0.005f, 1e-7);
    EXPECT_NEAR(map.maxDistance, 7.0f, 1e-5);
    // The camera starts 100 light years (2 scene units) from the centre, azimuth 0.7,
    // elevation 0.3.
    expectVec(map.view, 2 * std::cos(0.3f) * std::cos(0.7f), 2 * std::sin(0.3f), 2 * std::cos(0.3f) * std::sin(0.7f));
    expectVec(map.focus, 0, 0, 0);
    EXPECT_EQ(map.homeObject, nullptr);
    // -1 stands for a missing clusters attribute and differs from an explicit 0, although the
    // table is empty in both cases.
    EXPECT_EQ(map.clusters, -1);
    EXPECT_TRUE(map.clusterTable.empty());
    EXPECT_EQ(map.labelColor, 0xFFE0E0E0u);
    EXPECT_EQ(map.bgColor, 0u);
    EXPECT_FLOAT_EQ(map.skyboxBrightness, 0.25f);
    EXPECT_FLOAT_EQ(map.cloudSize, 0.025f);
    expectVec(map.starSize, 1, 1, 1);
    expectVec(map.sceneryColor, 1, 1, 1);

    // Compass marks: fake pseudo-systems with their letter, on the map sphere's rim.
    ASSERT_EQ(map.compassMarks.size(), 4u);
    const char* letters[4] = {"N", "E", "W", "S"};
    // Scene axes: north is -z, east is -x, and y points up. The order has to match both the
    // letters above and the order in compassMarks. The distance 1.07 puts the marks slightly
    // outside the sphere, whose radius is 1 at this scale.
    const Vec3 places[4] = {{0, 0, -1.07f}, {-1.07f, 0, 0}, {1.07f, 0, 0}, {0, 0, 1.07f}};
    for (int i = 0; i < 4; ++i) {
        const StarSystem& mark = *map.compassMarks[static_cast<size_t>(i)];
        EXPECT_EQ(str(mark.displayTexts[0]), letters[i]);
        EXPECT_TRUE(mark.isFake());
        EXPECT_EQ(mark.marker, StyleCompass);
        // The letter is only a display text, so the mark counts as having no name.
        EXPECT_FALSE(mark.hasName());
        expectVec(mark.position, places[i].x, places[i].y, places[i].z, letters[i]);
    }
}

// Without a home attribute the first placed object becomes home. With one, the name must be found
// among the placed objects, otherwise the map is invalid.
TEST(MapDocument, HomeIsTheFirstPlacedObjectUnlessFake)
{
    LoadedMap m = loadMap(mapWith("", system("Sol", "0,0,0") + system("Wega", "1,0,0")));
    ASSERT_TRUE(m.map->valid) << m.messages;
    EXPECT_EQ(m.map->homeObject, m.map->stellarObjects[0].get());

    LoadedMap fake = loadMap(mapWith("", system("Sol", "0,0,0", "marker=\"dummy\"") + system("Wega", "1,0,0")));
    ASSERT_TRUE(fake.map->valid) << fake.messages;
    // A fake first object leaves the map without a home; the search does not move on to Wega.
    EXPECT_EQ(fake.map->homeObject, nullptr);

    // A home name may name a sun; the first matching placed object counts.
    LoadedMap named = loadMap(mapWith("home=\"sonne\"",
                                      system("Sol", "0,0,0") +
                                          "<system name=\"Sys\" position=\"2,0,0\"><sun name=\"Sonne\"/></system>" +
                                          system("Sonne", "3,0,0")));
    ASSERT_TRUE(named.map->valid) << named.messages;
    // The lower case "sonne" matches the sun "Sonne" inside the second system. That system comes
    // before the one actually called Sonne, so document order decides, not the kind of match.
    EXPECT_EQ(named.map->homeObject, named.map->stellarObjects[1].get());

    LoadedMap missing = loadMap(mapWith("home=\"Nix\"", system("Sol", "0,0,0")));
    EXPECT_FALSE(missing.map->valid);
    EXPECT_EQ(missing.messages, prefix + "home-Objekt Nix nicht gefunden\n");
}

TEST(MapDocument, AttributeChecks)
{
    // An empty messages string also means that the document is expected to be valid.
    struct Case {
        std::string document;
        std::string messages;
    };
    // Wrong values are reported in the order of the attributes in the document, missing ones in
    // the order name, center, radius. When minDistance and maxDistance contradict each other, the
    // one read second is blamed: 10 then 5 faults maxDistance, the reverse order faults
    // minDistance. Names and keywords are case-sensitive, so "On", "Universe" and "Name" are
    // rejected while "yes" passes. Several cases sit just past a limit, such as clusters 129, and
    // the last one uses accepted limits such as 128.
    const Case cases[] = {
        {"<sxmap/>", prefix + "fehlendes notwendiges Attribut name\n" + prefix +
                         "fehlendes notwendiges Attribut center\n" + prefix +
                         "fehlendes notwendiges Attribut radius\n"},
        {"<sxmap name=\"M\" center=\"\" radius=\"0\"/>", invalid("center") + invalid("radius")},
        {mapWith("center=\"1,2,3\""), prefix + "doppeltes Attribut center\n"},
        {mapWith("minDistance=\"10\" maxDistance=\"5\""), invalid("maxDistance")},
        {mapWith("maxDistance=\"5\" minDistance=\"10\""), invalid("minDistance")},
        {mapWith("minDistance=\"-1\" maxDistance=\"-1\""), invalid("minDistance") + invalid("maxDistance")},
        {mapWith("type=\"galaxy.ring\""), invalid("type")},
        {mapWith("type=\"Universe\""), invalid("type")},
        {mapWith("rasterWidth=\"-1\" view=\"1,2\""), invalid("rasterWidth") + invalid("view")},
        {mapWith("focus=\"  \""), invalid("focus")},
        {mapWith("starSize=\"0,1,1\""), invalid("starSize")},
        {mapWith("starSize=\"-2\""), invalid("starSize")},
        {mapWith("starSize=\"x\""), invalid("starSize")},
        {mapWith("priority=\"-1\" subdivisions=\"6\""), invalid("priority") + invalid("subdivisions")},
        {mapWith("showRaster=\"On\" showNEWS=\"yes\""), invalid("showRaster")},
        {mapWith("phases=\"-1\" labelling=\"4\" clusters=\"129\""),
         invalid("phases") + invalid("labelling") + invalid("clusters")},
        {mapWith("colors=\"\""), invalid("colors")},
        {mapWith("colors=\"red xyz\""), invalid("colors")},
        {mapWith("bgColor=\"#123456789\" labelColor=\"nix\" sceneryColor=\"#12G456\""),
         invalid("bgColor") + invalid("labelColor") + invalid("sceneryColor")},
        {mapWith("skyboxName=\"\" skyboxBrightness=\"1.5\""), invalid("skyboxName") + invalid("skyboxBrightness")},
        {mapWith("skyboxBrightness=\"0\" scale=\"0\""), invalid("skyboxBrightness") + invalid("scale")},
        {mapWith("labelFactor=\"0.05\" sceneryLevel=\"257\""), invalid("labelFactor") + invalid("sceneryLevel")},
        {mapWith("labelFactor=\"101\" sceneryLevel=\"-1\""), invalid("labelFactor") + invalid("sceneryLevel")},
        {mapWith("cloudSize=\"0\" cloudGiants=\"1.5\""), invalid("cloudSize") + invalid("cloudGiants")},
        {mapWith("Name=\"x\""), prefix + "unbekanntes Attribut Name\n"},
        // Everything in range.
        {mapWith("labelFactor=\"0.1\" sceneryLevel=\"256\" cloudGiants=\"1\" skyboxBrightness=\"1\" "
                 "clusters=\"128\" labelling=\"3\" subdivisions=\"0\" priority=\"0\" phases=\"0\""),
         ""},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap(c.document);
        EXPECT_EQ(m.map->valid, c.messages.empty()) << c.document;
        EXPECT_EQ(m.messages, c.messages) << c.document;
    }
}

TEST(MapDocument, AttributeValues)
{
    // Kept as a variable, not the default argument, so that it can be compared after loading. The
    // document has to apply its overrides to settings of its own.
    Settings user;
    LoadedMap m = loadMap(mapWith("type=\"galaxy.elliptic\" author=\"A\" copyright=\"C\" version=\"V\" date=\"D\" "
                                  "starSize=\"2\" showRaster=\"false\" showSkybox=\"on\" infoQuadrant=\"yes\" "
                                  "priority=\"7\" subdivisions=\"2\" bgColor=\"#80000010\" labelColor=\"#123456\" "
                                  "sceneryColor=\"red\" labelling=\"2\" clusters=\"0\" scale=\"2\" "
                                  "labelFactor=\"3\" sceneryLevel=\"16\" cloudSize=\"0.5\" cloudGiants=\"0.25\" "
                                  "skyboxName=\"sky\" skyboxBrightness=\"0.5\" phases=\"3\""),
                          user);
    ASSERT_TRUE(m.map->valid) << m.messages;
    const MapDocument& map = *m.map;
    EXPECT_EQ(map.kind, MapDocument::KindGalaxy);
    EXPECT_EQ(map.galaxySubtype, MapDocument::SubtypeElliptic);
    // A single number sets only the first component; the other two keep their default of 1.
    expectVec(map.starSize, 2, 1, 1);
    EXPECT_FALSE(map.mapSettings.getBool(BoolSetting::showRaster));
    EXPECT_TRUE(map.mapSettings.getBool(BoolSetting::showSkybox));
    EXPECT_TRUE(map.mapSettings.getBool(BoolSetting::infoQuadrant));
    EXPECT_EQ(map.mapSettings.getInt(IntSetting::stdPriority), 7);
    EXPECT_EQ(map.mapSettings.getInt(IntSetting::subdivisions), 2);
    // The user's settings stay as they were.
    EXPECT_TRUE(user.getBool(BoolSetting::showRaster));
    EXPECT_EQ(user.getInt(IntSetting::stdPriority), 3);
    // Eight digits include the alpha value, which is kept as given. Six digits get an opaque
    // alpha, so #123456 becomes 0xFF123456 below.
    EXPECT_EQ(map.bgColor, 0x80000010u);
    EXPECT_EQ(map.labelColor, 0xFF123456u);
    expectVec(map.sceneryColor, 1, 0, 0);
    EXPECT_EQ(map.labelling, 2);
    EXPECT_EQ(map.clusters, 0);
    // Zero clusters is a valid value and needs no table.
    EXPECT_TRUE(map.clusterTable.empty());
    EXPECT_FLOAT_EQ(map.scale, 2.0f);
    // Scale divided by radius: 2 / 10. The lengths below use this factor: the default grid of 2
    // light years becomes 0.4 and the default maximum of 70 becomes 14.
    EXPECT_FLOAT_EQ(map.sceneScale(), 0.2f);
    EXPECT_FLOAT_EQ(map.labelFactor, 3.0f);
    EXPECT_EQ(map.sceneryLevel, 16);
    EXPECT_FLOAT_EQ(map.cloudSize, 0.5f);
    EXPECT_FLOAT_EQ(map.cloudGiants, 0.25f);
    EXPECT_EQ(str(map.skyboxName), "sky");
    EXPECT_FLOAT_EQ(map.skyboxBrightness, 0.5f);
    EXPECT_EQ(map.phases, 3);
    // Scene lengths carry the scale: the map sphere has radius `scale`.
    EXPECT_NEAR(map.rasterWidth, 0.4f, 1e-6);
    EXPECT_NEAR(map.maxDistance, 14.0f, 1e-5);
    // The camera at 2 x radius, in scene units 2 x scale.
    EXPECT_NEAR(length(map.view), 4.0f, 1e-5);
}

TEST(MapDocument, DisplayAttributesOverrideTheMapsSettingsOnly)
{
    const char* keys[] = {"showRaster", "showNEWS", "showCoordSys", "showLines", "showUplines",
                          "showLabels", "showHalos", "showTransparentScenery", "showVolumes",
                          "showFilledVolumes", "showLegendVolumes", "showLegendAffiliations",
                          "infoInfluence", "infoQuadrant", "showSkybox"};
    Settings user;
    for (const char* key : keys) {
        // The attribute has the same name as the setting's key. The index is checked before use
        // because a negative one could not address a setting.
        int index = Settings::indexOfBool(key);
        ASSERT_GE(index, 0) << key;
        // Both values are tried, so one of them differs from the user's value whichever way that
        // is set. A single value could pass without the attribute having any effect.
        for (bool value : {false, true}) {
            LoadedMap m = loadMap(mapWith(std::string(key) + "=\"" + (value ? "on" : "off") + "\""), user);
            ASSERT_TRUE(m.map->valid) << key << m.messages;
            EXPECT_EQ(m.map->mapSettings.getBool(index), value) << key;
            // Every other setting is the user's.
            for (int other = 0; other < BoolSettingCount; ++other) {
                if (other != index) {
                    EXPECT_EQ(m.map->mapSettings.getBool(other), user.getBool(other)) << key << " " << other;
                }
            }
        }
    }
}

// Covers maps where at most one of the two distances is given, or both in the right order. Two
// explicit values that contradict each other are an error and are tested in AttributeChecks.
TEST(MapDocument, DistanceDefaults)
{
    struct Case {
        const char* attributes;
        float minLy, maxLy;
    };
    // For radius 10 the defaults are 0.05 and 70 light years. A minimum of 80 lies above the
    // default maximum, so the maximum becomes 2 * 80 = 160. An explicit maximum of 0.01 lies below
    // the default minimum and is raised to 2 * 0.05 = 0.1 without a message.
    const Case cases[] = {
        {"", 0.05f, 70.0f},
        // Below the default minimum: twice that minimum.
        {"maxDistance=\"0.01\"", 0.05f, 0.1f},
        {"minDistance=\"2\"", 2.0f, 70.0f},
        {"minDistance=\"80\"", 80.0f, 160.0f},
        {"minDistance=\"1\" maxDistance=\"3\"", 1.0f, 3.0f},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap(mapWith(c.attributes));
        ASSERT_TRUE(m.map->valid) << c.attributes << m.messages;
        // The factor 0.1 is the scene scale, 1 / 10.
        EXPECT_NEAR(m.map->minDistance, c.minLy * 0.1f, 1e-6) << c.attributes;
        EXPECT_NEAR(m.map->maxDistance, c.maxLy * 0.1f, 1e-5) << c.attributes;
    }
}

TEST(MapDocument, CentreFocusAndCamera)
{
    // The centre may name a system defined later in the document.
    LoadedMap m = loadMap("<sxmap name=\"M\" center=\"Wega\" radius=\"10\" focus=\"Sol\" view=\"5, 0, 1.5707964\">" +
                          system("Sol", "1,0,0") + system("Wega", "5,0,2") + "</sxmap>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const MapDocument& map = *m.map;
    // The file gives x, y, z with z as height, while the scene has y pointing up, so the last two
    // are swapped: "5,0,2" becomes (5, 2, 0). The centre itself stays in light years.
    expectVec(map.center, 5, 2, 0);
    // Positions are shifted by the centre and then scaled: Sol at (1, 0, 0) minus (5, 2, 0) is
    // (-4, -2, 0), times 0.1.
    expectVec(map.stellarObjects[0]->position, -0.4f, -0.2f, 0);
    expectVec(map.stellarObjects[1]->position, 0, 0, 0);
    expectVec(map.focus, -0.4f, -0.2f, 0);
    // Straight above the focus, 5 light years = 0.5 scene units.
    expectVec(map.view, -0.4f, 0.3f, 0);

    // A focus given as coordinates.
    LoadedMap coords = loadMap("<sxmap name=\"M\" center=\"10,0,0\" radius=\"10\" focus=\"12,4,0\"/>");
    ASSERT_TRUE(coords.map->valid);
    // A focus given as coordinates has no object name, and "*" takes its place.
    EXPECT_EQ(str(coords.map->focusName), "*");
    // The same shift, swap and scaling as for objects: (12 - 10, 0, 4) times 0.1.
    expectVec(coords.map->focus, 0.2f, 0, 0.4f);

    struct Case {
        std::string document;
        std::string messages;
    };
    // In the first case the home name is unknown as well, yet only the missing centre is reported,
    // so later names are not looked up once the centre has failed.
    const Case cases[] = {
        {"<sxmap name=\"M\" center=\"Nix\" radius=\"1\" home=\"auch nicht\"/>",
         prefix + "center-Objekt Nix nicht gefunden\n"},
        {"<sxmap name=\"M\" center=\"0,0,0\" radius=\"1\" focus=\"Nix\">" + system("Sol", "0,0,0") + "</sxmap>",
         prefix + "focus-Objekt Nix nicht gefunden\n"},
        // Unplaced objects are not searched.
        {"<sxmap name=\"M\" center=\"Geist\" radius=\"1\">" + system("Geist", "*") + "</sxmap>",
         prefix + "center-Objekt Geist nicht gefunden\n"},
    };
    for (const Case& c : cases) {
        LoadedMap f = loadMap(c.document);
        EXPECT_FALSE(f.map->valid) << c.document;
        EXPECT_EQ(f.messages, c.messages) << c.document;
    }
}

// Objects with position "*" are kept in a list of their own and are not found by name. Their goto
// attribute may name a placed object.
TEST(MapDocument, UnplacedObjectsAndGotoTargets)
{
    LoadedMap m = loadMap(mapWith("", system("Geist", "*", "goto=\"Wega\"") + system("Sol", "0,0,0") +
                                          system("Wega", "1,0,0") + system("Nebel", "*")));
    ASSERT_TRUE(m.map->valid) << m.messages;
    ASSERT_EQ(m.map->unplacedObjects.size(), 2u);
    ASSERT_EQ(m.map->stellarObjects.size(), 2u);
    // Wega comes after Geist in the document, so the target has to be resolved once the objects
    // have been read.
    EXPECT_EQ(m.map->unplacedObjects[0]->gotoTarget, m.map->stellarObjects[1].get());
    EXPECT_EQ(m.map->unplacedObjects[1]->gotoTarget, nullptr);
    EXPECT_EQ(m.map->findObject("Geist"), nullptr);

    LoadedMap bad = loadMap(mapWith("", system("Geist", "*", "goto=\"Nix\"")));
    EXPECT_FALSE(bad.map->valid);
    // Unlike the messages for center, focus and home, this one has no element prefix; it names the
    // object that holds the reference instead.
    EXPECT_EQ(bad.messages, "goto-Objekt 'Nix' von 'Geist' nicht gefunden\n");
}

TEST(MapDocument, Affiliations)
{
    LoadedMap m = loadMap(mapWith("colors=\"red #00ff00\"",
                                  system("S1", "0,0,0", "affiliation=\"A\"") + system("S2", "1,0,0", "affiliation=\"B\"") +
                                      system("S3", "2,0,0", "affiliation=\" a \"") +
                                      system("S4", "3,0,0", "affiliation=\"1. Flotte\"") + system("S5", "4,0,0")));
    ASSERT_TRUE(m.map->valid) << m.messages;
    const MapDocument& map = *m.map;
    // Five systems give three affiliations: " a " equals "A" once spaces and letter case are
    // ignored, and the first spelling is kept. S5 has none and gets the index -1.
    ASSERT_EQ(map.affiliationNames.size(), 3u);
    EXPECT_EQ(str(map.affiliationNames[0]), "A");
    EXPECT_EQ(str(map.affiliationNames[1]), "B");
    EXPECT_EQ(str(map.affiliationNames[2]), "1. Flotte");
    // "1. Flotte", which begins with a digit, is listed but not counted as named. Digits further
    // on do no harm: F0 to F199 below all count.
    EXPECT_EQ(map.namedAffiliationCount, 2);
    const int expected[5] = {0, 1, 0, 2, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(map.stellarObjects[static_cast<size_t>(i)]->affiliationIndex, expected[i]) << i;
    // Only two colours are given for three affiliations, so the list is filled up to one colour
    // for each.
    ASSERT_EQ(map.affiliationColors.size(), 3u);
    ASSERT_EQ(map.affiliationPackedColors.size(), 3u);
    // Packed affiliation colours have a zero alpha byte, unlike labelColor, which is opaque.
    EXPECT_EQ(map.affiliationPackedColors[0], 0x00FF0000u);
    EXPECT_EQ(map.affiliationPackedColors[1], 0x0000FF00u);

    // Random colours are never too dark; a repeated colors attribute replaces the earlier list.
    std::string many;
    // The colours are random, so a large number of affiliations is used to make a value outside
    // the limits likely to show up.
    for (int i = 0; i < 200; ++i)
        many += system(("S" + std::to_string(i)).c_str(), "0,0,0", "affiliation=\"F" + std::to_string(i) + "\"");
    LoadedMap r = loadMap(mapWith("", many));
    ASSERT_TRUE(r.map->valid);
    ASSERT_EQ(r.map->affiliationColors.size(), 200u);
    for (const Vec3& c : r.map->affiliationColors) {
        // The brightness limit applies to the squared length, so a dark colour such as (0.1, 0.1,
        // 0.1), with 0.03, must not occur.
        EXPECT_GE(c.x * c.x + c.y * c.y + c.z * c.z, 0.1f);
        EXPECT_TRUE(c.x >= 0 && c.x < 1 && c.y >= 0 && c.y < 1 && c.z >= 0 && c.z < 1);
    }
    EXPECT_EQ(r.map->namedAffiliationCount, 200);
}

// The colour list is read colour after colour: each one must end at whitespace or at the end of
// the text, so nothing may stick to a hexadecimal colour.
TEST(MapDocument, ColorsListTakesOnlyWholeColours)
{
    struct Case {
        const char* colors;
        std::vector<uint32_t> packed; // empty: the attribute is invalid
    };
    // Hexadecimal colours work without the # sign, so "fade" is the number 0xFADE, and "bad,"
    // fails only because of its comma. An alpha value is dropped: #80ff8000 gives 0x00FF8000. A
    // list containing only spaces is invalid.
    const Case cases[] = {
        {"red #00ff00 blue", {0x00FF0000u, 0x0000FF00u, 0x000000FFu}},
        {" \tNavy\n  fade  ", {0x00000080u, 0x0000FADEu}},
        {"#80ff8000", {0x00FF8000u}},
        {"#ff0000,#00ff00", {}},
        {"red #00ff00;", {}},
        {"bad,", {}},
        {"ff0000-00ff00", {}},
        {"red xyz", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        std::string systems;
        // One affiliation is created for each expected colour. With more of them the list would be
        // filled up with random colours and could not be compared as a whole.
        for (size_t i = 0; i < c.packed.size(); ++i)
            systems += system(("S" + std::to_string(i)).c_str(), "0,0,0", "affiliation=\"F" + std::to_string(i) + "\"");
        LoadedMap m = loadMap(mapWith(std::string("colors=\"") + c.colors + "\"", systems));
        if (c.packed.empty()) {
            EXPECT_FALSE(m.map->valid) << c.colors;
            EXPECT_EQ(m.messages, invalid("colors")) << c.colors;
            continue;
        }
        ASSERT_TRUE(m.map->valid) << c.colors << m.messages;
        EXPECT_EQ(m.map->affiliationPackedColors, c.packed) << c.colors;
    }
}

TEST(MapDocument, ObjectLookups)
{
    // In scene units the objects lie on the x axis: Sol at 0, Wega at 0.2, Beta at 0.4 and Alpha
    // at 0.5. Wega is fake because of its marker.
    LoadedMap m = loadMap(mapWith("distances=\"Wega, Nix, sol\"",
                                  "<system name=\"Sol\" position=\"0,0,0\"><sun name=\"Alpha\"/></system>" +
                                      system("Alpha", "5,0,0", "priority=\"9\"") +
                                      system("Wega", "2,0,0", "marker=\"dummy\" priority=\"4\"") +
                                      system("Beta", "4,0,0")));
    ASSERT_TRUE(m.map->valid) << m.messages;
    const MapDocument& map = *m.map;
    StellarObject* sol = map.stellarObjects[0].get();
    StellarObject* alpha = map.stellarObjects[1].get();
    StellarObject* wega = map.stellarObjects[2].get();
    StellarObject* beta = map.stellarObjects[3].get();
    // The first object that matches: Sol through its sun.
    EXPECT_EQ(map.findObject("alpha"), sol);
    EXPECT_EQ(map.findObject(" WEGA "), wega);
    EXPECT_EQ(map.findObject("Gamma"), nullptr);
    EXPECT_EQ(map.findObject(""), nullptr);

    Vec3 p;
    EXPECT_TRUE(map.resolvePosition("1,2,3", p));
    // Coordinates are returned with y and z swapped but still in light years, while a name below
    // gives the object's position in scene units. Callers have to tell the two apart.
    expectVec(p, 1, 3, 2);
    EXPECT_TRUE(map.resolvePosition("Beta", p));
    expectVec(p, 0.4f, 0, 0);
    EXPECT_FALSE(map.resolvePosition("Gamma", p));

    // The nearest object skips fake ones; ties keep the earlier object.
    EXPECT_EQ(map.nearestObject(Vec3{0.15f, 0, 0}), sol);
    EXPECT_EQ(map.nearestObject(Vec3{0.21f, 0, 0}), beta);
    EXPECT_EQ(map.nearestObject(Vec3{0.46f, 0, 0}), alpha);
    // Sol and Beta are both 0.2 away here, and Sol comes first in the document.
    EXPECT_EQ(map.nearestObject(Vec3{0.2f, 0, 0}), sol);
    // Unlike nearestObject, this also returns fake objects, but only when one lies at the given
    // point.
    EXPECT_EQ(map.findAtPosition(Vec3{0.2f, 0, 0}), wega);
    EXPECT_EQ(map.findAtPosition(Vec3{0.3f, 0, 0}), nullptr);

    // The entries keep the order of the attribute. An unknown name leaves a null entry and does
    // not make the map invalid, so users of the list have to check for null.
    ASSERT_EQ(map.distanceObjects.size(), 3u);
    EXPECT_EQ(map.distanceObjects[0], wega);
    EXPECT_EQ(map.distanceObjects[1], nullptr);
    EXPECT_EQ(map.distanceObjects[2], sol);
    EXPECT_EQ(map.highestPriority, 9u);
    expectVec(map.boundsMin, 0, 0, 0);
    expectVec(map.boundsMax, 0.5f, 0, 0);
    // Fake objects lose their upline when they go to scene units.
    EXPECT_FALSE(wega->hasFlag(FlagUpline));
    EXPECT_TRUE(beta->hasFlag(FlagUpline));

    // Different label slots of two objects are changed, so that a reset covering only the first
    // slot or the first object would fail.
    m.map->stellarObjects[0]->node.labels[0].state = 5;
    m.map->stellarObjects[1]->node.labels[1].state = 7;
    m.map->resetLabelSlots();
    EXPECT_EQ(m.map->stellarObjects[0]->node.labels[0].state, 0);
    EXPECT_EQ(m.map->stellarObjects[1]->node.labels[1].state, 0);
}

TEST(MapDocument, FindObjectKeepsDocumentOrderAcrossManyObjects)
{
    std::string children;
    for (int i = 0; i < 300; ++i)
        children += system(("Stern " + std::to_string(i)).c_str(), "0,0,0");
    // A later system whose sun carries the name of an earlier system: the earlier one wins.
    children += "<system name=\"Sp\xE4t\" position=\"1,0,0\"><sun name=\"Stern 7\"/></system>";
    children += "<system name=\"Fr\xFC" "h\" position=\"1,0,0\"><planet name=\"Stern 400\"/></system>";
    children += system("Stern 400", "2,0,0");
    LoadedMap m = loadMap(mapWith("", children));
    ASSERT_TRUE(m.map->valid) << m.messages;
    EXPECT_EQ(m.map->findObject("stern 7"), m.map->stellarObjects[7].get());
    // The planet in system 301 matches before system 302, which has the name itself. The indices
    // follow from 300 numbered systems plus the two after them.
    EXPECT_EQ(m.map->findObject("Stern 400"), m.map->stellarObjects[301].get());
    // Letter case is ignored for the Latin-1 letters too.
    EXPECT_EQ(m.map->findObject("SP\xC4T"), m.map->stellarObjects[300].get());
}

TEST(MapDocument, PhasesClustersAndSplash)
{
    LoadedMap m = loadMap(mapWith("phases=\"2\" clusters=\"2\"",
                                  "<phase>  Erste \n Phase </phase><phase>Zweite</phase><phase>Dritte</phase>"
                                  "<clusters>\n 0 1\n 1  0 \n</clusters>"
                                  "<splash>alt</splash><splash>Neu <b>fett</b></splash>"));
    ASSERT_TRUE(m.map->valid) << m.messages;
    const MapDocument& map = *m.map;
    // Leading and trailing white space is removed, and inner runs, line breaks included, become
    // one space.
    EXPECT_STREQ(map.phaseName(0), "Erste Phase");
    EXPECT_STREQ(map.phaseName(1), "Zweite");
    // The phases attribute sets the limit: with 2 phases the third phase element is accepted, but
    // its name cannot be reached.
    EXPECT_EQ(map.phaseName(2), nullptr);
    EXPECT_EQ(map.phaseName(-1), nullptr);
    // The table holds clusters * clusters numbers row by row, separated by white space only.
    EXPECT_EQ(map.clusterTable, (std::vector<int>{0, 1, 1, 0}));
    ASSERT_NE(map.splash, nullptr);
    // The last splash element wins. Its two children are the text "Neu " and the b element,
    // whereas the first splash would have only one.
    EXPECT_EQ(map.splash->children.size(), 2u);

    LoadedMap identity = loadMap(mapWith("clusters=\"3\""));
    // Without a clusters element the table is filled with ascending numbers, 3 * 3 = 9 of them.
    EXPECT_EQ(identity.map->clusterTable, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    struct Case {
        std::string attributes;
        std::string children;
        std::string messages;
    };
    // For clusters="2" exactly four numbers are needed: three are too few, five too many. A
    // clusters element also needs a positive count in the root attribute, so a missing attribute
    // and 0 give the same message. A forbidden tag inside splash produces two lines, one for the
    // tag and one for the child element.
    const Case cases[] = {
        {"", "<phase>a<b/></phase>", "<phase> muss normalen Text enthalten.\n"},
        {"", "<phase/>", "<phase> muss normalen Text enthalten.\n"},
        {"clusters=\"1\"", "<clusters>0</clusters><clusters>0</clusters>",
         "<clusters> darf nur einmal definiert werden\n"},
        {"", "<clusters>0</clusters>", "<clusters> ohne Vorab-Attribut cluster in <sxmap>\n"},
        {"clusters=\"0\"", "<clusters>0</clusters>", "<clusters> ohne Vorab-Attribut cluster in <sxmap>\n"},
        {"clusters=\"2\"", "<clusters><b/></clusters>", "<clusters> muss eine Liste von Cluster-Nummern enthalten.\n"},
        {"clusters=\"2\"", "<clusters>1 2 3</clusters>", "zu wenig Cluster-Nummern\n"},
        {"clusters=\"2\"", "<clusters>1 2 3 4 5</clusters>", "zu viele Cluster-Nummern\n"},
        {"clusters=\"2\"", "<clusters>1 -2 3 4</clusters>", "Syntax-Fehler bei einer Cluster-Nummer\n"},
        {"clusters=\"2\"", "<clusters>1 x 3 4</clusters>", "Syntax-Fehler bei einer Cluster-Nummer\n"},
        {"clusters=\"2\"", "<clusters>1,2,3,4</clusters>", "Syntax-Fehler bei einer Cluster-Nummer\n"},
        // A failed table still exists, so a second element gets the "nur einmal" message.
        {"clusters=\"2\"", "<clusters>1</clusters><clusters>0 0 0 0</clusters>",
         "zu wenig Cluster-Nummern\n<clusters> darf nur einmal definiert werden\n"},
        {"", "<splash>a<u>b</u></splash>",
         prefix + "unerlaubte Tags\n" + prefix + "Syntax-Fehler im Kind-Tag splash\n"},
    };
    for (const Case& c : cases) {
        LoadedMap f = loadMap(mapWith(c.attributes, c.children));
        EXPECT_FALSE(f.map->valid) << c.children;
        EXPECT_EQ(f.messages, c.messages) << c.children;
    }
}

TEST(MapDocument, ChildTags)
{
    struct Case {
        std::string children;
        std::string messages;
    };
    // A bad child does not stop the reading: in the last case system A, the unknown tag and system
    // B are all reported, in document order. Plain text between the elements gives no message.
    const Case cases[] = {
        // Scenery and scripts report their own faults.
        {"<scenery/><script/>",
         "Zeile 1: undefinierte Szenerie-Klasse\n<script> (Zeile 1): fehlendes notwendiges Attribut name\n"},
        {"<System/>", prefix + "unerlaubtes Kind-Tag System\n"},
        // A failed system reports itself; the map adds no line of its own.
        {"<system name=\"Sol\" position=\"0,0,0\" farbe=\"rot\"/>",
         "<system> (Sol, Zeile 1): unbekanntes Attribut farbe\n"},
        {"<library file=\"fehlt.sxlib\"/>", "*** Library fehlt.sxlib nicht gefunden\n"},
        // Every problem of one load is reported.
        {"<system name=\"A\"/><foo/>text<system name=\"B\" position=\"x\"/>",
         "<system> (A, Zeile 1): fehlendes notwendiges Attribut position\n" + prefix +
             "unerlaubtes Kind-Tag foo\n<system> (B, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut position\n"},
    };
    FixtureInstallDir install;
    for (const Case& c : cases) {
        LoadedMap f = loadMap(mapWith("", c.children));
        EXPECT_FALSE(f.map->valid) << c.children;
        EXPECT_EQ(f.messages, c.messages) << c.children;
        // A system that failed must not end up among the placed objects. The case with the foo tag
        // is exempt from this check.
        EXPECT_TRUE(f.map->stellarObjects.empty() || c.children.find("foo") != std::string::npos);
    }
}

TEST(MapDocument, LibrariesServeLookupsWhileTheMapIsRead)
{
    FixtureInstallDir install;
    std::string path = testInstallDir() + "/Maps/lib_a.sxlib";
    // The library element comes before the systems that look up their data in it. The first system
    // takes its position from the library, the second gives its own, which then applies: 3 light
    // years become 0.3.
    LoadedMap m = loadMap(mapWith("", "<library file=\"lib_a.sxlib\"/><system lookup=\"alpha lyrae\"/>"
                                      "<system lookup=\"Sol\" position=\"3,0,0\"/>"));
    ASSERT_TRUE(m.map->valid) << m.messages;
    // Reading a library writes progress lines even when all goes well, so a valid map can have
    // messages.
    EXPECT_EQ(m.messages, "*** Lese Library " + path + "...\n*** Ende Library " + path + "\n");
    ASSERT_EQ(m.map->stellarObjects.size(), 2u);
    EXPECT_STREQ(m.map->stellarObjects[0]->displayName(), "Wega");
    expectVec(m.map->stellarObjects[0]->position, 2.5f, 0, 0);
    expectVec(m.map->stellarObjects[1]->position, 0.3f, 0, 0);

    // A map file named as library is no library, and the map fails.
    LoadedMap self = loadMap(mapWith("", "<library file=\"notlib.sxmap\"/>"));
    EXPECT_FALSE(self.map->valid);
    std::string notlib = testInstallDir() + "/Maps/notlib.sxmap";
    EXPECT_EQ(self.messages, "*** Lese Library " + notlib + "...\n*** " + notlib + " ist keine g\xFCltige Library\n");
}

TEST(MapDocument, WriteInfoInBothModes)
{
    std::string children = system("Sol", "0,0,0") + system("Wega", "1,0,0") + system("Geist", "*");
    LoadedMap m = loadMap("<sxmap name=\"Karte X\" center=\"0,0,0\" radius=\"1500\" rasterWidth=\"100\" "
                          "type=\"galaxy.spiral\" version=\"1.0\" date=\"2024\" author=\"Ich\" copyright=\"(c) Wir\" "
                          "phases=\"3\">" + children + "</sxmap>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    Text formatted;
    // The flag selects the formatted form, which puts the control characters \x81 and \x80 around
    // the map name. The plain form below leaves them out and adds a second tab after short labels
    // to line up the columns.
    m.map->writeInfo(formatted, true, 0);
    EXPECT_EQ(str(formatted), "Karte:\t\x81Karte X\x80\n"
                              "Version:\t1.0 / 2024\n"
                              "Autor:\tIch\n"
                              "Copyright: \t(c) Wir\n"
                              "Typ:\tSpiralgalaxis\n"
                              "Radius:\t1.500 LJ\n"
                              "Rasterbreite:\t100 LJ\n"
                              "stellare Objekte:\t2\n"
                              "unplatzierte Objekte:\t1\n"
                              "Phasen:\t3\n");
    Text plain;
    m.map->writeInfo(plain, false, 0);
    EXPECT_EQ(str(plain), "Karte:\t\tKarte X\n"
                          "Version:\t\t1.0 / 2024\n"
                          "Autor:\t\tIch\n"
                          "Copyright: \t(c) Wir\n"
                          "Typ:\t\tSpiralgalaxis\n"
                          "Radius:\t\t1.500 LJ\n"
                          "Rasterbreite:\t100 LJ\n"
                          "stellare Objekte:\t2\n"
                          "unplatzierte Objekte:\t1\n"
                          "Phasen:\t\t3\n");

    struct Case {
        const char* attributes;
        const char* plain;
    };
    // Lines without content are left out: an empty name, missing version and date, no objects, no
    // phases. Version and date are joined by a slash only when both exist. Numbers use German
    // notation with at most one decimal here, so 0.25 becomes 0,3. In the first case the default
    // grid is 2500000 / 5 = 500000, doubled by the scale to 1 Mio.
    const Case cases[] = {
        // Without a type attribute there is no type line; the grid width carries the scale.
        {"name=\"\" center=\"0,0,0\" radius=\"2500000\" scale=\"2\" version=\"2\"",
         "Version:\t\t2\nRadius:\t\t2,5 Mio. LJ\nRasterbreite:\t1 Mio. LJ\n"},
        {"name=\"U\" center=\"0,0,0\" radius=\"12.5\" type=\"universe\" date=\"heute\"",
         "Karte:\t\tU\nVersion:\t\theute\nTyp:\t\tUniversum/Ausschnitt\nRadius:\t\t12,5 LJ\nRasterbreite:\t2,5 LJ\n"},
        {"name=\"G\" center=\"0,0,0\" radius=\"1\" type=\"galaxy\" rasterWidth=\"0.25\"",
         "Karte:\t\tG\nTyp:\t\tGalaxis\nRadius:\t\t1 LJ\nRasterbreite:\t0,3 LJ\n"},
        {"name=\"E\" center=\"0,0,0\" radius=\"1\" type=\"galaxy.elliptic\"",
         "Karte:\t\tE\nTyp:\t\telliptischer Sternhaufen\nRadius:\t\t1 LJ\nRasterbreite:\t0,2 LJ\n"},
    };
    for (const Case& c : cases) {
        LoadedMap l = loadMap(std::string("<sxmap ") + c.attributes + "/>");
        ASSERT_TRUE(l.map->valid) << c.attributes << l.messages;
        Text out;
        l.map->writeInfo(out, false, 0);
        EXPECT_EQ(str(out), c.plain) << c.attributes;
    }
}

TEST(MapDocument, SearchEntriesOfPlacedThenUnplacedObjects)
{
    LoadedMap m = loadMap(mapWith("", system("Sirius", "*") + system("Sol", "0,0,0", "races=\"Sonnenvolk\"") +
                                          system("Spica", "1,0,0")));
    ASSERT_TRUE(m.map->valid) << m.messages;
    SearchIndex index;
    index.setFilter('S');
    m.map->collectSearchEntries(index);
    // Three systems give four entries because the race of Sol is listed too, directly after its
    // system. Sirius comes last although it is first in the document, since unplaced objects
    // follow the placed ones.
    ASSERT_EQ(index.count(), 4);
    EXPECT_STREQ(index.entry(0).name, "Sol");
    EXPECT_STREQ(index.entry(1).name, "Sonnenvolk");
    EXPECT_STREQ(index.entry(2).name, "Spica");
    EXPECT_STREQ(index.entry(3).name, "Sirius");
    // The entry leads back to the object it came from, for unplaced objects as well.
    EXPECT_EQ(index.objectAt(3), m.map->unplacedObjects[0].get());
}
