/*
 * Checks reading library files into a Library and applying their entries to objects. readLibrary
 * feeds one library element to a Library that the test keeps, so successive calls show what is
 * added, replaced or cleared. The lookup tests then pass a filled library to applyLookup, with
 * LookupPoint as the object that receives attributes and children and a LookupRules value that
 * sets the expected entry tag, the required attributes and the order of children. reading and
 * ending build the lines that frame a file's messages, and texts are compared in full.
 */
#include "MapdocFixtures.h"

#include "mapdoc/Library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string mapsPath(const char* file)
{
    return testInstallDir() + "/Maps/" + file;
}

std::string reading(const char* file)
{
    return "*** Lese Library " + mapsPath(file) + "...\n";
}

std::string ending(const char* file)
{
    // This is the closing line of a successful read; after a parse error the line ends in "
    // (Fehler)", which the lib_broken.sxlib row spells out itself.
    return "*** Ende Library " + mapsPath(file) + "\n";
}

struct Read {
    bool ok;
    std::string messages;
};

Read readLibrary(Library& library, const char* element)
{
    auto e = parseElement(element);
    // Messages start empty on each call, so the returned text belongs to this element alone, while
    // the library keeps its entries between calls.
    Text messages;
    bool ok = library.readElement(*e, messages);
    return {ok, str(messages)};
}

// A stellar object that takes a `lookup` attribute and records the children it is given.
class LookupPoint final : public StellarObject {
public:
    ApplyResult applyAttribute(const Text& name, const Text& value) override
    {
        // Index 24 must stay the one for which attributeName returns "lookup"; the other
        // attributes go to the base class.
        return name.equals("lookup") ? ApplyResult::taken(24) : StellarObject::applyAttribute(name, value);
    }
    ApplyResult applyChild(XmlElement& child, Text&) override
    {
        // Any child is accepted and only its tag name is kept, in order of arrival, so a test can
        // see whether the entry's or the element's children came first.
        children.push_back(str(child.name));
        return ApplyResult::taken(1);
    }
    const char* attributeName(int k) const override { return k == 24 ? "lookup" : StellarObject::attributeName(k); }
    int distanceIndex(const NameList&) const override { return -1; }
    bool matchesName(const char* name) const override { return names.findName(name) >= 0; }
    void writeInfo(const InfoContext&, Text&, Text&, Text&, Text&, Text&, bool) const override {}
    bool hasPlanetTable() const override { return false; }
    void writeClassRelations(Text&, bool&) const override {}
    std::vector<std::string> children;
};

// Only the galaxy rules put the element's children before the entry's, and only the sphere rules
// require no position. Tests hold pointers to these three, so a variation needs a copy.
const LookupRules systemRules{"system", StellarObject::RequiredPosition, false, systemTypeConflict};
const LookupRules galaxyRules{"galaxy", StellarObject::RequiredPosition, true, galaxyTypeConflict};
const LookupRules sphereRules{"sphere", 0, false, volumeTypeConflict};

} // namespace

TEST(Library, FilesEntriesAndRedefinitions)
{
    FixtureInstallDir install;
    Library library;
    Read a = readLibrary(library, "<library file=\"lib_a.sxlib\"/>");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.messages, reading("lib_a.sxlib") + ending("lib_a.sxlib"));
    // Names are counted, not elements: Wega, Alpha Lyrae and Wega A make three of the six although
    // they lead to one element.
    EXPECT_EQ(library.entryCount(), 6); // Sol, Wega, Alpha Lyrae, Wega A, Andromeda, Blase

    // Entries are found under their children's names too, ignoring case.
    XmlElement* wega = library.find("Wega");
    ASSERT_NE(wega, nullptr);
    EXPECT_EQ(library.find("alpha lyrae"), wega);
    EXPECT_EQ(library.find("WEGA A"), wega);
    EXPECT_EQ(str(library.find("andromeda")->name), "galaxy");
    EXPECT_EQ(str(library.find("Blase")->name), "sphere");
    // A name must match as a whole; the first word of "Alpha Lyrae" is not enough.
    EXPECT_EQ(library.find("Alpha"), nullptr);

    // The second file's Sol wins; the file name is found without regard to case.
    Read b = readLibrary(library, "<library file=\"LIB_B.SXLIB\"/>");
    EXPECT_TRUE(b.ok);
    // The path shows the file's real spelling, not the one requested. The literal is split after
    // \xFC because the following b and e are hex digits and would be read as part of the escape.
    EXPECT_EQ(b.messages, reading("lib_b.sxlib") +
                              "Warnung: Sol erneut definiert (\xFC" "berschreibt die alte Definition)\n" +
                              ending("lib_b.sxlib"));
    EXPECT_EQ(str(library.find("sol")->attribute("comment")), "aus B");
    // Reading another file must leave entries it does not redefine where they are, so the pointer
    // from the first file still matches.
    EXPECT_EQ(library.find("Wega"), wega);

    // clear empties the library before the element is read; without file that is all.
    Read cleared = readLibrary(library, "<library clear=\"\"/>");
    EXPECT_TRUE(cleared.ok);
    EXPECT_EQ(cleared.messages, "");
    EXPECT_EQ(library.entryCount(), 0);
    EXPECT_EQ(library.find("Sol"), nullptr);

    // The clear happens before the file is read, so Sol is new again and no redefinition warning
    // appears.
    Read again = readLibrary(library, "<library clear=\"ja\" file=\"lib_b.sxlib\"/>");
    EXPECT_EQ(again.messages, reading("lib_b.sxlib") + ending("lib_b.sxlib"));
    EXPECT_EQ(library.entryCount(), 1);
}

