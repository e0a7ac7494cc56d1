// Scenery objects: creation and its messages, the values as read, scene units, element counts,
// the points generated for a fixed seed, the shape transform, the glow, and the star field with
// its bound.
//
// The expected points were worked out from the generation rules with the generator's recurrence
// (state n = n * 214013 + 2531011, random01 from the shuffled state bits), in single precision,
// independently of the code under test.

#include "SceneryFixtures.h"

#include "config/Settings.h"
#include "foundation/Colour.h"
#include "foundation/Random.h"
#include "mapdoc/DiscreteScenery.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/SceneryStarField.h"
#include "mapdoc/ShapeScenery.h"
#include "mapdoc/SphereScenery.h"
#include "xml/EncodedPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

LoadedMap loadMap(const std::string& children, const std::string& attributes = "center=\"0,0,0\" radius=\"1\"")
{
    return loadFixtureMap(children, attributes);
}

const std::string& library = sceneryLibrary;

// The only scenery object of a valid map, of class T; null otherwise.
template <class T>
const T* only(const LoadedMap& m)
{
    EXPECT_TRUE(m.map->valid) << m.messages;
    EXPECT_EQ(m.map->sceneryObjects.size(), 1u) << m.messages;
    if (!m.map->valid || m.map->sceneryObjects.size() != 1)
        return nullptr;
    const T* object = dynamic_cast<const T*>(m.map->sceneryObjects[0].get());
    EXPECT_NE(object, nullptr) << "another class";
    return object;
}

void expectVec(const Vec3& v, const Vec3& expected, const std::string& what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, expected.x, tolerance) << what;
    EXPECT_NEAR(v.y, expected.y, tolerance) << what;
    EXPECT_NEAR(v.z, expected.z, tolerance) << what;
}

std::vector<Vec3> generate(const Scenery& scenery, int level)
{
    std::vector<Vec3> points;
    EXPECT_TRUE(scenery.generatePoints([&](const Vec3& p) { points.push_back(p); }, level));
    return points;
}

const std::string p2 = "<scenery> (Zeile 2): ";

} // namespace

