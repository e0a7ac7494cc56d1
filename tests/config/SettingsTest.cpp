/*
 * Checks the settings object from its built-in key tables to a file on disk. Documents go through
 * loadText into a Settings object, and the tests compare the result, the exact message text and
 * the values left behind. Loading parses the whole document, applies the entries in order up to
 * the first bad one and then validates the joystick texts, so a failed load can still have changed
 * values. Expected messages are written in a one-byte code page, with \xFC for the u umlaut.
 */
#include "config/Settings.h"

#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Loaded {
    bool ok;
    std::string messages;
};

// The caller keeps the settings object, so a test can see which values a failed load left behind.
// The document is needed only during this call, which is why a temporary from wrap will do.
Loaded loadText(Settings& settings, const char* document)
{
    XmlStringReader reader(document);
    Text messages;
    bool ok = settings.load(reader, messages);
    return {ok, messages.c_str()};
}

std::string wrap(const std::string& entries) { return "<?xml version=\"1.0\"?>\n<config>\n" + entries + "\n</config>\n"; }

// Joins a null-terminated list with single spaces, so one comparison covers spelling, order and
// number of the keys. An empty list gives an empty string.
std::string listOf(const char* const* names)
{
    std::string s;
    for (int i = 0; names[i] != nullptr; ++i)
        s += std::string(i ? " " : "") + names[i];
    return s;
}

} // namespace

// The key lists are data every other part relies on by index and by name: check them against
// the table as written, names, order, defaults and ranges.
TEST(Settings, KeyTablesDefaultsAndRanges)
{
    Settings s;
    EXPECT_EQ(listOf(s.boolNames()),
              "showNEWS showCoordSys showRaster showVolumes showFilledVolumes showLines showUplines "
              "showLabels showAllLabels showAlternativeLabels showXtraLabels showHalos "
              "showLegendVolumes showLegendAffiliations showInfoDisplay showInfoDisplayInFlight "
              "showTransparentScenery showCloudGiants showSkybox showCrosshair holdDistLines "
              "playSounds playAmbient gfxOverlayAlpha gfxOverlaySticky gfxOverlayCenter "
              "gfxSafetyMode gfxVsync gfxStartFullScreen infoInfluence infoQuadrant windowMenu "
              "invertTravelModeY joystickOn");
    // One digit per key in table order: position 8 is 0, so showAllLabels starts switched off, and
    // so does showSkybox at position 18. A key inserted in the middle shifts the digits after it.
    std::string defaults;
    for (int i = 0; i < BoolSettingCount; ++i)
        defaults += s.getBool(i) ? '1' : '0';
    EXPECT_EQ(defaults, "1111111100110001110001110001010100");

    EXPECT_EQ(listOf(s.intNames()), "stdPriority subdivisions gfxScreenWidth gfxScreenHeight haloNumRays");
    const int32_t intExpected[][3] = {{3, 0, 15}, {3, 0, 5}, {0, 0, 4096}, {0, 0, 3072}, {21, 0, 99}};
    for (int i = 0; i < IntSettingCount; ++i) {
        EXPECT_EQ(s.getInt(i), intExpected[i][0]) << i;
        // Ranges are one flat array with two numbers per key, low then high: haloNumRays, key 4,
        // has its 0 and 99 at positions 8 and 9.
        EXPECT_EQ(s.intRanges()[2 * i], intExpected[i][1]) << i;
        EXPECT_EQ(s.intRanges()[2 * i + 1], intExpected[i][2]) << i;
    }

    EXPECT_EQ(listOf(s.floatNames()), "volume fontSizeFactor speedGotoSystem speedScreenSaver "
                                      "imageSizeFactor speedCursorKeys speedTravelMode");
    const float floatExpected[][3] = {{1.0f, 0.0f, 2.0f},  {1.0f, 0.5f, 2.0f},  {1.0f, 0.1f, 10.0f},
                                      {1.0f, 0.1f, 10.0f}, {1.0f, 0.5f, 2.0f},  {1.0f, 0.1f, 10.0f},
                                      {1.0f, 0.1f, 10.0f}};
    for (int i = 0; i < FloatSettingCount; ++i) {
        EXPECT_EQ(s.getFloat(i), floatExpected[i][0]) << i;
        EXPECT_EQ(s.floatRanges()[2 * i], floatExpected[i][1]) << i;
        EXPECT_EQ(s.floatRanges()[2 * i + 1], floatExpected[i][2]) << i;
    }

    EXPECT_EQ(listOf(s.textNames()), "fontNormal fontDisplay axisMap buttonMap");
    EXPECT_STREQ(s.getText(TextSetting::fontNormal).c_str(), "Arial");
    EXPECT_STREQ(s.getText(TextSetting::fontDisplay).c_str(), "Verdana");
    EXPECT_TRUE(s.getText(TextSetting::axisMap).isEmpty());
    EXPECT_TRUE(s.getText(TextSetting::buttonMap).isEmpty());

    // The enums are positions in these lists.
    EXPECT_EQ(Settings::indexOfBool("showRaster"), static_cast<int>(BoolSetting::showRaster));
    // joystickOn, haloNumRays, speedTravelMode and buttonMap stand last in their lists, so an enum
    // with an entry too many or too few before them shows up here: joystickOn must be 33.
    EXPECT_EQ(Settings::indexOfBool("joystickOn"), static_cast<int>(BoolSetting::joystickOn));
    EXPECT_EQ(Settings::indexOfInt("haloNumRays"), static_cast<int>(IntSetting::haloNumRays));
    EXPECT_EQ(Settings::indexOfFloat("speedTravelMode"), static_cast<int>(FloatSetting::speedTravelMode));
    EXPECT_EQ(Settings::indexOfText("buttonMap"), static_cast<int>(TextSetting::buttonMap));
}

