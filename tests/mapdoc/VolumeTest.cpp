/*
 * Checks how sphere and ellipsoid elements are read into volumes and how a map then uses them.
 * Value tests parse a lone element through loadVolume, without library or map, and compare fields
 * or the collected German messages. Tests that need scene units, centres given by name, library
 * entries or the assignment of objects build a document through elementMap, volumeMap or a fixture
 * file. In a map, updateExclusiveVolumes marks the volumes that may own objects, and
 * assignToVolumes then gives objects to the marked ones, so the calls come in that order. Document
 * vectors are x, depth, vertical and scene vectors x, vertical, depth, which is why expected
 * values have their last two components swapped.
 */
#include "ElementFixtures.h"

#include "mapdoc/Galaxy.h"
#include "mapdoc/Volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <string>

namespace {

// Keeps the volume together with what its constructor reported, so that a failed expectation can
// print the messages beside it.
struct LoadedVolume {
    std::unique_ptr<Volume> volume;
    std::string messages;
};

// A volume read on its own (no library, no map: coordinates only).
LoadedVolume loadVolume(const char* tag, const std::string& attributes, const std::string& children = "")
{
    // Attributes and children are pasted in unescaped, so callers pass ready XML. The attributes
    // "radius='5'" with tag sphere and no children give "<sphere radius='5'></sphere>".
    const std::string document = std::string("<") + tag + " " + attributes + ">" + children + "</" + tag + ">";
    auto element = parseElement(document.c_str());
    Text messages;
    // The shape is handed to the constructor separately from the element, so it has to be derived
    // from the same tag. Any tag other than "sphere" is loaded as an ellipsoid.
    const Volume::Shape shape = std::string(tag) == "sphere" ? Volume::ShapeSphere : Volume::ShapeEllipsoid;
    LoadedVolume result{std::make_unique<Volume>(*element, messages, shape, nullptr, nullptr), {}};
    // The constructor writes into the local Text, so the messages can be taken over only after the
    // volume exists, and as a string that outlives this function.
    result.messages = str(messages);
    return result;
}

// Supplies the required centre and colour, so callers must not pass center or color themselves: a
// repeated attribute makes a volume invalid. An invalid volume is reported but still returned, and
// the caller goes on to read its fields.
LoadedVolume validVolume(const char* tag, const std::string& attributes)
{
    LoadedVolume v = loadVolume(tag, "center=\"0,0,0\" color=\"red\" " + attributes);
    EXPECT_TRUE(v.volume->valid) << tag << " " << attributes << "\n" << v.messages;
    return v;
}

// The volumes of a map of radius 1 (scene units equal light years), in document order.
ElementMap volumeMap(const std::string& children, const std::string& attributes = "")
{
    ElementMap m = elementMap(children, attributes);
    EXPECT_TRUE(m.map->valid) << m.messages;
    return m;
}

} // namespace

TEST(Volume, SphereDefaultsAndColours)
{
    // An eight-digit colour starts with the alpha: 80 is 128 of 255, followed by ff for red, 00
    // for green and 00 for blue.
    LoadedVolume s = loadVolume("sphere", "name=\"Blase\" center=\"1,2,3\" radius=\"5\" color=\"#80ff0000\"");
    ASSERT_TRUE(s.volume->valid) << s.messages;
    const Volume& v = *s.volume;
    EXPECT_TRUE(v.isSphere());
    // The centre 1,2,3 arrives as (1, 3, 2), because the document's third component is the
    // vertical one and the scene keeps that second.
    expectNear(v.centre, 1, 3, 2);
    // A sphere stores its radius in all three axes, so code that reads axes needs no separate
    // radius.
    expectNear(v.axes, 5, 5, 5);
    EXPECT_FLOAT_EQ(v.colour.r, 1.0f);
    EXPECT_FLOAT_EQ(v.colour.g, 0.0f);
    EXPECT_FLOAT_EQ(v.colour.a, 128.0f / 255.0f);
    // Without color_text the caption colour is the colour lightened towards white.
    expectNear(v.captionColour, 1.0f, 0.7f, 0.7f);
    EXPECT_FALSE(v.captionColourGiven);
    EXPECT_EQ(str(v.label), "Blase");
    EXPECT_EQ(std::string(v.displayName()), "Blase");
    EXPECT_TRUE(v.status);
    EXPECT_FALSE(v.nocaption);
    // Without a phase attribute all 32 bits are set, which makes the volume match any phase mask
    // except 0.
    EXPECT_EQ(v.phaseMask, 0xFFFFFFFFu);
    // The default orientation is the x axis. Ellipsoids given without an orientation in the tests
    // below therefore have their first axis along x.
    expectNear(v.orientation, 1, 0, 0);
    expectNear(v.rotation, 0, 0, 0);
    EXPECT_EQ(v.node.kind(), DepthNode::KindVolume);
    // The depth node points back to the volume that contains it, so the address must be that of
    // the heap object held by the unique_ptr.
    EXPECT_EQ(v.node.owner(), s.volume.get());
    // Reading an element alone neither marks a volume exclusive nor counts objects for it; both
    // values are filled in by the map.
    EXPECT_FALSE(v.exclusive);
    EXPECT_EQ(v.assignedCount, 0);

    LoadedVolume t = validVolume("sphere", "name=\"Blase\" label=\"Zone\" color_text=\"blue\" status=\"no\" "
                                           "nocaption=\"yes\" phase=\"1,3-5\"");
    EXPECT_EQ(str(t.volume->label), "Zone");
    expectNear(t.volume->captionColour, 0, 0, 1);
    EXPECT_TRUE(t.volume->captionColourGiven);
    EXPECT_FALSE(t.volume->status);
    EXPECT_TRUE(t.volume->nocaption);
    // Phase n is bit n - 1. The set 1,3-5 gives bits 0, 2, 3 and 4, that is 1 + 4 + 8 + 16 = 29 =
    // 0x1D.
    EXPECT_EQ(t.volume->phaseMask, 0x1Du);

    // The translation is subtracted from the centre: (10, 10, 10) less (1, 3, 2).
    LoadedVolume moved = loadVolume("sphere", "center=\"10,10,10\" translate=\"1,2,3\" color=\"red\"");
    ASSERT_TRUE(moved.volume->valid) << moved.messages;
    expectNear(moved.volume->centre, 9, 7, 8);
    // With neither a label nor a name to fall back on, the label is empty and the volume is still
    // valid.
    EXPECT_EQ(str(moved.volume->label), "");
}

