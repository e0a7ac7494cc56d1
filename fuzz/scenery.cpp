// deps: mapdoc
// Any bytes as a map document; a valid map then generates its scenery as the viewer does: the
// star field at the map's own scenery level and at level 1, every object's points at levels 1
// and 256 (a request above the bound must be refused, not generated), the glow at the centre,
// and the scripts' steps are walked. A small library of scenery and script entries lies in a
// fixed install folder. Nothing may crash, hang, leak or grow without bound.

#include "FuzzInstallFolder.h"
#include "foundation/Random.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/SceneryStarField.h"
#include "mapdoc/Script.h"

#include <cstdlib>

namespace {

const FixtureFile fixtureFiles[] = {
    {"astrava", ""},
    {"Maps/scenery.sxlib",
     "<library>\n"
     "  <scenery name=\"Bulge\" class=\"sphere\" center=\"1,2,3\" radius=\"4\" density=\"1,0,0\"/>\n"
     "  <scenery name=\"Haufen\" class=\"discrete\" variation=\"1,1,1\">0,0,0 10,0,0</scenery>\n"
     "  <scenery name=\"Scheibe\" class=\"disk\" center=\"0,0,0\" axes=\"10,10,1\" kernel=\"2 0.3\"/>\n"
     "  <scenery name=\"Leer\" class=\"sphere\" center=\"0,0,0\" radius=\"1\"><comment>x</comment></scenery>\n"
     "  <system name=\"Wega\" position=\"1,1,1\"/>\n"
     "  <script name=\"Rundflug\"><wait period=\"1\"/><move camera=\"*\" dist=\"2\"/></script>\n"
     "</library>\n"},
};

void exercise(const MapDocument& map)
{
    seedRandom(0);
    SceneryStarField field;
    for (int level : {map.sceneryLevel, 1}) {
        if (field.generate(map, level) && field.starCount() > SceneryStarField::MaxStars)
            std::abort();
    }
    for (const auto& scenery : map.sceneryObjects) {
        for (int level : {1, 256}) {
            uint64_t emitted = 0;
            bool generated = scenery->generatePoints([&](const Vec3&) { ++emitted; }, level);
            if (generated != (scenery->elementCount(level) <= Scenery::MaxPoints))
                std::abort();
            if (generated && emitted != scenery->elementCount(level))
                std::abort();
        }
        scenery->glowAt(Vec3{});
    }
    for (const auto& script : map.scripts) {
        for (const auto& step : script->steps)
            (void)step->kind();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = (prepareInstallFolder("scenery", fixtureFiles), true);
    (void)prepared;
    if (std::unique_ptr<MapDocument> map = loadFuzzMap(data, size))
        exercise(*map);
    return 0;
}