TEST(Settings, AccessToggleLookupAndCopies)
{
    Settings s;
    // toggleBool returns the new value: showRaster starts on, goes off here and is on again after
    // the call by plain index. The check on the original object further down relies on that.
    EXPECT_FALSE(s.toggleBool(BoolSetting::showRaster));
    EXPECT_FALSE(s.getBool(BoolSetting::showRaster));
    EXPECT_TRUE(s.toggleBool(static_cast<int>(BoolSetting::showRaster)));
    s.setBool(BoolSetting::showSkybox, true);
    EXPECT_EQ(s.bools[static_cast<int>(BoolSetting::showSkybox)], 1);

    // Indices from outside (scripts name keys) never reach past the tables.
    s.setBool(-1, true);
    // BoolSettingCount is the first index past the table. The write has no visible effect, and
    // reads out of range give false, 0 or an empty text, so a caller is not told that its index
    // was wrong.
    s.setBool(BoolSettingCount, true);
    EXPECT_FALSE(s.getBool(BoolSettingCount));
    EXPECT_FALSE(s.toggleBool(-1));
    EXPECT_EQ(s.getInt(IntSettingCount), 0);
    EXPECT_TRUE(s.getText(TextSettingCount).isEmpty());

    // Exact lookup: case matters, the other lists do not count.
    EXPECT_EQ(Settings::indexOfBool("showNEWS"), 0);
    EXPECT_EQ(Settings::indexOfBool("shownews"), -1);
    EXPECT_EQ(Settings::indexOfBool("stdPriority"), -1);
    EXPECT_EQ(Settings::indexOfBool(""), -1);
    EXPECT_EQ(Settings::indexOfBool(nullptr), -1);

    // The default of a text key stays reachable after the value changed.
    s.setText(TextSetting::fontNormal, "Courier New");
    Text def;
    Settings::defaultText(TextSetting::fontNormal, def);
    EXPECT_STREQ(def.c_str(), "Arial");

    // A map's copy overrides entries without touching the object it came from.
    Settings mapCopy = s;
    mapCopy.setBool(BoolSetting::showRaster, false);
    mapCopy.setInt(IntSetting::stdPriority, 9);
    mapCopy.setText(TextSetting::fontNormal, "Times New Roman");
    EXPECT_TRUE(s.getBool(BoolSetting::showRaster));
    EXPECT_EQ(s.getInt(IntSetting::stdPriority), 3);
    EXPECT_STREQ(s.getText(TextSetting::fontNormal).c_str(), "Courier New");
    EXPECT_EQ(mapCopy.getInt(IntSetting::stdPriority), 9);
    const SettingsBase& asBase = mapCopy;
    EXPECT_STREQ(asBase.boolNames()[2], "showRaster");
}