TEST(Volume, EllipsoidShapeValues)
{
    struct Axes {
        const char* value;
        Vec3 axes;
    };
    // Two values a,b become (a, b, a), while three values a,b,c are swapped like a position to (a,
    // c, b). So 4,2 gives (4, 2, 4) and 4,2,3 gives (4, 3, 2). Commas and blanks both separate,
    // and a fourth value is ignored rather than rejected.
    const Axes axes[] = {
        {"4,2", {4, 2, 4}},          {"4,2,3", {4, 3, 2}},   {"4 2", {4, 2, 4}},
        {" 4 , 2 , 3 ", {4, 3, 2}}, {"4,2,3,9", {4, 3, 2}}, {"0.5 1e3", {0.5f, 1000, 0.5f}},
    };
    for (const Axes& a : axes) {
        LoadedVolume v = validVolume("ellipsoid", std::string("axes=\"") + a.value + "\"");
        expectNear(v.volume->axes, a.axes.x, a.axes.y, a.axes.z, a.value);
    }

    struct Direction {
        const char* attribute;
        Vec3 expected;
    };
    // Each non-zero component of a unit vector halfway between two axes, as 1/sqrt(2) = sqrt(0.5).
    const float h = std::sqrt(0.5f);
    const float pi = std::numbers::pi_v<float>;
    // For 0,3,4 the swap gives (0, 4, 3), and dividing by the length 5 gives (0, 0.8, 0.6). A zero
    // vector stays zero instead of being divided by its length. The square of 1e30 exceeds the
    // float range, so that case fails if the length is computed in float without scaling first.
    // Angles are radians unless the degree sign, byte B0, follows: 90 with the sign is pi/2, while
    // a plain 1.5 stays 1.5.
    const Direction directions[] = {
        // Second and third components swapped, then to length 1.
        {"orientation=\"0,3,4\"", {0, 0.8f, 0.6f}},
        {"orientation=\"0,0,0\"", {0, 0, 0}},
        {"orientation=\"1e30,0,1e30\"", {h, h, 0}},
        {"orientation=\"-2,0,0\"", {-1, 0, 0}},
        {"rotation=\"90\xB0,0,0\"", {pi / 2, 0, 0}},
        {"rotation=\"0,1.5,0\"", {0, 0, 1.5f}},
        {"rotation=\"0, 0 ,45 \xB0\"", {0, pi / 4, 0}},
    };
    for (const Direction& d : directions) {
        LoadedVolume v = validVolume("ellipsoid", d.attribute);
        // The attribute text itself selects the field to compare, so a new entry has to begin with
        // the attribute name; whatever does not start with "orientation" is checked against
        // rotation.
        const Vec3& got = std::string(d.attribute).starts_with("orientation") ? v.volume->orientation : v.volume->rotation;
        expectNear(got, d.expected.x, d.expected.y, d.expected.z, d.attribute);
    }
}