TEST(Scenery, CreationFailuresAndTheirMessages)
{
    struct Case {
        const char* what;
        std::string children;
        std::string messages;
    };
    const Case cases[] = {
        {"lookup with class", library + "\n<scenery lookup=\"Bulge\" class=\"sphere\"/>",
         "Zeile 3: lookup und class nicht zusammen erlaubt\n"},
        {"lookup of an unknown name", library + "\n<scenery lookup=\"Fehlt\"/>",
         "Zeile 3: Szenerie 'Fehlt' in keiner Bibliothek gefunden\n"},
        {"lookup of another tag", library + "\n<scenery lookup=\"wega\"/>",
         "Zeile 3, Typkonflikt: scenery wega ist in der Bibliothek system\n"},
        {"lookup of an entry with an unknown class", library + "\n<scenery lookup=\"Spirale\"/>",
         "Zeile 3: undefinierte Szenerie-Klasse\n"},
        {"lookup of an entry with a child", library + "\n<scenery lookup=\"Leer\"/>",
         "<scenery> (Leer, Zeile 5): unerlaubtes Kind-Tag comment\nZeile 3: Tag muss leer sein\n"},
        {"class spiral", "<scenery class=\"spiral\" center=\"0,0,0\" axes=\"1,1,1\"/>",
         "Zeile 2: undefinierte Szenerie-Klasse\n"},
        {"no class", "<scenery center=\"0,0,0\" axes=\"1,1,1\"/>", "Zeile 2: undefinierte Szenerie-Klasse\n"},
        {"class in the wrong case", "<scenery class=\"Disk\" center=\"0,0,0\" axes=\"1,1,1\"/>",
         "Zeile 2: undefinierte Szenerie-Klasse\n"},
        {"sphere with a comment child",
         "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\"><comment>Nebel</comment></scenery>",
         p2 + "unerlaubtes Kind-Tag comment\nZeile 2: Tag muss leer sein\n"},
        {"disk with text", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\">1,2,3</scenery>",
         "Zeile 2: Tag muss leer sein\n"},
        {"discrete group of two", "<scenery class=\"discrete\" variation=\"1,1,1\">1,2</scenery>",
         p2 + "Syntax-Fehler bei Koordinatenliste\n"},
        {"discrete with a word that is no position",
         "<scenery name=\"P\" class=\"discrete\" variation=\"1,1,1\">1,2,3 Wega 4,5,6</scenery>",
         "<scenery> (P, Zeile 2): Syntax-Fehler bei Koordinatenliste\n"},
        {"discrete groups joined by a comma", "<scenery class=\"discrete\" variation=\"1,1,1\">1,2,3,4,5,6</scenery>",
         p2 + "Syntax-Fehler bei Koordinatenliste\n"},
        // This message has no line break of its own.
        {"discrete without points", "<scenery class=\"discrete\" variation=\"1,1,1\"/>",
         p2 + "keine Koordinaten gefunden"},
        {"discrete without variation", "<scenery class=\"discrete\">1,2,3</scenery>",
         p2 + "fehlendes notwendiges Attribut variation\n"},
        {"negative variation", "<scenery class=\"discrete\" variation=\"1,-1,1\">1,2,3</scenery>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut variation\n"},
        {"negative density", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"-1,0,0\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut density\n"},
        {"density of two numbers", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"1,2\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut density\n"},
        {"density nan", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"nan,0,0\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut density\n"},
        {"brightness 0", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" brightness=\"0\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut brightness\n"},
        {"clouds not a boolean", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" clouds=\"ja\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut clouds\n"},
        {"sphere without centre", "<scenery name=\"Kugel\" class=\"sphere\" radius=\"1\"/>",
         "<scenery> (Kugel, Zeile 2): fehlendes notwendiges Attribut center\n"},
        {"sphere with radius 0", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"0\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut radius\n"},
        {"sphere with axes", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" axes=\"1,1,1\"/>",
         p2 + "unbekanntes Attribut axes\n"},
        {"disk without axes", "<scenery class=\"disk\" center=\"0,0,0\"/>",
         p2 + "fehlendes notwendiges Attribut axes\n"},
        {"negative axis", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,-1\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut axes\n"},
        {"rotation not a vector", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\" rotation=\"1\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut rotation\n"},
        {"kernel on an ellipsoid", "<scenery class=\"ellipsoid\" center=\"0,0,0\" axes=\"1,1,1\" kernel=\"1 0.5\"/>",
         p2 + "unbekanntes Attribut kernel\n"},
        {"kernel fraction above 1", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\" kernel=\"1 1.5\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut kernel\n"},
        {"kernel radius negative", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\" kernel=\"-1 0.5\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut kernel\n"},
        {"kernel with trailing text", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\" kernel=\"1 x\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut kernel\n"},
        {"centre naming a later system",
         "<scenery class=\"sphere\" center=\"Sp\xE4t\" radius=\"1\"/><system name=\"Sp\xE4t\" position=\"1,1,1\"/>",
         p2 + "ung\xFCltiger Wert f\xFCr Attribut center\n"},
        {"repeated attribute", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" radius=\"2\"/>",
         p2 + "doppeltes Attribut radius\n"},
        {"variation on a sphere", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" variation=\"1,1,1\"/>",
         p2 + "unbekanntes Attribut variation\n"},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap(c.children);
        EXPECT_FALSE(m.map->valid) << c.what;
        EXPECT_TRUE(m.map->sceneryObjects.empty()) << c.what;
        EXPECT_EQ(m.messages, c.messages) << c.what;
    }
}

TEST(Scenery, ValuesAsRead)
{
    {
        // Densities round to the nearest integer, ties to even; defaults elsewhere.
        LoadedMap m = loadMap("<scenery name=\"K\" comment=\" ein  Nebel \" class=\"sphere\" center=\"1,2,3\" "
                              "radius=\"4\" density=\"2.6,0,1.5\"/>");
        const auto* s = only<SphereScenery>(m);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->density[0], 3);
        EXPECT_EQ(s->density[1], 0);
        EXPECT_EQ(s->density[2], 2);
        EXPECT_TRUE(s->clouds);
        EXPECT_FLOAT_EQ(s->brightness, 1.0f);
        expectVec(s->center, {1, 3, 2}, "centre swapped");
        EXPECT_FLOAT_EQ(s->radius, 4.0f);
        EXPECT_STREQ(s->displayName(), "K");
        EXPECT_EQ(str(s->comment), "ein Nebel");
        EXPECT_EQ(s->classKind(), Scenery::KindSphere);
    }
    {
        // Axes, rotation and orientation are stored with the vertical component second; the
        // centre may name an earlier system.
        LoadedMap m = loadMap("<system name=\"Sol\" position=\"5,6,7\"/><scenery class=\"ellipsoid\" center=\"sol\" "
                              "axes=\"4,2,3\" rotation=\"90\xB0,0,1\" orientation=\"0,0,1\" clouds=\"off\" "
                              "brightness=\"0.5\"/>");
        const auto* s = only<ShapeScenery>(m);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isDisk());
        EXPECT_EQ(s->classKind(), Scenery::KindShape);
        expectVec(s->center, {5, 7, 6}, "centre of Sol");
        expectVec(s->axes, {4, 3, 2}, "axes");
        expectVec(s->rotation, {1.5707964f, 1, 0}, "rotation");
        expectVec(s->orientation, {0, 1, 0}, "orientation");
        EXPECT_FALSE(s->clouds);
        EXPECT_FLOAT_EQ(s->brightness, 0.5f);
        // No kernel on an ellipsoid.
        EXPECT_FLOAT_EQ(s->kernelRadius, 0.0f);
        EXPECT_FLOAT_EQ(s->kernelFraction, 0.0f);
    }
    {
        LoadedMap m = loadMap("<scenery class=\"discrete\" variation=\"1,2,3\"> 1,2,3 4 5\n6 </scenery>");
        const auto* s = only<DiscreteScenery>(m);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->classKind(), Scenery::KindDiscrete);
        expectVec(s->variation, {1, 3, 2}, "variation");
        ASSERT_EQ(s->points.size(), 2u);
        expectVec(s->points[0], {1, 3, 2}, "first point");
        expectVec(s->points[1], {4, 6, 5}, "second point");
        expectVec(s->centroid, {2.5f, 4.5f, 3.5f}, "centroid");
    }
    {
        // Encoded positions and signed groups are points too.
        Text token = encodePosition(-7.5f, 0.25f, 2.0f, 17);
        LoadedMap m = loadMap("<scenery class=\"discrete\" variation=\"0,0,0\">+1 -2 3 " + str(token) + "</scenery>");
        const auto* s = only<DiscreteScenery>(m);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->points.size(), 2u);
        expectVec(s->points[0], {1, 3, -2}, "signed group");
        expectVec(s->points[1], {-7.5f, 2.0f, 0.25f}, "encoded position");
    }
}