TEST(Settings, GlobalObjectStartsWithDefaultsAndIsOne)
{
    // Both calls must give the same address. The default checked below holds only while no test in
    // this program changes the shared object, so tests here that write use their own Settings.
    EXPECT_EQ(&globalSettings(), &globalSettings());
    EXPECT_EQ(globalSettings().getInt(IntSetting::haloNumRays), 21);
}

TEST(Settings, AcceptedEntries)
{
    Settings s;
    // Covers both spellings of the tags, bool and boolean, int and integer, along with space
    // around a value, an unknown attribute and a comment between entries. The values 99, 0, 0.1
    // and 10 lie exactly on a limit of their keys, so the limits belong to the allowed range.
    Loaded r = loadText(s, wrap("  <bool name=\"showSkybox\">true</bool>\n"
                                "  <!-- comment -->\n"
                                "  <boolean name=\"showRaster\" extra=\"ignored\">\n   off \n  </boolean>\n"
                                "  <int name=\"haloNumRays\">99</int>\n"
                                "  <integer name=\"stdPriority\"> 0 </integer>\n"
                                "  <float name=\"volume\">0.5</float>\n"
                                "  <float name=\"speedGotoSystem\">0.1</float>\n"
                                "  <float name=\"speedTravelMode\">10</float>\n"
                                "  <string name=\"fontNormal\">  Gr\xFC\xDF" "e Schrift </string>\n"
                                "  <string name=\"fontNormal\">Courier New<b>ignored</b></string>\n"
                                "  <string name=\"axisMap\">01uv3</string>\n"
                                "  <string name=\"buttonMap\">0123456789abcABC</string>\n")
                                   .c_str());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.messages, "");
    EXPECT_TRUE(s.getBool(BoolSetting::showSkybox));
    EXPECT_FALSE(s.getBool(BoolSetting::showRaster));
    EXPECT_EQ(s.getInt(IntSetting::haloNumRays), 99);
    EXPECT_EQ(s.getInt(IntSetting::stdPriority), 0);
    EXPECT_EQ(s.getFloat(FloatSetting::volume), 0.5f);
    EXPECT_EQ(s.getFloat(FloatSetting::speedGotoSystem), 0.1f);
    EXPECT_EQ(s.getFloat(FloatSetting::speedTravelMode), 10.0f);
    // The last occurrence wins; further children of an entry are ignored.
    EXPECT_STREQ(s.getText(TextSetting::fontNormal).c_str(), "Courier New");
    EXPECT_STREQ(s.getText(TextSetting::axisMap).c_str(), "01uv3");

    // The reader's warnings come first and do not make the load fail.
    Settings w;
    // The word yes counts as true. A processing instruction inside config is skipped with a
    // warning, so message text alone does not mean failure; the return value decides.
    Loaded warned = loadText(w, "<config><?style?><bool name=\"joystickOn\">yes</bool></config>");
    EXPECT_TRUE(warned.ok);
    EXPECT_EQ(warned.messages, "Zeile 1: Warnung, Instruktion <?style?> ignoriert\n");
    EXPECT_TRUE(w.getBool(BoolSetting::joystickOn));

    Settings e;
    EXPECT_TRUE(loadText(e, "<config/>").ok);
}