TEST(Volume, BadValuesFailWithTheirMessage)
{
    struct Case {
        const char* tag;
        std::string attributes;
        const char* attribute; // the one reported invalid
    };
    // Each case holds exactly one fault, because the whole message text is compared. Out of range
    // is meant in float: 1e300 is a valid double but still fails. Phases end at 32, the width of
    // the mask, and 1-3,2 fails since the range already contains 2. In the last case both
    // positions fit a float, but 3e38 less -3e38 is 6e38, above the limit of about 3.4e38, and the
    // translation is blamed.
    const Case cases[] = {
        // Attributes of the other shape.
        {"sphere", "orientation=\"1,0,0\"", "orientation"},
        {"sphere", "rotation=\"0,0,0\"", "rotation"},
        {"sphere", "axes=\"1,2\"", "axes"},
        {"ellipsoid", "radius=\"5\"", "radius"},
        // Radius.
        {"sphere", "radius=\"0\"", "radius"},
        {"sphere", "radius=\"-1\"", "radius"},
        {"sphere", "radius=\"1e39\"", "radius"},
        {"sphere", "radius=\"\"", "radius"},
        // Axes: one value, values not above 0, garbage, beyond the float range.
        {"ellipsoid", "axes=\"4\"", "axes"},
        {"ellipsoid", "axes=\"4,0\"", "axes"},
        {"ellipsoid", "axes=\"-4,2\"", "axes"},
        {"ellipsoid", "axes=\"4,2,0\"", "axes"},
        {"ellipsoid", "axes=\"4,2,\"", "axes"},
        {"ellipsoid", "axes=\"4,2x\"", "axes"},
        {"ellipsoid", "axes=\"4, 2 x\"", "axes"},
        {"ellipsoid", "axes=\"\"", "axes"},
        {"ellipsoid", "axes=\"nan,1\"", "axes"},
        {"ellipsoid", "axes=\"1e39,1\"", "axes"},
        // Direction and angle vectors.
        {"ellipsoid", "orientation=\"1,0\"", "orientation"},
        {"ellipsoid", "orientation=\"\"", "orientation"},
        {"ellipsoid", "orientation=\"a,b,c\"", "orientation"},
        {"ellipsoid", "orientation=\"1e300,0,0\"", "orientation"},
        {"ellipsoid", "orientation=\"nan,0,0\"", "orientation"},
        {"ellipsoid", "rotation=\"90\xB0,0\"", "rotation"},
        {"ellipsoid", "rotation=\"1e39,0,0\"", "rotation"},
        {"ellipsoid", "rotation=\"inf,0,0\"", "rotation"},
        // Colours.
        {"sphere", "color=\"\" radius=\"1\"", "color"},
        {"sphere", "color=\"xyz\"", "color"},
        {"sphere", "color=\"#123456789\"", "color"},
        {"sphere", "color_text=\"nope\"", "color_text"},
        // Phase sets: empty, repeated, out of range, reversed, malformed.
        {"sphere", "phase=\"\"", "phase"},
        {"sphere", "phase=\"2,2\"", "phase"},
        {"sphere", "phase=\"1-3,2\"", "phase"},
        {"sphere", "phase=\"33\"", "phase"},
        {"sphere", "phase=\"5-3\"", "phase"},
        {"sphere", "phase=\"99999999999\"", "phase"},
        {"sphere", "phase=\"1;2\"", "phase"},
        {"sphere", "phase=\"1,\"", "phase"},
        // Flags.
        {"sphere", "status=\"No\"", "status"},
        {"sphere", "nocaption=\"1\"", "nocaption"},
        // Positions.
        {"sphere", "translate=\"x\"", "translate"},
        {"sphere", "center=\"3e38,0,0\" translate=\"-3e38,0,0\"", "translate"},
    };
    for (const Case& c : cases) {
        // The required centre and colour, unless the case gives its own.
        std::string attributes = "name=\"V\" " + c.attributes;
        // Adding a second center would bring its own message about a repeated attribute and spoil
        // the exact comparison below.
        if (c.attributes.find("center=") == std::string::npos)
            attributes += " center=\"0,0,0\"";
        // The search text includes the equals sign, so color_text= does not match and the
        // color_text case still receives its required colour.
        if (c.attributes.find("color=") == std::string::npos)
            attributes += " color=\"red\"";
        LoadedVolume v = loadVolume(c.tag, attributes);
        EXPECT_FALSE(v.volume->valid) << c.tag << " " << c.attributes;
        // Equality instead of a search also proves that one bad value causes no follow-up
        // messages.
        EXPECT_EQ(v.messages, invalidValue(c.tag, "V", c.attribute)) << c.tag << " " << c.attributes;
    }

    // Centres beyond the float range, missing attributes, children.
    struct Whole {
        const char* tag;
        const char* attributes;
        const char* children;
        std::string messages;
    };
    // Reading goes on after a fault: an ellipsoid lacking both centre and colour reports both,
    // centre first, and two repeated attributes give two lines in the order of their repetition.
    // An element without a name is reported with the tag alone in the prefix.
    const Whole wholes[] = {
        {"sphere", "name=\"V\" center=\"1e39,0,0\" color=\"red\"", "", invalidValue("sphere", "V", "center")},
        {"sphere", "name=\"V\" center=\"\" color=\"red\"", "", invalidValue("sphere", "V", "center")},
        {"ellipsoid", "name=\"V\" axes=\"1,2\"", "",
         missingAttribute("ellipsoid", "V", "center") + missingAttribute("ellipsoid", "V", "color")},
        {"sphere", "center=\"0,0,0\" color=\"red\"", "<label/>", prefixOf("sphere") + "unerlaubtes Kind-Tag label\n"},
        {"sphere", "name=\"V\" center=\"0,0,0\" color=\"red\" groesse=\"3\"", "",
         prefixOf("sphere", "V") + "unbekanntes Attribut groesse\n"},
        // Repeated attributes.
        {"ellipsoid", "name=\"V\" center=\"0,0,0\" color=\"red\" axes=\"1,2\" phase=\"1\" axes=\"3,4\" phase=\"2\"", "",
         prefixOf("ellipsoid", "V") + "doppeltes Attribut axes\n" + prefixOf("ellipsoid", "V") +
             "doppeltes Attribut phase\n"},
    };
    for (const Whole& w : wholes) {
        LoadedVolume v = loadVolume(w.tag, w.attributes, w.children);
        EXPECT_FALSE(v.volume->valid) << w.attributes;
        EXPECT_EQ(v.messages, w.messages) << w.attributes;
    }
}