TEST(Scenery, LookupAppliesTheEntryThenTheElement)
{
    {
        LoadedMap m = loadMap(library + "<scenery lookup=\"BULGE\" radius=\"9\" name=\"Kern\"/>");
        const auto* s = only<SphereScenery>(m);
        ASSERT_NE(s, nullptr);
        expectVec(s->center, {1, 3, 2}, "centre of the entry");
        EXPECT_FLOAT_EQ(s->radius, 9.0f);
        EXPECT_FLOAT_EQ(s->brightness, 2.0f);
        EXPECT_EQ(s->density[0], 1);
        EXPECT_EQ(s->names.count(), 2);
        EXPECT_STREQ(s->displayName(), "Bulge");
    }
    {
        // The element's points join the entry's.
        LoadedMap m = loadMap(library + "<scenery lookup=\"Haufen\">5,5,5</scenery>");
        const auto* s = only<DiscreteScenery>(m);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->points.size(), 3u);
        expectVec(s->points[2], {5, 5, 5}, "own point");
        EXPECT_EQ(s->elementCount(1), 18u);
    }
    {
        // The element's own values are checked, with the name the entry gave.
        LoadedMap m = loadMap(library + "<scenery lookup=\"Haufen\" variation=\"x\"/>");
        EXPECT_FALSE(m.map->valid);
        EXPECT_EQ(m.messages, "<scenery> (Haufen, Zeile 2): ung\xFCltiger Wert f\xFCr Attribut variation\n");
    }
}