TEST(Settings, RejectedEntriesGiveTheirMessage)
{
    struct Case {
        std::string entries;
        const char* message;
    };
    // Numbers too large for their type are syntax errors, not range errors: 99999999999 exceeds 32
    // bits and 1e40 exceeds float. Float messages round the value to one decimal while the check
    // uses the real one, so 0.25 is reported as 0,3, and 10.01 as 10 although 10 itself is
    // allowed. Documents write a decimal point, messages a comma. True and 1 are refused as bool
    // values, so letter case matters there too.
    const Case cases[] = {
        {"<bool name=\"showSkybox\">true</bool> stray <int name=\"stdPriority\">1</int>",
         "ung\xFCltige Daten in <config>\n"},
        {"<Bool name=\"showSkybox\">true</Bool>", "ung\xFCltiges Tag <Bool>\n"},
        {"<double name=\"volume\">1</double>", "ung\xFCltiges Tag <double>\n"},
        {"<bool>true</bool>", "Attribut name fehlt\n"},
        {"<bool name=\"\">true</bool>", "Attribut name fehlt\n"},
        {"<string name=\"fontNormal\"></string>", "Syntax-Fehler bei den Daten in <fontNormal>\n"},
        {"<string name=\"fontNormal\"/>", "Syntax-Fehler bei den Daten in <fontNormal>\n"},
        {"<string name=\"fontNormal\"><b>x</b></string>", "Syntax-Fehler bei den Daten in <fontNormal>\n"},
        {"<bool name=\"showskybox\">true</bool>", "ung\xFCltiger bool-Name showskybox\n"},
        {"<bool name=\"stdPriority\">true</bool>", "ung\xFCltiger bool-Name stdPriority\n"},
        {"<bool name=\"showSkybox\">True</bool>", "Syntax-Fehler beim bool-Wert showSkybox\n"},
        {"<bool name=\"showSkybox\">1</bool>", "Syntax-Fehler beim bool-Wert showSkybox\n"},
        {"<int name=\"showSkybox\">1</int>", "ung\xFCltiger integer-Name showSkybox\n"},
        {"<integer name=\"stdPriority\">hoch</integer>", "Syntax-Fehler beim integer-Wert stdPriority\n"},
        {"<int name=\"gfxScreenWidth\">99999999999</int>", "Syntax-Fehler beim integer-Wert gfxScreenWidth\n"},
        {"<int name=\"haloNumRays\">100</int>",
         "integer-Wert bei haloNumRays au\xDF" "erhalb des erlaubten Bereichs 0..99\n"},
        {"<int name=\"stdPriority\">-1</int>",
         "integer-Wert bei stdPriority au\xDF" "erhalb des erlaubten Bereichs 0..15\n"},
        {"<int name=\"gfxScreenHeight\">3073</int>",
         "integer-Wert bei gfxScreenHeight au\xDF" "erhalb des erlaubten Bereichs 0..3072\n"},
        {"<float name=\"Volume\">1</float>", "ung\xFCltiger float-Name Volume\n"},
        {"<float name=\"volume\">laut</float>", "Syntax-Fehler beim float-Wert volume\n"},
        {"<float name=\"volume\">1e40</float>", "Syntax-Fehler beim float-Wert volume\n"},
        {"<float name=\"volume\">2.5</float>",
         "bei volume: Wert 2,5 au\xDF" "erhalb des erlaubten Bereichs 0..2\n"},
        {"<float name=\"fontSizeFactor\">0.25</float>",
         "bei fontSizeFactor: Wert 0,3 au\xDF" "erhalb des erlaubten Bereichs 0,5..2\n"},
        {"<float name=\"speedCursorKeys\">10.01</float>",
         "bei speedCursorKeys: Wert 10 au\xDF" "erhalb des erlaubten Bereichs 0,1..10\n"},
        {"<float name=\"volume\">-0.5</float>",
         "bei volume: Wert -0,5 au\xDF" "erhalb des erlaubten Bereichs 0..2\n"},
        // A value that compares with nothing is not in any range.
        {"<float name=\"volume\">nan</float>",
         "bei volume: Wert nan au\xDF" "erhalb des erlaubten Bereichs 0..2\n"},
        {"<string name=\"fontnormal\">Arial</string>", "ung\xFCltiger string-Name fontnormal\n"},
    };
    for (const Case& c : cases) {
        Settings s;
        Loaded r = loadText(s, wrap(c.entries).c_str());
        EXPECT_FALSE(r.ok) << c.entries;
        EXPECT_EQ(r.messages, c.message) << c.entries;
        // A refused value must not be stored, not even cut to the range: 100 for haloNumRays
        // leaves 21, not 99.
        EXPECT_EQ(s.getFloat(FloatSetting::volume), 1.0f) << c.entries;
        EXPECT_EQ(s.getInt(IntSetting::haloNumRays), 21) << c.entries;
        EXPECT_EQ(s.getInt(IntSetting::gfxScreenWidth), 0) << c.entries;
    }
}

