/*
 * Puts a finite and then several non-finite values into the same document and checks that only the
 * latter are refused, with the expected message. The table behind cases() holds document
 * templates, built partly with map() and inSystem(). withValue() fills in the value, and load()
 * reads the result as a complete MapDocument under the fixture install folder. Each value gets a
 * fresh document, so one refusal cannot hide another.
 */
#include "MapdocFixtures.h"

#include "config/Settings.h"
#include "mapdoc/MapDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every value that becomes a coordinate, a size, an angle or a mass must be finite: NaN and the
// infinities are refused like any other invalid value, so no object of the map ends up with a
// NaN position or an "inf km" size. Each row is one attribute of one kind of element; `$` in the
// document stands for the value. The finite value shows that the document is otherwise sound.
struct Case {
    const char* kind;
    std::string document;
    const char* finite;
    std::vector<const char*> nonFinite;
    const char* message; // the line the refusal gives
};

// Supplies name, center and radius, so the attributes passed in must not repeat them. The rows for
// the map centre and focus write out their own root element, the centre row because its value
// would otherwise be fixed here.
std::string map(const std::string& attributes, const std::string& children = "")
{
    return "<sxmap name=\"M\" center=\"0,0,0\" radius=\"10\" " + attributes + ">" + children + "</sxmap>";
}

// Puts suns and planets where a map accepts them: in a system that is sound by itself, so that a
// refusal can only come from the child.
std::string inSystem(const std::string& children)
{
    return map("", "<system name=\"S\" position=\"0,0,0\">" + children + "</system>");
}