TEST(Volume, CentresNameEarlierObjects)
{
    // Names are found regardless of case, so sol matches Sol, and the unnamed galaxy is reached
    // through its Messier number as M 31. The order of the elements matters: Wega is defined after
    // the sphere that refers to it.
    ElementMap m = elementMap("<system name=\"Sol\" position=\"10,0,0\"/>"
                              "<galaxy name=\"\" messier=\"31\" position=\"0,5,0\"/>"
                              "<sphere name=\"S\" center=\"sol\" radius=\"1\" color=\"red\"/>"
                              "<ellipsoid name=\"E\" center=\"M 31\" axes=\"1,1\" color=\"red\"/>"
                              "<sphere name=\"T\" center=\"Wega\" radius=\"1\" color=\"red\"/>"
                              "<system name=\"Wega\" position=\"0,0,0\"/>",
                              "", "10");
    // One failed volume makes the whole map invalid, yet the two good ones are kept and can be
    // checked below.
    EXPECT_FALSE(m.map->valid);
    // A name defined later is not known yet; the failed volume is dropped without a line of the map.
    EXPECT_EQ(m.messages, invalidValue("sphere", "T", "center"));
    ASSERT_EQ(m.map->volumes.size(), 2u);
    // The map's radius is 10, so the system at x = 10 lies at 1 in scene units. The galaxy's 5 is
    // the document's second component and ends up as 0.5 in the third.
    expectNear(m.map->volumes[0]->centre, 1, 0, 0);
    expectNear(m.map->volumes[1]->centre, 0, 0, 0.5f);
}