TEST(Settings, BadDocuments)
{
    struct Case {
        const char* document;
        const char* messages;
    };
    // The root name is compared with its letter case, so Config is refused. When there is no
    // usable root, the general line comes first and the reader's own messages follow, warnings
    // included. The message for the unfinished tag has no line end.
    const Case cases[] = {
        {"<settings><bool name=\"showSkybox\">true</bool></settings>", "Root-Tag ist nicht <config>\n"},
        {"<Config/>", "Root-Tag ist nicht <config>\n"},
        // The head is refused by the reader, which says why.
        {"settings", "keine g\xFCltige XML-Datei\n"},
        // A processing instruction in the root slot leaves no element.
        {"<?xml version=\"1.0\"?>\n<?style?>\n<config/>",
         "keine g\xFCltige XML-Datei\nZeile 2: Warnung, Instruktion <?style?> ignoriert\n"},
        {"<config><bool name=\"showSkybox\">true</bool>",
         "keine g\xFCltige XML-Datei\nZeile 1: unerwartetes Dateiende, Tag <config> (Zeile 1) nicht beendet"},
    };
    for (const Case& c : cases) {
        Settings s;
        Loaded r = loadText(s, c.document);
        EXPECT_FALSE(r.ok) << c.document;
        EXPECT_EQ(r.messages, c.messages) << c.document;
        // Two of the documents hold a complete showSkybox entry that must stay without effect. In
        // the unfinished one it stands before the error, so the document has to be parsed to its
        // end before an entry is applied.
        EXPECT_FALSE(s.getBool(BoolSetting::showSkybox)) << c.document;
    }
}

TEST(Settings, ReadingStopsAtTheFirstBadEntry)
{
    Settings s;
    s.setInt(IntSetting::subdivisions, 4); // a value from before the load
    // The 6 lies above the limit of 5 and ends the reading. The two entries before it stay
    // applied, as nothing is rolled back, and volume after it is not reached.
    Loaded r = loadText(s, wrap("<bool name=\"showSkybox\">true</bool>\n"
                                "<int name=\"stdPriority\">7</int>\n"
                                "<int name=\"subdivisions\">6</int>\n"
                                "<float name=\"volume\">0.5</float>\n")
                               .c_str());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, "integer-Wert bei subdivisions au\xDF" "erhalb des erlaubten Bereichs 0..5\n");
    EXPECT_TRUE(s.getBool(BoolSetting::showSkybox));
    EXPECT_EQ(s.getInt(IntSetting::stdPriority), 7);
    // 4 is neither the default 3 nor the refused 6, so this shows that load does not reset the
    // object first.
    EXPECT_EQ(s.getInt(IntSetting::subdivisions), 4);
    EXPECT_EQ(s.getFloat(FloatSetting::volume), 1.0f);
}