TEST(Scenery, DiskKernelAndProfile)
{
    struct Case {
        std::string element;
        float radius, fraction, ratio, profile1, profile2;
    };
    // axes "10,10,4": the second (vertical) axis is 4.
    auto disk = [](const char* attributes) {
        return std::string("<scenery class=\"disk\" center=\"0,0,0\" axes=\"10,10,4\" ") + attributes + "/>";
    };
    const Case cases[] = {
        // No kernel: fraction 0.1 and radius 0.9 * the second axis; k = 0.9.
        {disk(""), 3.6f, 0.1f, 0.9f, -1.0149606f, 3.4663544f},
        // k = 1 / 4, s = 1 / 2: c1 = -1 / (4 k s (1 - s) + k^2) = -1 / 0.3125, c2 = -4 k s c1.
        {disk("kernel=\"1 0.2\""), 1.0f, 0.2f, 0.25f, -3.2f, 1.6f},
        {disk("kernel=\"1, 0.2\""), 1.0f, 0.2f, 0.25f, -3.2f, 1.6f},
        // k is at most 1: s = 1, c1 = -1, c2 = 4.
        {disk("kernel=\"8 0.5\""), 8.0f, 0.5f, 1.0f, -1.0f, 4.0f},
        // Either value 0 makes both 0.
        {disk("kernel=\"0 0.5\""), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {disk("kernel=\"2 0\""), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        // A radius alone keeps the fraction read before: none on its own, the entry's (0.2) after
        // a lookup; k = 2 / 4, s = 0.7071068.
        {disk("kernel=\"2\""), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {library + "<scenery lookup=\"Scheibe\" kernel=\"2\"/>", 2.0f, 0.2f, 0.5f, -1.5055399f, 2.1291549f},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap(c.element);
        const auto* s = only<ShapeScenery>(m);
        ASSERT_NE(s, nullptr) << c.element;
        EXPECT_TRUE(s->isDisk());
        EXPECT_FLOAT_EQ(s->kernelRadius, c.radius) << c.element;
        EXPECT_FLOAT_EQ(s->kernelFraction, c.fraction) << c.element;
        EXPECT_FLOAT_EQ(s->kernelRatio, c.ratio) << c.element;
        if (c.ratio > 0.0f) {
            EXPECT_NEAR(s->profile1, c.profile1, 1e-5) << c.element;
            EXPECT_NEAR(s->profile2, c.profile2, 1e-5) << c.element;
            // The profile is continuous at e = k.
            const float k = s->kernelRatio;
            EXPECT_NEAR(k * k * s->profile1 + 1.0f, (1.0f - std::sqrt(k)) * s->profile2, 1e-5) << c.element;
        }
        // The glow reaches 1.2 kernel radii.
        EXPECT_FLOAT_EQ(s->glowRadius(), 1.2f * c.radius) << c.element;
    }
}

TEST(Scenery, SceneUnits)
{
    // Centre (10, 0, 0), radius 100, scale 2: scene = (p - centre) * 0.02.
    LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"20,0,0\" radius=\"30\"/>"
                          "<scenery class=\"disk\" center=\"10,20,30\" axes=\"5,5,1\" kernel=\"1 0.5\"/>"
                          "<scenery class=\"discrete\" variation=\"1,2,3\">10,0,0 20,10,0</scenery>",
                          "center=\"10,0,0\" radius=\"100\" scale=\"2\"");
    ASSERT_TRUE(m.map->valid) << m.messages;
    ASSERT_EQ(m.map->sceneryObjects.size(), 3u);
    const auto& sphere = static_cast<const SphereScenery&>(*m.map->sceneryObjects[0]);
    expectVec(sphere.center, {0.2f, 0, 0}, "sphere centre");
    EXPECT_FLOAT_EQ(sphere.radius, 0.6f);
    const auto& disk = static_cast<const ShapeScenery&>(*m.map->sceneryObjects[1]);
    expectVec(disk.center, {0, 0.6f, 0.4f}, "disk centre");
    expectVec(disk.axes, {0.1f, 0.02f, 0.1f}, "disk axes");
    EXPECT_FLOAT_EQ(disk.kernelRadius, 0.02f);
    // The ratio is the same in both units.
    EXPECT_FLOAT_EQ(disk.kernelRatio, 1.0f);
    // The shape maps the unit ball: (1, 1, 1) to centre + axes.
    expectVec(disk.transform().apply({1, 1, 1}), {0.1f, 0.62f, 0.5f}, "shape");
    const auto& discrete = static_cast<const DiscreteScenery&>(*m.map->sceneryObjects[2]);
    expectVec(discrete.points[0], {0, 0, 0}, "first point");
    expectVec(discrete.points[1], {0.2f, 0, 0.2f}, "second point");
    expectVec(discrete.centroid, {0.1f, 0, 0.1f}, "centroid");
    expectVec(discrete.variation, {0.02f, 0.06f, 0.04f}, "variation");
}

TEST(Scenery, ElementCountsAndTheInfoLine)
{
    LoadedMap m = loadMap("<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\"/>"
                          "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"0,0,4\"/>"
                          "<scenery class=\"discrete\" variation=\"1,1,1\" density=\"1,1,1\">0,0,0 1,1,1</scenery>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const auto& objects = m.map->sceneryObjects;
    struct Case {
        int level;
        uint64_t disk, sphere, discrete;
    };
    const Case cases[] = {{0, 0, 0, 0}, {-3, 0, 0, 0}, {1, 6, 4, 6}, {16, 96, 64, 96}, {256, 1536, 1024, 1536}};
    for (const Case& c : cases) {
        EXPECT_EQ(objects[0]->elementCount(c.level), c.disk) << c.level;
        EXPECT_EQ(objects[1]->elementCount(c.level), c.sphere) << c.level;
        EXPECT_EQ(objects[2]->elementCount(c.level), c.discrete) << c.level;
        // Each class emits exactly its count.
        for (const auto& object : objects)
            EXPECT_EQ(generate(*object, c.level).size(), object->elementCount(c.level)) << c.level;
    }
    Text info;
    m.map->writeInfo(info, true, 16);
    EXPECT_NE(str(info).find("Szenerie-Objekte:\t3 (256)\n"), std::string::npos) << str(info);
}

TEST(Scenery, HugeRequestsAreRefusedInsteadOfGenerated)
{
    // A density that asks for about 10^30 points per level saturates the count; a long point list
    // at the highest level asks for tens of millions.
    std::string manyPoints;
    for (int i = 0; i < 20000; ++i)
        manyPoints += "0,0,0 ";
    LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"1e30,0,0\"/>"
                          "<scenery class=\"discrete\" variation=\"1,1,1\">" + manyPoints + "</scenery>",
                          "center=\"0,0,0\" radius=\"1\" sceneryLevel=\"256\"");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const Scenery& dense = *m.map->sceneryObjects[0];
    const Scenery& many = *m.map->sceneryObjects[1];
    EXPECT_EQ(dense.density[0], 2147483647);
    EXPECT_EQ(dense.elementCount(256), uint64_t{2147483647} * 256);
    EXPECT_EQ(many.elementCount(256), uint64_t{6} * 256 * 20000);
    for (const Scenery* object : {&dense, &many}) {
        int emitted = 0;
        EXPECT_FALSE(object->generatePoints([&](const Vec3&) { ++emitted; }, 256));
        EXPECT_EQ(emitted, 0);
    }
    // Just at the bound a request still generates.
    LoadedMap edge = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"1024,0,0\"/>");
    EXPECT_EQ(edge.map->sceneryObjects[0]->elementCount(256), Scenery::MaxPoints);
    EXPECT_EQ(generate(*edge.map->sceneryObjects[0], 256).size(), Scenery::MaxPoints);
    EXPECT_EQ(edge.map->sceneryObjects[0]->elementCount(257), Scenery::MaxPoints + 1024);

    SceneryStarField field;
    EXPECT_FALSE(field.generate(*m.map, 256));
    EXPECT_EQ(field.starCount(), 0u);
    EXPECT_TRUE(field.clouds().empty());
    Text info;
    m.map->writeInfo(info, false, 256);
    EXPECT_NE(str(info).find("Szenerie-Objekte:\t2 (549786533632)\n"), std::string::npos) << str(info);
}

TEST(Scenery, PointsForAFixedSeed)
{
    struct Case {
        const char* what;
        std::string element;
        uint32_t seed;
        int level;
        size_t count;
        std::vector<Vec3> first;
    };
    const Case cases[] = {
        // Per point, shell 0 (radius 1/3) then shell 1 (2/3): a random ball point scaled by the
        // shell radius, times the variation (0.3, 0.9, 0.6), plus the point.
        {"discrete",
         "<scenery class=\"discrete\" variation=\"0.3,0.6,0.9\" density=\"1,1,0\">1,2,3 -4,0,0.5</scenery>", 12345, 1, 4,
         {{1.04694748f, 3.19305611f, 2.11528635f},
          {0.83552444f, 3.14989328f, 1.89479876f},
          {-4.05562496f, 0.719518483f, 0.00356860179f},
          {-3.96537614f, 0.106115252f, 0.20204699f}}},
        // Eight points: a 1 x 1 x 1 grid (8 to the power just below one third is 1), then
        // points gathered towards the centre in a ball of 1.05 shell radii.
        {"sphere, one cell", "<scenery class=\"sphere\" center=\"1,0,0\" radius=\"3\" density=\"8,0,0\"/>", 99, 1, 8,
         {{1.07096469f, -0.0198476035f, -0.00969741587f},
          {0.848132014f, -0.0381372645f, 0.000523392402f},
          {1.91404438f, -0.36849761f, 0.169450745f},
          {1.21164322f, -0.103889018f, -0.0438828543f},
          {0.452296078f, 0.610637188f, 0.143536747f}}},
        // 27 points of shell 1 (radius 2): a 2 x 2 x 2 grid first.
        {"sphere, eight cells", "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"3\" density=\"0,27,0\"/>", 99, 1, 27,
         {{-0.0387821905f, -0.00604693359f, -0.0078161275f},
          {0.251859516f, -0.0704408064f, 1.94849658f},
          {-0.363752723f, 1.85105562f, 0.00125362421f},
          {-0.939251065f, -1.14790511f, -1.05489337f},
          {-0.0576524734f, 2.00183392f, 0.453275204f}}},
        // A draw below the fraction 0.2 gives a kernel point (scaled by 0.5 kernel radii);
        // the others are thinned vertically (k = 0.25) and scaled by the axes (10, 4, 10).
        {"disk", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"10,10,4\" kernel=\"1 0.2\" density=\"1,0,0\"/>",
         4711, 5, 5,
         {{-0.10441f, 0.238749012f, 0.117296569f},
          {-3.15031767f, 0.546591222f, -4.25603771f},
          {2.45238209f, 0.563463867f, -6.47841454f},
          {0.137810335f, 0.235207632f, -0.0364191644f},
          {0.0493036285f, -0.127655134f, -0.227393523f}}},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap(c.element);
        ASSERT_TRUE(m.map->valid) << c.what << ": " << m.messages;
        seedRandom(c.seed);
        std::vector<Vec3> points = generate(*m.map->sceneryObjects[0], c.level);
        ASSERT_EQ(points.size(), c.count) << c.what;
        for (size_t i = 0; i < c.first.size(); ++i)
            expectVec(points[i], c.first[i], std::string(c.what) + " point " + std::to_string(i), 2e-6f);
    }
}

TEST(Scenery, PointsLieInTheirShapes)
{
    LoadedMap m = loadMap("<scenery class=\"ellipsoid\" center=\"1,2,3\" axes=\"1,2,3\"/>"
                          "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"2\"/>"
                          "<scenery class=\"discrete\" variation=\"0.5,0.5,0.5\">4,4,4</scenery>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    seedRandom(5);
    const auto& objects = m.map->sceneryObjects;
    // Ellipsoid: axes (1, 3, 2) around (1, 3, 2).
    for (const Vec3& p : generate(*objects[0], 50)) {
        Vec3 d = p - Vec3{1, 3, 2};
        EXPECT_LE(d.x * d.x + d.y * d.y / 9 + d.z * d.z / 4, 1.0001f);
    }
    // Sphere: shells up to radius 2 * 0.333334 * 3, the free points up to 1.05 shell radii.
    for (const Vec3& p : generate(*objects[1], 50))
        EXPECT_LE(length(p), 1.05f * 2.000004f + 1e-5f);
    for (const Vec3& p : generate(*objects[2], 50))
        EXPECT_LE(length(p - Vec3{4, 4, 4}), 0.5f * std::sqrt(3.0f) + 1e-5f);
}

TEST(Scenery, ShapeTransform)
{
    const float half = 1.5707964f;
    struct Case {
        const char* what;
        Vec3 scale, angles, direction, position, point, expected;
    };
    const Case cases[] = {
        {"scaling and centre", {2, 3, 4}, {}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}, {3, 4, 5}},
        // Rotation about x by -90 degrees, row vectors: (0, 1, 0) becomes (0, 0, -1).
        {"rotation about x", {1, 1, 1}, {half, 0, 0}, {1, 0, 0}, {}, {0, 1, 0}, {0, 0, -1}},
        {"rotation about y", {1, 1, 1}, {0, half, 0}, {1, 0, 0}, {}, {1, 0, 0}, {0, 0, 1}},
        {"rotation about z", {1, 1, 1}, {0, 0, half}, {1, 0, 0}, {}, {1, 0, 0}, {0, -1, 0}},
        // The x axis is turned onto the direction.
        {"x onto z", {2, 1, 1}, {}, {0, 0, 1}, {}, {1, 0, 0}, {0, 0, 2}},
        {"x onto y", {2, 1, 1}, {}, {0, 1, 0}, {}, {1, 0, 0}, {0, 2, 0}},
        {"z onto -x when x goes to z", {1, 1, 1}, {}, {0, 0, 1}, {}, {0, 0, 1}, {-1, 0, 0}},
        // Opposite direction: the turn has no axis and reverses every axis.
        {"x onto -x", {1, 1, 1}, {}, {-1, 0, 0}, {}, {1, 2, 3}, {-1, -2, -3}},
        // The direction's length does not matter (2, 0, 0) is the x axis, not an angle acos(2).
        {"long direction", {1, 1, 1}, {}, {2, 0, 0}, {}, {1, 2, 3}, {1, 2, 3}},
        {"long diagonal", {1, 1, 1}, {}, {0, 0, 5}, {}, {1, 0, 0}, {0, 0, 1}},
        // No direction at all: no turn.
        {"zero direction", {1, 1, 1}, {}, {0, 0, 0}, {}, {1, 2, 3}, {1, 2, 3}},
        // Tiny angles below the threshold are no rotation.
        {"tiny angles", {1, 1, 1}, {0.001f, 0.001f, 0.001f}, {1, 0, 0}, {}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto t = ShapeScenery::Transform::make(c.scale, c.angles, c.direction, c.position);
        expectVec(t.apply(c.point), c.expected, c.what);
    }
}

TEST(Scenery, Glow)
{
    LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"2\" brightness=\"0.5\"/>"
                          "<scenery class=\"disk\" center=\"1,0,0\" axes=\"1,1,1\" kernel=\"1 0.5\"/>"
                          "<scenery class=\"ellipsoid\" center=\"0,0,0\" axes=\"1,4,2\"/>"
                          "<scenery class=\"discrete\" variation=\"1,1,1\">0,0,0</scenery>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const auto& o = m.map->sceneryObjects;
    struct Case {
        size_t object;
        Vec3 point;
        float glow;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 0.5f}, {0, {1, 0, 0}, 0.25f}, {0, {0, 2, 0}, 0.0f}, {0, {0, 0, 3}, 0.0f},
        // Disk: R = 1.2 kernel radii around its centre.
        {1, {1, 0, 0}, 1.0f}, {1, {1.6f, 0, 0}, 0.5f}, {1, {2.2f, 0, 0}, 0.0f},
        // Ellipsoid: the largest axis.
        {2, {0, 0, 2}, 0.5f},
        {3, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(o[c.object]->glowAt(c.point), c.glow, 1e-6) << c.object << " " << c.point.x;
}

TEST(SceneryStarField, StarsAndCloudsOfAllObjects)
{
    LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"1,0,0\"/>"
                          "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\" density=\"0,1,1\" clouds=\"no\"/>"
                          "<scenery class=\"discrete\" variation=\"1,1,1\" density=\"1,0,0\">0,0,0 5,5,5</scenery>",
                          "center=\"0,0,0\" radius=\"1\" cloudGiants=\"0.25\" starSize=\"2,1,1\" sceneryColor=\"#ff8000\"");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const MapDocument& map = *m.map;
    EXPECT_EQ(SceneryStarField::starCountFor(map, 2), 3u * (2 + 4 + 4));
    EXPECT_EQ(SceneryStarField::cloudCountFor(map, 2), 2u + 4);

    seedRandom(1);
    SceneryStarField field;
    ASSERT_TRUE(field.generate(map, 2));
    EXPECT_EQ(field.level(), 2);
    ASSERT_EQ(field.starCount(), 30u);
    ASSERT_EQ(field.clouds().size(), 6u);
    // Stars at three times the level, clouds (where asked for) at the level, object by object.
    const auto& r = field.ranges();
    ASSERT_EQ(r.size(), 3u);
    const size_t expected[3][4] = {{0, 6, 0, 2}, {6, 12, 2, 0}, {18, 12, 2, 4}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i].firstStar, expected[i][0]) << i;
        EXPECT_EQ(r[i].starCount, expected[i][1]) << i;
        EXPECT_EQ(r[i].firstCloud, expected[i][2]) << i;
        EXPECT_EQ(r[i].cloudCount, expected[i][3]) << i;
    }
    // The discrete clouds lie around their points; the first of them follow the point (0, 0, 0).
    EXPECT_LE(length(field.clouds()[2].position), 1.0f / 3.0f + 1e-5f);
    EXPECT_LE(length(field.clouds()[5].position - Vec3{5, 5, 5}), 1.0f / 3.0f + 1e-5f);

    // Giants: the first cloud point and every fourth after it.
    for (size_t i = 0; i < field.clouds().size(); ++i)
        EXPECT_EQ((field.clouds()[i].flags & CloudPoint::FlagGiant) != 0, i % 4 == 0) << i;

    // Every star: the fixed flags, a size of (u + 1) / 2 * 2 * 0.001 * 0.35 for u in [0, 1),
    // and each colour component 0.375 of the scenery colour, plus 0.05 or not.
    const Vec3 tint{0.375f, 0.375f * 128.0f / 255.0f, 0.0f};
    bool anyRaised = false;
    bool anyPlain = false;
    for (size_t i = 0; i < field.starCount(); ++i) {
        const SceneryStar& star = field.star(i);
        EXPECT_EQ(star.node.flags, FlagUnplaced | FlagUpline | FlagRotate | FlagFake | FlagHalo);
        EXPECT_EQ(star.classCode(), 0);
        EXPECT_FALSE(star.matchesName(""));
        EXPECT_GE(star.sizeFactor, 0.00035f);
        EXPECT_LT(star.sizeFactor, 0.0007f);
        const float components[3] = {star.colour.x - tint.x, star.colour.y - tint.y, star.colour.z - tint.z};
        for (float c : components) {
            EXPECT_TRUE(std::fabs(c) < 1e-6f || std::fabs(c - 0.05f) < 1e-6f) << i << " " << c;
            (std::fabs(c) < 1e-6f ? anyPlain : anyRaised) = true;
        }
        EXPECT_EQ(star.packedColour, vecToColour(star.colour, 0));
    }
    EXPECT_TRUE(anyRaised && anyPlain);

    // A new level replaces everything; level 0 leaves nothing.
    ASSERT_TRUE(field.generate(map, 1));
    EXPECT_EQ(field.starCount(), 15u);
    ASSERT_TRUE(field.generate(map, 0));
    EXPECT_EQ(field.starCount(), 0u);
    EXPECT_TRUE(field.clouds().empty());
    EXPECT_TRUE(field.ranges().empty());
}