TEST(Volume, SceneUnits)
{
    // Scale 2 and radius 20 make one light year 2 / 20 = 0.1 scene units. Centre 10 becomes 1,
    // radius 5 becomes 0.5, and the axes 4,2,3 become (0.4, 0.3, 0.2) after the swap.
    ElementMap m = elementMap("<sphere center=\"10,0,0\" radius=\"5\" color=\"red\"/>"
                              "<ellipsoid center=\"0,0,10\" axes=\"4,2,3\" color=\"red\"/>",
                              "scale=\"2\"", "20");
    ASSERT_TRUE(m.map->valid) << m.messages;
    ASSERT_EQ(m.map->volumes.size(), 2u);
    const Volume& s = *m.map->volumes[0];
    expectNear(s.centre, 1, 0, 0);
    expectNear(s.axes, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(s.boundingRadius, 0.5f);
    const Volume& e = *m.map->volumes[1];
    expectNear(e.centre, 0, 1, 0);
    expectNear(e.axes, 0.4f, 0.3f, 0.2f);
    // The bounding radius is in scene units too and here equals the largest axis, 0.4.
    EXPECT_FLOAT_EQ(e.boundingRadius, 0.4f);
    Text info;
    m.map->writeInfo(info, false, 0);
    EXPECT_NE(str(info).find("Drahtmodelle:\t2\n"), std::string::npos) << str(info);
}

TEST(Volume, ContainsPoint)
{
    ElementMap m = volumeMap("<sphere center=\"0,0,0\" radius=\"5\" color=\"red\"/>"
                             "<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>"
                             "<ellipsoid center=\"0,0,0\" axes=\"4,2\" orientation=\"0,0,1\" color=\"red\"/>"
                             "<ellipsoid center=\"1,0,0\" color=\"red\"/>");
    ASSERT_EQ(m.map->volumes.size(), 4u);
    struct Case {
        int volume;
        Vec3 point; // scene order: x, vertical, depth
        bool inside;
    };
    // The ellipsoid cases follow (along / 4)^2 + (across / 2)^2 <= 1. The point (2, 1.7, 0) gives
    // 0.25 + 0.7225 = 0.9725 and is inside; (2, 1.8, 0) gives 0.25 + 0.81 = 1.06 and is outside.
    // For the sphere, (3, 4, 0) is at distance exactly 5.
    const Case cases[] = {
        // Sphere of radius 5: the surface counts as inside.
        {0, {5, 0, 0}, true},
        {0, {5.0001f, 0, 0}, false},
        {0, {3, 4, 0}, true},
        {0, {3, 4, 0.01f}, false},
        {0, {0, 0, 0}, true},
        // Ellipsoid '4,2' along x: half-length 4 along it, radius 2 across.
        {1, {4, 0, 0}, true},
        {1, {-4, 0, 0}, true},
        {1, {4.01f, 0, 0}, false},
        {1, {0, 2, 0}, true},
        {1, {0, 2.01f, 0}, false},
        {1, {2, 1.7f, 0}, true},
        {1, {2, 1.8f, 0}, false},
        // A body of revolution: across the orientation the second axis counts, not the third.
        {1, {0, 0, 2}, true},
        {1, {0, 0, 3}, false},
        // Oriented vertically (the document's third component).
        {2, {0, 4, 0}, true},
        {2, {4, 0, 0}, false},
        {2, {2, 0, 0}, true},
        {2, {0, 0, 2.01f}, false},
        // Without axes nothing is inside, not even the centre.
        {3, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.map->volumes[static_cast<size_t>(c.volume)]->containsPoint(c.point), c.inside)
            << "volume " << c.volume << " at " << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(Volume, Overlaps)
{
    struct Case {
        const char* a;
        const char* b;
        bool overlap;
    };
    // The distance must be strictly less than the sum of the extents: two unit spheres 2 apart
    // only touch, while 1.99 apart they overlap. For two ellipsoids the direction is not
    // considered. Axes 4,2 and 1,3 give 4 + 3 = 7, so a distance of 6.9 counts as overlapping,
    // although along x the bodies reach only 4 + 1 = 5.
    const Case cases[] = {
        // Two spheres: below the sum of the radii.
        {"<sphere center=\"0,0,0\" radius=\"1\" color=\"red\"/>", "<sphere center=\"2,0,0\" radius=\"1\" color=\"red\"/>", false},
        {"<sphere center=\"0,0,0\" radius=\"1\" color=\"red\"/>", "<sphere center=\"1.99,0,0\" radius=\"1\" color=\"red\"/>", true},
        // Ellipsoid '4,2' along x and a sphere of radius 1.
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>", "<sphere center=\"5.5,0,0\" radius=\"1\" color=\"red\"/>", false},
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>", "<sphere center=\"4.5,0,0\" radius=\"1\" color=\"red\"/>", true},
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>", "<sphere center=\"0,3.5,0\" radius=\"1\" color=\"red\"/>", false},
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>", "<sphere center=\"0,2.9,0\" radius=\"1\" color=\"red\"/>", true},
        // A flat ellipsoid, short along its orientation: the distance along it decides.
        {"<ellipsoid center=\"0,0,0\" axes=\"1,4\" color=\"red\"/>", "<sphere center=\"2.5,0,0\" radius=\"1\" color=\"red\"/>", false},
        {"<ellipsoid center=\"0,0,0\" axes=\"1,4\" color=\"red\"/>", "<sphere center=\"1.9,0,0\" radius=\"1\" color=\"red\"/>", true},
        // Oriented vertically.
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" orientation=\"0,0,1\" color=\"red\"/>",
         "<sphere center=\"4.5,0,0\" radius=\"1\" color=\"red\"/>", false},
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" orientation=\"0,0,1\" color=\"red\"/>",
         "<sphere center=\"0,0,4.5\" radius=\"1\" color=\"red\"/>", true},
        // Two ellipsoids: the larger of their first two axes.
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>", "<ellipsoid center=\"6.9,0,0\" axes=\"1,3\" color=\"red\"/>", true},
        {"<ellipsoid center=\"0,0,0\" axes=\"4,2\" color=\"red\"/>", "<ellipsoid center=\"7,0,0\" axes=\"1,3\" color=\"red\"/>", false},
    };
    for (const Case& c : cases) {
        ElementMap m = volumeMap(std::string(c.a) + c.b);
        // Both volumes are indexed next, so a count other than two has to end the test here.
        ASSERT_EQ(m.map->volumes.size(), 2u) << m.messages;
        const Volume& a = *m.map->volumes[0];
        const Volume& b = *m.map->volumes[1];
        EXPECT_EQ(Volume::overlaps(a, b), c.overlap) << c.a << c.b;
        // The result must not depend on the argument order, also for a mixed pair of sphere and
        // ellipsoid.
        EXPECT_EQ(Volume::overlaps(b, a), c.overlap) << c.b << c.a;
    }
}

