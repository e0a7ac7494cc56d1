// The checker's map verb, run as the map author runs it.

#include "tools/CheckRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both paths are rebuilt on each call from fixture(), so a map name is the only thing a test has
// to spell out.
std::string installDir() { return fixture("install"); }
std::string mapFile(const char* name) { return installDir() + "/Maps/" + name; }
// The literal is split after \x96 because a hex escape takes in every hex digit that follows, and
// the two f of "ffne" would be read as part of it. The verb's output is UTF-8, hence two bytes for
// the umlaut.
std::string opening(const char* name) { return "\xC3\x96" "ffne " + mapFile(name) + "...\n\n"; }

// Shared by both runs of verb.sxmap, as the info section must not depend on the install folder.
// Unplaced objects have a count of their own: Geist is named on the command line, yet not found.
const std::string verbInfo = "=== info\n"
                             "Karte:\t\tPr\xC3\xBC" "fkarte\n"
                             "Autor:\t\tTest\n"
                             "Radius:\t\t100 LJ\n"
                             "Rasterbreite:\t20 LJ\n"
                             "stellare Objekte:\t2\n"
                             "unplatzierte Objekte:\t1\n";

} // namespace

TEST(MapVerb, ValidMapWithObjects)
{
    // The install folder is the parent of Maps; its settings file switches infoQuadrant on.
    CheckRun run = runCheck("map " + mapFile("verb.sxmap") + " --object Sonne --object wega --object Geist");
    EXPECT_EQ(run.exitCode, 0);
    // The sections follow the order of the --object options. Each heading repeats the argument as
    // typed ("wega"), while the title has the map's spelling ("Wega"), so the lookup ignores case.
    // "\\x85" is four printed characters: the verb writes control bytes of the text as visible
    // escapes.
    EXPECT_EQ(run.output, opening("verb.sxmap") + verbInfo +
                              "=== object Sonne\n"
                              "--- title\nSol / Sonne\n"
                              "--- second\n"
                              "--- caption\n"
                              "--- region\n"
                              "--- body\n"
                              " in der Westside der Galaxis\\x85Unser System\\x85\\x81Volk:\\x80 Menschen"
                              "\\x85\\x81siehe \\x80Heft 1\n"
                              "=== object wega\n"
                              "--- title\nWega\n"
                              "--- second\n"
                              "--- caption\n"
                              "--- region\nGebiet: Lyra\nnahe dem Zentrum der Galaxis\n"
                              "--- body\nvon der Erde aus im Sternbild Leier, im Norden\n"
                              // Unplaced objects are not found.
                              "=== object Geist\nnicht gefunden\n");

    // Another install folder without a settings file: no sector sentences.
    CheckRun other = runCheck("map " + mapFile("verb.sxmap") + " --install " + fixture("install2") + " --object Wega");
    EXPECT_EQ(other.exitCode, 0);
    // Only the sentence about the centre of the galaxy goes away without the settings file. The
    // Gebiet line stays.
    EXPECT_EQ(other.output, opening("verb.sxmap") + verbInfo +
                                "=== object Wega\n--- title\nWega\n--- second\n--- caption\n"
                                "--- region\nGebiet: Lyra\n--- body\nvon der Erde aus im Sternbild Leier, im Norden\n");
}

TEST(MapVerb, DocumentsThatAreNoValidMap)
{
    struct Case {
        const char* file;
        std::string messages;
    };
    // The expected messages follow the opening line directly. A file that does not exist adds
    // none, so for it only the opening line and the exit code tell of the failure.
    const Case cases[] = {
        {"bad.sxmap", "<system> (Sol, Zeile 2): fehlendes notwendiges Attribut position\n"
                      "<sxmap> (Zeile 1): center-Objekt Nirgends nicht gefunden\n"
                      "\nKarte wurde *nicht* geladen.\n"},
        {"lib_b.sxlib", "library-Dateien k\xC3\xB6nnen nicht angezeigt werden\n"},
        {"sys.sxsys", "system-Dateien k\xC3\xB6nnen nicht angezeigt werden\n"},
        {"conf.sxcfg", "config-Dateien k\xC3\xB6nnen nicht angezeigt werden\n"},
        {"kram.xml", "unbekanntes Root-Tag <kram>\n"},
        {"pi.sxmap", "Zeile 2: Warnung, Instruktion <?seltsam?> ignoriert\nXML-Fehler!\n"},
        {"fehlt.sxmap", ""},
    };
    for (const Case& c : cases) {
        // Sol is asked for although no map gets loaded: since the whole output is compared, an
        // object section after a refusal would fail the test.
        CheckRun run = runCheck("map " + mapFile(c.file) + " --object Sol");
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_EQ(run.output, opening(c.file) + c.messages) << c.file;
    }
}

TEST(MapVerb, Usage)
{
    // In turn: no file, --object without its name, a second file, --install without its folder.
    // Exit code 2 keeps a wrong call apart from a document that is refused, which gives 1.
    for (const char* arguments : {"map", "map --object", "map a.sxmap b.sxmap", "map a.sxmap --install"}) {
        CheckRun run = runCheck(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.output, "Aufruf: astrava-check map DATEI [--install ORDNER] [--object NAME]...\n") << arguments;
    }
}