TEST(Library, FailuresAndWarnings)
{
    FixtureInstallDir install;
    struct Case {
        const char* element;
        bool ok;
        std::string messages;
    };
    // A file that cannot be found has no reading line, while notlib.sxmap is opened first and then
    // refused. Unnamed objects only cause warnings, and the result stays true even if nothing
    // usable was found. Two bad attributes on one element are both reported.
    const Case cases[] = {
        {"<library file=\"fehlt.sxlib\"/>", false, "*** Library fehlt.sxlib nicht gefunden\n"},
        // Only regular files are read: a device named as absolute path would block the load.
        {"<library file=\"/dev/null\"/>", false, "*** Library /dev/null nicht gefunden\n"},
        {"<library file=\"notlib.sxmap\"/>", false,
         reading("notlib.sxmap") + "*** " + mapsPath("notlib.sxmap") + " ist keine g\xFCltige Library\n"},
        {"<library file=\"lib_unnamed.sxlib\"/>", true,
         reading("lib_unnamed.sxlib") +
             "Warnung: keine Objekte in Bibliothek lib_unnamed.sxlib gefunden\n"
             "Warnung: unbenannte Objekte in Bibliothek lib_unnamed.sxlib (ignoriert)\n" +
             ending("lib_unnamed.sxlib")},
        {"<library file=\"lib_mixed.sxlib\"/>", true,
         reading("lib_mixed.sxlib") + "Warnung: unbenannte Objekte in Bibliothek lib_mixed.sxlib (ignoriert)\n" +
             ending("lib_mixed.sxlib")},
        {"<library file=\"lib_broken.sxlib\"/>", false,
         reading("lib_broken.sxlib") + "Zeile 4: Tag <system> (Zeile 2) beendet mit </library>\n" +
             "*** Ende Library " + mapsPath("lib_broken.sxlib") + " (Fehler)\n"},
        {"<library file=\"\"/>", false, "<library> (Library, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut file\n"},
        {"<library translate=\"x\" clear=\"\" datei=\"a\"/>", false,
         "<library> (Library, Zeile 1): ung\xFCltiger Wert f\xFCr Attribut translate\n"
         "<library> (Library, Zeile 1): unbekanntes Attribut datei\n"},
        {"<library file=\"lib_a.sxlib\"><system/></library>", false,
         "<library> (Library, Zeile 1): unerlaubtes Kind-Tag system\n"},
    };
    for (const Case& c : cases) {
        // A fresh library per row keeps entries of earlier files from adding redefinition
        // warnings.
        Library library;
        Read r = readLibrary(library, c.element);
        EXPECT_EQ(r.ok, c.ok) << c.element;
        EXPECT_EQ(r.messages, c.messages) << c.element;
    }
    Library mixed;
    readLibrary(mixed, "<library file=\"lib_mixed.sxlib\"/>");
    // The unnamed objects are skipped one by one; the named one beside them is still stored.
    EXPECT_NE(mixed.find("Tau"), nullptr);
}

TEST(Library, TranslationMarksTheEntriesOfItsFile)
{
    FixtureInstallDir install;
    Library library;
    Read r = readLibrary(library, "<library file=\"lib_translate.sxlib\" translate=\"1.5, -2,3\"/>");
    ASSERT_TRUE(r.ok) << r.messages;
    // The value is stored without the space that the element had after its first comma.
    EXPECT_EQ(str(library.find("Verschoben")->attribute("translate")), "1.5,-2,3");
    EXPECT_EQ(str(library.find("Eigen")->attribute("translate")), "0,0,1");
    // An entry with its own translate keeps it, and the count shows that no second one was
    // appended.
    EXPECT_EQ(library.find("Eigen")->attributes.size(), 3u);
    // Lines take it too, labels do not.
    EXPECT_EQ(str(library.find("Strecke")->attribute("translate")), "1.5,-2,3");
    EXPECT_FALSE(library.find("Schild")->hasAttribute("translate"));

    // Only the element that carries translate marks its file.
    Read other = readLibrary(library, "<library file=\"lib_b.sxlib\"/>");
    ASSERT_TRUE(other.ok);
    EXPECT_FALSE(library.find("Sol")->hasAttribute("translate"));
}