TEST(Volume, ExclusiveVolumesAndAssignment)
{
    // A and B are 3 apart with radii adding up to 4, so they overlap; E and F are 2 apart with a
    // sum of 2 and only touch. S1 lies in A, S2 in C, S3 in the switched-off D, S4 at distance 1
    // from both E and F, S5 in F alone and S6 in none.
    ElementMap m = volumeMap("<sphere name=\"A\" center=\"0,0,0\" radius=\"2\" phase=\"1\" color=\"red\"/>"
                             "<sphere name=\"B\" center=\"3,0,0\" radius=\"2\" phase=\"1\" color=\"red\"/>"
                             "<sphere name=\"C\" center=\"10,0,0\" radius=\"1\" phase=\"2\" color=\"red\"/>"
                             "<sphere name=\"D\" center=\"20,0,0\" radius=\"1\" status=\"no\" color=\"red\"/>"
                             "<sphere name=\"E\" center=\"30,0,0\" radius=\"1\" color=\"red\"/>"
                             "<sphere name=\"F\" center=\"32,0,0\" radius=\"1\" color=\"red\"/>"
                             "<system name=\"S1\" position=\"1,0,0\"/><system name=\"S2\" position=\"10.5,0,0\"/>"
                             "<system name=\"S3\" position=\"20,0,0\"/><system name=\"S4\" position=\"31,0,0\"/>"
                             "<system name=\"S5\" position=\"31.5,0,0\"/><system name=\"S6\" position=\"50,0,0\"/>",
                             "phases=\"2\"");
    MapDocument& map = *m.map;
    ASSERT_EQ(map.volumes.size(), 6u);
    ASSERT_EQ(map.stellarObjects.size(), 6u);
    // Gives one character per object, the volume's name or a dash, so the assignment of the whole
    // map reads as a string in the order S1 to S6.
    auto volumeOf = [&](size_t object) -> std::string {
        const Volume* v = map.stellarObjects[object]->containingVolume;
        return v == nullptr ? "-" : str(v->name);
    };
    auto assignments = [&]() {
        std::string s;
        for (size_t i = 0; i < map.stellarObjects.size(); ++i)
            s += volumeOf(i);
        return s;
    };
    // The digits are written without separators, in the order A to F. This stays readable only
    // while each count is below ten.
    auto counts = [&]() {
        std::string s;
        for (const auto& v : map.volumes)
            s += std::to_string(v->assignedCount);
        return s;
    };

    // The map is finished in its first phase: A and B overlap, so neither is exclusive; C is of
    // the other phase and D has no status. S4 lies on the rims of E and F: the first wins the tie.
    EXPECT_EQ(assignments(), "---EF-");
    EXPECT_EQ(counts(), "000011");
    for (const auto& v : map.volumes)
        EXPECT_EQ(v->exclusive, v->name == "E" || v->name == "F") << str(v->name);

    // The argument is a phase mask, so 2u means the second phase. C now matches, E and F match
    // through their full masks, A and B belong to phase 1 and D is off: three volumes.
    EXPECT_EQ(map.updateExclusiveVolumes(2u), 3);
    // Finishing the map has already counted S4 and S5. Zeroing the counts makes the string below
    // show this assignment alone.
    for (const auto& v : map.volumes)
        v->assignedCount = 0;
    // Returns the number of objects placed: S2 in C, S4 in E and S5 in F.
    EXPECT_EQ(map.assignToVolumes(), 3);
    EXPECT_EQ(assignments(), "-C-EF-");
    EXPECT_EQ(counts(), "001011");

    // Without any phase nothing is exclusive, and objects leave their former volumes.
    EXPECT_EQ(map.updateExclusiveVolumes(0u), 0);
    // Nothing can be assigned now, but the call is still needed, since it clears the pointers left
    // by the previous assignment.
    EXPECT_EQ(map.assignToVolumes(), 0);
    EXPECT_EQ(assignments(), "------");

    // A map without phases takes every volume.
    ElementMap all = volumeMap("<sphere name=\"A\" center=\"0,0,0\" radius=\"2\" phase=\"3\" color=\"red\"/>"
                               "<system name=\"S\" position=\"1,0,0\"/>");
    // The volume names phase 3, which this map does not have. With no phases declared, the mask
    // does not exclude it.
    EXPECT_TRUE(all.map->volumes[0]->exclusive);
    EXPECT_EQ(all.map->stellarObjects[0]->containingVolume, all.map->volumes[0].get());
}

