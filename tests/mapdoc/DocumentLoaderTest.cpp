#include "MapdocFixtures.h"

#include "mapdoc/DocumentLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(DocumentLoader, RootDispatch)
{
    FixtureInstallDir install;
    Settings settings;
    struct Case {
        const char* name; // as the user gives it: found in Maps
        DocumentOutcome outcome;
        const char* tail;
    };
    const Case cases[] = {
        {"verb.sxmap", DocumentOutcome::MapLoaded, ""},
        {"bad.sxmap", DocumentOutcome::MapInvalid,
         "<system> (Sol, Zeile 2): fehlendes notwendiges Attribut position\n"
         "<sxmap> (Zeile 1): center-Objekt Nirgends nicht gefunden\n\nKarte wurde *nicht* geladen."},
        {"lib_a.sxlib", DocumentOutcome::NotShowable, "library-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"sys.sxsys", DocumentOutcome::NotShowable, "system-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"KRAM.XML", DocumentOutcome::UnknownRoot, "unbekanntes Root-Tag <kram>\n"},
        {"pi.sxmap", DocumentOutcome::NotAnElement, "Zeile 2: Warnung, Instruktion <?seltsam?> ignoriert\nXML-Fehler!"},
    };
    for (const Case& c : cases) {
        DocumentLoad load = loadDocumentFile(c.name, settings);
        EXPECT_EQ(load.outcome, c.outcome) << c.name;
        EXPECT_EQ(load.map != nullptr, c.outcome == DocumentOutcome::MapLoaded) << c.name;
        std::string path = str(load.path);
        EXPECT_EQ(path.rfind(testInstallDir() + "/Maps/", 0), 0u) << path;
        EXPECT_EQ(str(load.messages), "\xD6" "ffne " + path + "...\n\n" + c.tail) << c.name;
    }

    // A name that is found nowhere leaves an empty path and no document.
    DocumentLoad missing = loadDocumentFile("fehlt.sxmap", settings);
    EXPECT_EQ(missing.outcome, DocumentOutcome::NoDocument);
    EXPECT_EQ(str(missing.messages), "\xD6" "ffne ...\n\n");

    // The root name is compared exactly.
    auto root = parseElement("<Sxmap/>");
    Text messages;
    std::unique_ptr<MapDocument> map;
    EXPECT_EQ(dispatchDocumentRoot(*root, messages, settings, map), DocumentOutcome::UnknownRoot);
    EXPECT_EQ(str(messages), "unbekanntes Root-Tag <Sxmap>\n");
    EXPECT_EQ(map, nullptr);
}

TEST(DocumentLoader, BuiltinEmptyMap)
{
    EXPECT_EQ(std::strlen(BuiltinMapText), 206u);
    DocumentLoad load = loadBuiltinMap(Settings());
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << str(load.messages);
    EXPECT_TRUE(load.messages.isEmpty());
    const MapDocument& map = *load.map;
    EXPECT_EQ(str(map.name), "keine Karte geladen");
    EXPECT_EQ(map.kind, MapDocument::KindUniverse);
    EXPECT_FLOAT_EQ(map.radius, 100.0f);
    EXPECT_NEAR(map.rasterWidth, 0.03125f, 1e-7);
    ASSERT_EQ(map.stellarObjects.size(), 1u);
    EXPECT_STREQ(map.stellarObjects[0]->displayName(), "\xA0");
    EXPECT_EQ(str(map.stellarObjects[0]->comment), "Zentrum des Koordinatensystems");
    EXPECT_EQ(map.homeObject, map.stellarObjects[0].get());
    // The camera 100 light years (1 scene unit) out at azimuth 1.5 and elevation 0.3.
    EXPECT_NEAR(map.view.y, std::sin(0.3f), 1e-6);
    EXPECT_NEAR(map.view.x, std::cos(0.3f) * std::cos(1.5f), 1e-6);
}