TEST(SceneryStarField, FirstStarFollowsTheFirstPointAndItsDraws)
{
    // A sphere of one point per level and shell 0: its first star is the grid point of the
    // 1 x 1 x 1 grid of level 3 (n = 3), drawn after three uniform values; the star then draws
    // its size and three colour bits before the next point.
    LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"3\" density=\"1,0,0\" clouds=\"no\"/>",
                          "center=\"0,0,0\" radius=\"1\" sceneryColor=\"black\"");
    ASSERT_TRUE(m.map->valid) << m.messages;
    seedRandom(99);
    std::vector<Vec3> alone = generate(*m.map->sceneryObjects[0], 3);
    seedRandom(99);
    SceneryStarField field;
    ASSERT_TRUE(field.generate(*m.map, 1));
    ASSERT_EQ(field.starCount(), 3u);
    // The first position does not depend on the star's own draws, the later ones do.
    expectVec(field.star(0).position, alone[0], "first star");
    EXPECT_NE(field.star(1).position, alone[1]);
    // Colours without scenery colour are 0 or 0.05 per component.
    for (float c : {field.star(0).colour.x, field.star(0).colour.y, field.star(0).colour.z})
        EXPECT_TRUE(c == 0.0f || c == 0.05f) << c;
}

TEST(SceneryStarField, StarSizeRoundsFactorByFactor)
{
    // A sphere whose first grid candidate of level 3 lies in the ball: the first star's size
    // draw is the fourth value after the seed. Its size factor is (u + 1) / 2 * starSize.x *
    // 0.001 * 0.35, each product rounded to single precision from the left; the values were
    // worked out bit by bit from the generator's recurrence. Folding the three constant factors
    // first rounds one unit in the last place off in each of these cases.
    struct Case {
        uint32_t seed;
        const char* starSize;
        float u;            // the fourth draw, for the reader
        uint32_t sizeBits;  // the expected size factor's bit pattern
    };
    const Case cases[] = {
        {25, "3", 0.8081717491149902f, 0x3a78d9c9u},
        {140, "3", 0.060730814933776855f, 0x3a11fbd5u},
        {142, "1", 0.6268587112426758f, 0x399543d4u},
        {146, "1", 0.49677062034606934f, 0x3989544du},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"3\" density=\"1,0,0\" clouds=\"no\"/>",
                              std::string("center=\"0,0,0\" radius=\"1\" starSize=\"") + c.starSize + "\"");
        ASSERT_TRUE(m.map->valid) << m.messages;
        seedRandom(c.seed);
        SceneryStarField field;
        ASSERT_TRUE(field.generate(*m.map, 1));
        ASSERT_EQ(field.starCount(), 3u);
        const float size = field.star(0).sizeFactor;
        uint32_t bits = 0;
        std::memcpy(&bits, &size, sizeof bits);
        EXPECT_EQ(bits, c.sizeBits) << "seed " << c.seed << ", u " << c.u << ": " << size;
    }
}