TEST(Volume, NamesOfContainingVolumes)
{
    // A volume's name may list several names separated by commas, so "A, B" contributes two. The
    // later b counts as a repetition regardless of case and the first spelling stays, the unnamed
    // sphere adds nothing, and Fern does not reach the point.
    ElementMap m = volumeMap("<sphere name=\"A, B\" center=\"0,0,0\" radius=\"2\" color=\"red\"/>"
                             "<ellipsoid name=\"b\" center=\"0,0,0\" axes=\"3,3\" color=\"red\"/>"
                             "<sphere center=\"0,0,0\" radius=\"2\" color=\"red\"/>"
                             "<sphere name=\"Fern\" center=\"9,0,0\" radius=\"1\" color=\"red\"/>");
    NameList names;
    m.map->volumeNamesContaining(Vec3{1, 0, 0}, names);
    Text joined;
    names.joinNames(joined, 0, -1, "|");
    EXPECT_EQ(str(joined), "A|B");
}

TEST(Volume, LibraryLookups)
{
    ElementsInstallDir install;
    const std::string library = "<library file=\"elements.sxlib\"/>";
    // The line reported when the library is read stands before any other message, so each expected
    // text below starts with it.
    const std::string read = libraryRead("elements.sxlib");
    // The element's own attributes take precedence over the entry's: the sphere keeps the library
    // radius but gets its own name and colour. The lookup zigarre finds Zigarre regardless of
    // case.
    ElementMap ok = elementMap(library + "<sphere lookup=\"Blase\" name=\"Eigene\" color=\"lime\"/>"
                                         "<ellipsoid lookup=\"zigarre\"/>");
    ASSERT_TRUE(ok.map->valid) << ok.messages;
    EXPECT_EQ(ok.messages, read);
    ASSERT_EQ(ok.map->volumes.size(), 2u);
    const Volume& s = *ok.map->volumes[0];
    EXPECT_EQ(str(s.name), "Eigene");
    // The label follows the element's new name, not the name of the library entry.
    EXPECT_EQ(str(s.label), "Eigene");
    expectNear(s.axes, 5, 5, 5);
    EXPECT_FLOAT_EQ(s.colour.g, 1.0f);
    EXPECT_FLOAT_EQ(s.colour.r, 0.0f);
    const Volume& e = *ok.map->volumes[1];
    expectNear(e.axes, 4, 2, 4);
    expectNear(e.orientation, 0, 1, 0);
    EXPECT_FLOAT_EQ(e.colour.b, 1.0f);

    struct Case {
        std::string children;
        std::string messages;
    };
    // A wrong type is reported with the entry's spelling and its actual type, whether that is the
    // other shape or no volume at all. A colour on the element does not make up for one missing in
    // the entry, and that message gives the entry's line in the library.
    const Case cases[] = {
        {"<sphere lookup=\"Zigarre\"/>", "Typkonflikt: sphere Zigarre vs. ellipsoid aus der Bibliothek\n"},
        {"<ellipsoid lookup=\"Blase\"/>", "Typkonflikt: ellipsoid Blase vs. sphere aus der Bibliothek\n"},
        {"<sphere lookup=\"Andromeda\"/>", "Typkonflikt: sphere Andromeda vs. galaxy aus der Bibliothek\n"},
        // The entry needs the required attributes itself.
        {"<sphere lookup=\"Farblos\" color=\"red\"/>", "<sphere> (Farblos, Zeile 8): fehlendes notwendiges Attribut color\n"},
        {"<sphere lookup=\"Nix\"/>", prefixOf("sphere") + "Objekt nicht gefunden: Nix\n"},
        {"<ellipsoid lookup=\"\"/>", prefixOf("ellipsoid") + "Fehler im Attribut lookup\n"},
        // The entry's shape values are checked against the element's shape too.
        {"<sphere lookup=\"Blase\" axes=\"1,2\"/>", invalidValue("sphere", "Blase", "axes")},
    };
    for (const Case& c : cases) {
        ElementMap f = elementMap(library + c.children);
        EXPECT_FALSE(f.map->valid) << c.children;
        EXPECT_EQ(f.messages, read + c.messages) << c.children;
        // A failed lookup leaves no half-filled volume behind in the map.
        EXPECT_TRUE(f.map->volumes.empty()) << c.children;
    }

    // A translated library: (11, 13, 12) less (1, 3, 2); an entry's own translation stays.
    ElementMap shifted = elementMap("<library file=\"shifted.sxlib\" translate=\"1,2,3\"/>"
                                    "<sphere lookup=\"Verschobene Blase\"/><ellipsoid lookup=\"Verschobenes Ei\"/>");
    ASSERT_TRUE(shifted.map->valid) << shifted.messages;
    expectNear(shifted.map->volumes[0]->centre, 10, 10, 10);
    expectNear(shifted.map->volumes[1]->centre, 11, 12, 12);
}