const std::vector<Case>& cases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. The messages are Windows-1252, where \xFC is the u umlaut. Values with a unit ("inf
    // kg", "inf AE") stand beside bare ones, so reading the unit must not let an infinity through.
    // In triples the bad number moves between the components, so checking just the first would not
    // be enough. The discrete points are element text instead of an attribute and have a message
    // of their own.
    static const std::vector<Case> table = {
        // Coordinates.
        {"map centre", "<sxmap name=\"M\" center=\"$\" radius=\"10\"/>", "1,2,3", {"-inf,0,0", "0,nan,0", "0,0,-inf"},
         "ung\xFCltiger Wert f\xFCr Attribut center\n"},
        {"map focus", "<sxmap name=\"M\" center=\"0,0,0\" radius=\"10\" focus=\"$\"/>", "1,2,3", {"0,nan,0", "0,inf,0"},
         "ung\xFCltiger Wert f\xFCr Attribut focus\n"},
        {"system position", map("", "<system name=\"S\" position=\"$\"/>"), "1,2,3", {"0,inf,0", "0,0,nan"},
         "ung\xFCltiger Wert f\xFCr Attribut position\n"},
        {"system translation", map("", "<system name=\"S\" position=\"0,0,0\" translate=\"$\"/>"), "1,2,3",
         {"-inf,0,0", "0,nan,0"}, "ung\xFCltiger Wert f\xFCr Attribut translate\n"},
        {"galaxy position", map("", "<galaxy name=\"G\" position=\"$\"/>"), "1,2,3", {"-inf,0,0"},
         "ung\xFCltiger Wert f\xFCr Attribut position\n"},
        {"scenery centre", map("", "<scenery class=\"sphere\" center=\"$\" radius=\"1\"/>"), "1,2,3",
         {"0,inf,0", "0,nan,0"}, "ung\xFCltiger Wert f\xFCr Attribut center\n"},
        {"library translation", map("", "<library translate=\"$\"/>"), "1,2,3", {"0,inf,0"},
         "ung\xFCltiger Wert f\xFCr Attribut translate\n"},
        {"discrete scenery points", map("", "<scenery class=\"discrete\" variation=\"1,1,1\">$</scenery>"), "1 2 3",
         {"nan 2 3", "1 -nan 3"}, "Syntax-Fehler bei Koordinatenliste\n"},
        {"script translation", map("", "<script name=\"T\"><move lookat=\"0,0,0\" lookTrans=\"$\"/></script>"), "1,2,3",
         {"inf,0,0", "0,nan,0"}, "Fehler im Attribut lookTrans"},
        // Camera and vectors of the map.
        {"map view", map("view=\"$\""), "5,0.5,0.2", {"nan,0.7,0.3", "10,inf,0.3", "10,0.7,-inf"},
         "ung\xFCltiger Wert f\xFCr Attribut view\n"},
        {"map star sizes", map("starSize=\"$\""), "1,2,3", {"inf,1,1", "1,nan,1", "nan"},
         "ung\xFCltiger Wert f\xFCr Attribut starSize\n"},
        // Sizes where the only check was "not negative".
        {"raster width", map("rasterWidth=\"$\""), "2", {"nan"}, "ung\xFCltiger Wert f\xFCr Attribut rasterWidth\n"},
        {"minimum distance", map("minDistance=\"$\""), "0.5", {"nan"}, "ung\xFCltiger Wert f\xFCr Attribut minDistance\n"},
        {"maximum distance", map("maxDistance=\"$\""), "50", {"nan"}, "ung\xFCltiger Wert f\xFCr Attribut maxDistance\n"},
        // Scenery shape.
        {"disk rotation", map("", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"1,1,1\" rotation=\"$\"/>"), "0.1,0,0",
         {"inf,-inf,0", "nan,0,0"}, "ung\xFCltiger Wert f\xFCr Attribut rotation\n"},
        {"ellipsoid orientation", map("", "<scenery class=\"ellipsoid\" center=\"0,0,0\" axes=\"1,1,1\" orientation=\"$\"/>"),
         "1,1,0", {"inf,0,0", "0,nan,0"}, "ung\xFCltiger Wert f\xFCr Attribut orientation\n"},
        {"disk axes", map("", "<scenery class=\"disk\" center=\"0,0,0\" axes=\"$\"/>"), "1,2,3", {"inf,1,1"},
         "ung\xFCltiger Wert f\xFCr Attribut axes\n"},
        {"discrete variation", map("", "<scenery class=\"discrete\" variation=\"$\">1 2 3</scenery>"), "1,1,1",
         {"inf,1,1", "1,nan,1"}, "ung\xFCltiger Wert f\xFCr Attribut variation\n"},
        // Suns.
        {"sun diameter", inSystem("<sun name=\"A\" diameter=\"$\"/>"), "1.4", {"inf", "nan"},
         "ung\xFCltiger Wert f\xFCr Attribut diameter\n"},
        {"sun radius", inSystem("<sun name=\"A\" radius=\"$\"/>"), "0.7", {"inf"}, "ung\xFCltiger Wert f\xFCr Attribut radius\n"},
        {"sun mass", inSystem("<sun name=\"A\" mass=\"$\"/>"), "1", {"inf", "nan", "inf kg"},
         "ung\xFCltiger Wert f\xFCr Attribut mass\n"},
        // Planets: orbit sizes, body sizes, angles and masses.
        {"planet distance", inSystem("<planet name=\"P\" distance=\"$\"/>"), "150", {"inf", "inf AE"},
         "ung\xFCltiger Wert f\xFCr Attribut distance\n"},
        {"planet aphelion", inSystem("<planet name=\"P\" aphelion=\"$\"/>"), "150", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut aphelion\n"},
        {"planet perihelion", inSystem("<planet name=\"P\" perihelion=\"$\"/>"), "150", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut perihelion\n"},
        {"planet revolution", inSystem("<planet name=\"P\" revolution=\"$\"/>"), "365", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut revolution\n"},
        {"planet diameter", inSystem("<planet name=\"P\" diameter=\"$\"/>"), "12700", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut diameter\n"},
        {"planet radius", inSystem("<planet name=\"P\" radius=\"$\"/>"), "6350", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut radius\n"},
        {"planet mass", inSystem("<planet name=\"P\" mass=\"$\"/>"), "1", {"inf", "inf kg"},
         "ung\xFCltiger Wert f\xFCr Attribut mass\n"},
        {"planet gravity", inSystem("<planet name=\"P\" gravity=\"$\"/>"), "1", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut gravity\n"},
        {"planet inclination", inSystem("<planet name=\"P\" inclination=\"$\"/>"), "0.1", {"inf", "-inf", "nan"},
         "ung\xFCltiger Wert f\xFCr Attribut inclination\n"},
        {"planet obliquity", inSystem("<planet name=\"P\" obliquity=\"$\"/>"), "23\xB0", {"inf", "inf\xB0"},
         "ung\xFCltiger Wert f\xFCr Attribut obliquity\n"},
        {"planet height", inSystem("<planet name=\"P\" heightMax=\"$\"/>"), "8848", {"inf"},
         "ung\xFCltiger Wert f\xFCr Attribut heightMax\n"},
    };
    return table;
}

std::string withValue(const std::string& document, const char* value)
{
    // Works on a copy, as the template is used again for the next value. The template must contain
    // the placeholder: with none, find() gives npos and replace() throws std::out_of_range.
    std::string text = document;
    text.replace(text.find('$'), 1, value);
    return text;
}

// Holds copies only, because the map document and its message text are gone once load() returns.
struct Loaded {
    bool valid;
    std::string messages;
};

Loaded load(const std::string& document)
{
    // Declared first and so destroyed last: InstallDir points to the fixture folder for as long as
    // the map document exists, and gets its old value back afterwards.
    FixtureInstallDir install;
    auto root = parseElement(document.c_str());
    Text messages;
    // Default settings keep the result independent of any settings file in the fixture folder.
    MapDocument mapDocument(*root, messages, Settings());
    return {mapDocument.valid, str(messages)};
}

TEST(NonFiniteValues, AreRefusedWhereTheyBecomeGeometry)
{
    // The map centre row, for example, loads four documents: one with "1,2,3" and one for each of
    // its three bad values.
    for (const Case& c : cases()) {
        // If this load failed, the refusals below would prove nothing, since the document could be
        // broken for another reason.
        const Loaded sound = load(withValue(c.document, c.finite));
        EXPECT_TRUE(sound.valid) << c.kind << ": " << sound.messages;
        // The message must be absent here, so that finding it below can be put down to the
        // non-finite value.
        EXPECT_EQ(sound.messages.find(c.message), std::string::npos) << c.kind;
        for (const char* value : c.nonFinite) {
            const Loaded refused = load(withValue(c.document, value));
            EXPECT_FALSE(refused.valid) << c.kind << " = " << value;
            // Searched for instead of compared, because the reader puts the element and its line
            // in front, and the enclosing elements may add lines of their own after it.
            EXPECT_NE(refused.messages.find(c.message), std::string::npos)
                << c.kind << " = " << value << ": " << refused.messages;
        }
    }
}

} // namespace
