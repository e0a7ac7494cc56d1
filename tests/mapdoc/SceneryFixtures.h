#pragma once

// Maps for the scenery and script tests: a map root around the given children (which start on
// line 2), read with the fixture install folder tests/mapdoc/data/scenery, whose Maps folder
// holds the library scenery.sxlib.

#include "MapdocFixtures.h"

#include "config/Settings.h"
#include "mapdoc/MapDocument.h"

#include <memory>
#include <string>

struct LoadedMap {
    std::unique_ptr<MapDocument> map;
    std::string messages; // without the library's own "***" lines
};

// The library element that reads scenery.sxlib.
inline const std::string sceneryLibrary = "<library file=\"scenery.sxlib\"/>";

// Centre 0,0,0 and radius 1 unless `attributes` say otherwise, so that scene units are map units.
inline LoadedMap loadFixtureMap(const std::string& children,
                                const std::string& attributes = "center=\"0,0,0\" radius=\"1\"")
{
    Text savedInstall = InstallDir;
    InstallDir = Text((std::string(ASTRAVA_TEST_DATA) + "/scenery").c_str());
    std::string document = "<sxmap name=\"M\" " + attributes + ">\n" + children + "</sxmap>";
    auto root = parseElement(document.c_str());
    Text messages;
    LoadedMap result{std::make_unique<MapDocument>(*root, messages, Settings()), {}};
    InstallDir = savedInstall;
    std::string all = str(messages);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        size_t next = end == std::string::npos ? all.size() : end + 1;
        std::string line = all.substr(start, next - start);
        if (line.rfind("***", 0) != 0)
            result.messages += line;
        start = next;
    }
    return result;
}
