// deps: mapdoc
// Any bytes as a map document, read and built as the viewer does, with a fixed install folder
// of small fixture files (libraries, system files that nest and include themselves, a picture).
// A valid map is then asked for everything the document alone can answer: its information
// text, the information texts and search entries of its objects, name and position lookups.
// Nothing may crash, hang, leak or grow without bound.

#include "FuzzInstallFolder.h"
#include "mapdoc/InfoContext.h"
#include "mapdoc/SearchIndex.h"
#include "mapdoc/StellarObject.h"

namespace {

const FixtureFile fixtureFiles[] = {
    {"astrava", ""},
    {"Pix/Sol.jpg", ""},
    {"Maps/lib.sxlib",
     "<library>\n"
     "  <system name=\"Sol\" position=\"0,0,0\" races=\"Menschen\"><sun name=\"Sonne\" type=\"G2\" mass=\"1\"/>"
     "<planet name=\"Erde\" distance=\"149.6\" revolution=\"365.25\"><moon name=\"Mond\" distance=\"0.384\"/></planet></system>\n"
     "  <system name=\"Wega\" position=\"25,0,0\"><sun name=\"Alpha Lyrae\" type=\"A0\"/></system>\n"
     "  <galaxy name=\"Andromeda\" position=\"1,2,3\"/>\n"
     "  <sphere name=\"Blase\" center=\"0,0,0\" radius=\"5\"/>\n"
     "  <line from=\"Sol\" to=\"Wega\"/>\n"
     "</library>\n"},
    {"Maps/lib2.sxlib", "<library><system name=\"Sol\" position=\"1,1,1\"/><x/></library>\n"},
    {"Maps/notlib.sxmap", "<sxmap name=\"x\" center=\"0,0,0\" radius=\"1\"/>\n"},
    {"Maps/sys.sxsys",
     "<system name=\"Tau Ceti\" position=\"3,4,5\"><sun name=\"Tau Ceti A\" type=\"G8\"/>"
     "<planet name=\"e\" distance=\"0.55 AE\"/></system>\n"},
    {"Maps/nested.sxsys", "<system file=\"sys.sxsys\" comment=\"verschachtelt\"/>\n"},
    {"Maps/self.sxsys", "<system file=\"self.sxsys\"/>\n"},
    {"Maps/ring_a.sxsys", "<system file=\"ring_b.sxsys\"/>\n"},
    {"Maps/ring_b.sxsys", "<system file=\"ring_a.sxsys\"/>\n"},
    {"Maps/broken.sxsys", "<system name=\"kaputt\">\n"},
};

void exercise(MapDocument& map)
{
    Text info;
    map.writeInfo(info, true, map.sceneryLevel);
    map.writeInfo(info, false, 0);
    InfoContext context{&map, &map.mapSettings};
    for (const auto& list : {&map.stellarObjects, &map.unplacedObjects}) {
        for (const auto& object : *list) {
            Text title, second, caption, region, body;
            object->writeInfo(context, title, second, caption, region, body, false);
            object->writeInfo(context, title, second, caption, region, body, true);
            NameList labels;
            object->labelNames(labels);
            object->imagePath();
            map.findObject(object->displayName());
            map.nearestObject(object->position);
            map.findAtPosition(object->position);
        }
    }
    for (char letter : {'S', 'w', '\0', '\xE4'}) {
        SearchIndex index;
        index.setFilter(letter);
        map.collectSearchEntries(index);
        index.sortEntries();
        index.objectAt(index.count() / 2);
    }
    Vec3 p;
    map.resolvePosition(map.name, p);
    map.phaseName(0);
    map.resetLabelSlots();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = (prepareInstallFolder("map", fixtureFiles), true);
    (void)prepared;
    if (std::unique_ptr<MapDocument> map = loadFuzzMap(data, size))
        exercise(*map);
    return 0;
}