TEST(Library, LookupProtocol)
{
    FixtureInstallDir install;
    Library library;
    ASSERT_TRUE(readLibrary(library, "<library file=\"lib_a.sxlib\"/>").ok);

    struct Case {
        const char* element;
        const LookupRules* rules;
        bool valid;
        std::string messages;
    };
    // Without lookup the rules' required attributes apply, so a missing position is an error. With
    // lookup they are not demanded, and a failed lookup gives just its own message. The conflict
    // text repeats the name as the element spells it: "andromeda" finds Andromeda but is reported
    // in lower case.
    const Case cases[] = {
        {"<p position=\"1,2,3\"/>", &systemRules, true, ""},
        {"<p name=\"X\"/>", &systemRules, false, "<p> (X, Zeile 1): fehlendes notwendiges Attribut position\n"},
        {"<p lookup=\"\"/>", &systemRules, false, "<p> (Zeile 1): Fehler im Attribut lookup\n"},
        {"<p lookup=\"Nix\"/>", &systemRules, false, "<p> (Zeile 1): Objekt nicht gefunden: Nix\n"},
        {"<p lookup=\"andromeda\"/>", &systemRules, false,
         "Typkonflikt: system andromeda ist in der Bibliothek galaxy\n"},
        {"<p lookup=\"Sol\"/>", &galaxyRules, false, "Typkonflikt: galaxy Sol vs. system aus der Bibliothek\n"},
        {"<sphere lookup=\"Andromeda\"/>", &sphereRules, false,
         "Typkonflikt: sphere Andromeda vs. galaxy aus der Bibliothek\n"},
        // The element's own attributes come after the entry's and need none of the required ones.
        {"<p lookup=\"Sol\" comment=\"eigen\"/>", &systemRules, true, ""},
    };
    for (const Case& c : cases) {
        auto element = parseElement(c.element);
        LookupPoint object;
        Text messages;
        bool ok = applyLookup(object, *element, messages, &library, *c.rules);
        EXPECT_EQ(ok, c.valid) << c.element;
        EXPECT_EQ(object.valid, c.valid) << c.element;
        EXPECT_EQ(str(messages), c.messages) << c.element;
    }

    LookupPoint none;
    auto element = parseElement("<p lookup=\"Sol\"/>");
    Text messages;
    // Without a library, a lookup fails with the same message as an unknown name.
    EXPECT_FALSE(applyLookup(none, *element, messages, nullptr, systemRules));
    EXPECT_EQ(str(messages), "<p> (Zeile 1): Objekt nicht gefunden: Sol\n");
}

TEST(Library, LookupAppliesEntryThenElementAndLeavesTheEntryAlone)
{
    FixtureInstallDir install;
    Library library;
    ASSERT_TRUE(readLibrary(library, "<library file=\"lib_a.sxlib\"/>").ok);
    const size_t entryAttributes = library.find("Wega")->attributes.size();

    for (const LookupRules* rules : {&systemRules, &galaxyRules}) {
        LookupRules systemOrder = *rules;
        // Wega is a system, so the copied galaxy rules need this tag to accept it; their order of
        // children is what the test is after.
        systemOrder.entryTag = "system";
        // The second round must give the same result as the first, which it would not if applying
        // an entry used up its children.
        for (int round = 0; round < 2; ++round) {
            auto element = parseElement("<p lookup=\"Alpha Lyrae\" position=\"1,2,3\"><race>Lyr</race></p>");
            LookupPoint object;
            Text messages;
            ASSERT_TRUE(applyLookup(object, *element, messages, &library, systemOrder)) << str(messages);
            EXPECT_STREQ(object.displayName(), "Wega");
            // The element's position overrides the entry's.
            EXPECT_FLOAT_EQ(object.position.x, 1.0f);
            EXPECT_FLOAT_EQ(object.position.y, 3.0f);
            // The entry brings the sun and the element the race.
            std::vector<std::string> expected = rules->elementChildrenFirst
                                                    ? std::vector<std::string>{"race", "sun"}
                                                    : std::vector<std::string>{"sun", "race"};
            EXPECT_EQ(object.children, expected);
        }
    }
    EXPECT_EQ(library.find("Wega")->attributes.size(), entryAttributes);
}