TEST(SceneryStarField, GiantSpacing)
{
    // N = integer part of 1 / cloudGiants: the first cloud point and every N-th after it.
    struct Case {
        const char* cloudGiants;
        std::vector<size_t> giants; // of the first 21 cloud points
    };
    const Case cases[] = {
        {"0", {}},
        {"1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"0.25", {0, 4, 8, 12, 16, 20}},
        {"0.3", {0, 3, 6, 9, 12, 15, 18}},
        // 1 / 0.2 is 5 and 1 / 0.1 is 10, although 0.2 and 0.1 are read a little too large.
        {"0.2", {0, 5, 10, 15, 20}},
        {"0.1", {0, 10, 20}},
        {"0.05", {0, 20}},
        {"0.0001", {0}},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadMap("<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"21,0,0\"/>",
                              std::string("center=\"0,0,0\" radius=\"1\" cloudGiants=\"") + c.cloudGiants + "\"");
        ASSERT_TRUE(m.map->valid) << m.messages;
        SceneryStarField field;
        ASSERT_TRUE(field.generate(*m.map, 1));
        ASSERT_EQ(field.clouds().size(), 21u);
        std::vector<size_t> giants;
        for (size_t i = 0; i < 21; ++i) {
            if ((field.clouds()[i].flags & CloudPoint::FlagGiant) != 0)
                giants.push_back(i);
        }
        EXPECT_EQ(giants, c.giants) << c.cloudGiants;
    }
}