TEST(Volume, LegendListing)
{
    struct Case {
        const char* attributes;
        uint32_t mask;
        bool listed;
    };
    // The mask 1 stands for the first phase and 2 for the second, so a volume of phase 2 is listed
    // only when its bit is in the mask. The label decides, not the name: "1. Zone" is left out
    // while it also serves as the label, but appears once a different label is given.
    const Case cases[] = {
        {"name=\"Zone\"", 1, true},
        {"name=\"Zone\" nocaption=\"yes\"", 1, false},
        {"name=\"Zone\" phase=\"2\"", 1, false},
        {"name=\"Zone\" phase=\"2\"", 2, true},
        {"name=\"\"", 1, false},
        {"name=\"1. Zone\"", 1, false},
        {"name=\"1. Zone\" label=\"Erste Zone\"", 1, true},
        // Switching a volume off keeps it in the legend (grey).
        {"name=\"Zone\" status=\"off\"", 1, true},
    };
    for (const Case& c : cases) {
        LoadedVolume v = validVolume("sphere", c.attributes);
        EXPECT_EQ(v.volume->listedInLegend(c.mask), c.listed) << c.attributes << " mask " << c.mask;
    }
}

TEST(Volume, FixtureMap)
{
    ElementsInstallDir install;
    Settings settings;
    DocumentLoad load = loadFixtureMap("volumes.sxmap", settings);
    // The map is dereferenced right after this, so any other outcome has to stop the test here.
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << str(load.messages);
    EXPECT_EQ(str(load.messages), opening("volumes.sxmap") + libraryRead("elements.sxlib"));
    MapDocument& map = *load.map;
    ASSERT_EQ(map.volumes.size(), 4u);
    const Volume& home = *map.volumes[0];
    const Volume& wega = *map.volumes[1];
    const Volume& corridor = *map.volumes[2];
    const Volume& cigar = *map.volumes[3];
    EXPECT_FLOAT_EQ(home.colour.b, 1.0f);
    EXPECT_FLOAT_EQ(home.colour.a, 64.0f / 255.0f);
    // Lightening raises a component of 0 to 0.7 and leaves 1 at 1, so blue (0, 0, 1) becomes (0.7,
    // 0.7, 1).
    expectNear(home.captionColour, 0.7f, 0.7f, 1.0f);
    // The library entry's radius and colour at the element's centre, under the element's name.
    EXPECT_EQ(str(wega.label), "Wegablase");
    expectNear(wega.centre, 0.25f, 0, 0);
    // The map's radius is 100 light years, so the entry's radius of 5 becomes 5 / 100 = 0.05.
    expectNear(wega.axes, 0.05f, 0.05f, 0.05f);
    EXPECT_FLOAT_EQ(wega.colour.r, 1.0f);
    expectNear(corridor.axes, 0.2f, 0.03f, 0.2f);
    expectNear(corridor.rotation, 0, std::numbers::pi_v<float> / 2, 0);
    expectNear(corridor.captionColour, 1, 1, 1);
    // Only bit 1 is set, so the corridor takes part in the second phase alone.
    EXPECT_EQ(corridor.phaseMask, 2u);
    expectNear(cigar.centre, 0, 0, 0.4f);
    expectNear(cigar.orientation, 0, 1, 0);
    EXPECT_TRUE(cigar.nocaption);

    // The first phase: the corridor belongs to the second one.
    EXPECT_TRUE(home.exclusive);
    EXPECT_TRUE(wega.exclusive);
    EXPECT_FALSE(corridor.exclusive);
    EXPECT_TRUE(cigar.exclusive);
    // The pointers refer to the volumes held by the map itself, so addresses are compared and not
    // names.
    EXPECT_EQ(map.stellarObjects[0]->containingVolume, &home);
    EXPECT_EQ(map.stellarObjects[1]->containingVolume, &wega);
    // In the second phase the corridor overlaps the Wega bubble: only the cigar stays.
    EXPECT_EQ(map.updateExclusiveVolumes(2u), 1);
    // The cigar is the only volume left to own objects and contains neither system, so both lose
    // their assignment.
    EXPECT_EQ(map.assignToVolumes(), 0);

    // Every volume containing a system is named, whatever the phase.
    InfoContext context{&map, &map.mapSettings};
    Text title, second, caption, region, body;
    // Both systems are without a containing volume at this point, so the names in the body must
    // come from testing the position against the volumes. The other texts are only filled because
    // the call needs them.
    map.stellarObjects[1]->writeInfo(context, title, second, caption, region, body, false);
    // The literal is split after 81 because a hexadecimal escape takes in all hex digits that
    // follow, and the E of the next word is one.
    EXPECT_EQ(str(body), "\x81" "Einflussbereiche: \x80 Wegablase, Korridor");

    Text info;
    map.writeInfo(info, true, 0);
    // The wire models are counted over the whole map: four, although the corridor belongs to the
    // second phase only and most of them are not exclusive now. No split is needed after 81 here,
    // since Z is not a hex digit.
    EXPECT_EQ(str(info), "Karte:\t\x81Zonen\x80\nRadius:\t100 LJ\nRasterbreite:\t20 LJ\nstellare Objekte:\t2\n"
                         "Drahtmodelle:\t4\nPhasen:\t2\n");
}