TEST(Settings, ValidationOfJoystickMaps)
{
    struct Case {
        const char* axisMap;
        const char* buttonMap;
        bool ok;
        const char* message;
    };
    // axisMap is empty or has four or five characters; 012345 fails for its length and not for the
    // 4 in fifth place. The first four name axes: digits 0 to 3 and letters such as V or a pass, W
    // and a space do not. The fifth is the POV entry, where 3 passes and 4 does not. buttonMap
    // takes digits and the letters A to C in either case, so D fails.
    const Case cases[] = {
        {"", "", true, ""},
        {"0123", "", true, ""},
        {"VvAa3", "0123456789ABCabc", true, ""},
        {"012", "", false, "ung\xFCltiger Wert f\xFCr axisMap\n"},
        {"012345", "", false, "ung\xFCltiger Wert f\xFCr axisMap\n"},
        {"01W3", "", false, "ung\xFCltige Achsenangabe in axisMap\n"},
        {"0 12", "", false, "ung\xFCltige Achsenangabe in axisMap\n"},
        {"01234", "", false, "ung\xFCltige POV-Angabe in axisMap\n"},
        {"0123-", "", false, "ung\xFCltige POV-Angabe in axisMap\n"},
        // No line end after this one.
        {"", "01D", false, "ung\xFCltige Button-Nummer in buttonMap"},
        // The first failure ends the check.
        {"01", "D", false, "ung\xFCltiger Wert f\xFCr axisMap\n"},
    };
    for (const Case& c : cases) {
        Settings s;
        // setText stores without judging the content; that is left to validate, so an object can
        // hold bad maps before the check and after it.
        s.setText(TextSetting::axisMap, c.axisMap);
        s.setText(TextSetting::buttonMap, c.buttonMap);
        Text messages;
        EXPECT_EQ(s.validate(messages), c.ok) << c.axisMap << "/" << c.buttonMap;
        EXPECT_STREQ(messages.c_str(), c.message) << c.axisMap << "/" << c.buttonMap;
        // A failed check leaves the texts as they are.
        EXPECT_STREQ(s.getText(TextSetting::axisMap).c_str(), c.axisMap);
    }

    // Through the file: validation runs after reading, also after a bad entry.
    Settings s;
    Loaded bad = loadText(s, wrap("<string name=\"axisMap\">01234</string>").c_str());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.messages, "ung\xFCltige POV-Angabe in axisMap\n");
    EXPECT_STREQ(s.getText(TextSetting::axisMap).c_str(), "01234");

    Settings both;
    // Z is stored before the unknown name x ends the reading, so validation still finds it and
    // adds its message after the first one.
    Loaded two = loadText(both, wrap("<string name=\"buttonMap\">Z</string><int name=\"x\">1</int>").c_str());
    EXPECT_FALSE(two.ok);
    EXPECT_EQ(two.messages, "ung\xFCltiger integer-Name x\nung\xFCltige Button-Nummer in buttonMap");
}

TEST(Settings, LoadFile)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("astrava-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "astrava.sxcfg";
    {
        // Binary mode writes the line ends as given. The enclosing block closes the stream, so all
        // content is written out before loadFile opens the file.
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<config>\r\n"
               "<string name=\"fontDisplay\">\xC4quator</string>\r\n"
               "<float name=\"imageSizeFactor\">1.5</float>\r\n</config>\r\n";
    }
    Settings s;
    Text messages;
    EXPECT_TRUE(s.loadFile(Text(file.string().c_str()), messages));
    EXPECT_STREQ(messages.c_str(), "");
    EXPECT_STREQ(s.getText(TextSetting::fontDisplay).c_str(), "\xC4quator");
    EXPECT_EQ(s.getFloat(FloatSetting::imageSizeFactor), 1.5f);

    // A file that cannot be opened fails; the reader has nothing to say about it.
    Settings missing;
    Text none;
    // The caller has to go by the return value and supply its own text for this case.
    EXPECT_FALSE(missing.loadFile(Text((dir / "fehlt.sxcfg").string().c_str()), none));
    EXPECT_STREQ(none.c_str(), "");
    // The checks above use EXPECT, which goes on after a failure, so the folder is removed then
    // too.
    std::filesystem::remove_all(dir);
}
