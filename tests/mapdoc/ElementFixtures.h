#pragma once

// Helpers of the tests of galaxies, volumes, lines and labels: maps read from literal documents,
// and the fixture install folder tests/mapdoc/data/galaxies (its libraries, pictures and fixture
// maps) set as InstallDir for the duration of a test.

#include "MapdocFixtures.h"

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "foundation/Vec3.h"
#include "mapdoc/DocumentLoader.h"
#include "mapdoc/MapDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::string elementsInstallDir()
{
    return std::string(ASTRAVA_TEST_DATA) + "/galaxies";
}

// Sets InstallDir to the galaxies fixture folder and restores it afterwards.
class ElementsInstallDir {
public:
    ElementsInstallDir() : saved_(InstallDir) { InstallDir = Text(elementsInstallDir().c_str()); }
    ~ElementsInstallDir() { InstallDir = saved_; }
    ElementsInstallDir(const ElementsInstallDir&) = delete;
    ElementsInstallDir& operator=(const ElementsInstallDir&) = delete;

private:
    Text saved_;
};

inline std::string elementsMapsPath(const char* file)
{
    return elementsInstallDir() + "/Maps/" + file;
}

// The lines a library file adds around its own messages when it is read.
inline std::string libraryRead(const char* file)
{
    return "*** Lese Library " + elementsMapsPath(file) + "...\n*** Ende Library " + elementsMapsPath(file) +
           "\n";
}

struct ElementMap {
    std::unique_ptr<MapDocument> map;
    std::string messages;
};

// A map of radius `radius` light years around the origin with the given children and extra
// root attributes; scene units are light years / radius.
inline ElementMap elementMap(const std::string& children, const std::string& attributes = "",
                             const char* radius = "1", const Settings& settings = Settings())
{
    const std::string document = std::string("<sxmap name=\"M\" center=\"0,0,0\" radius=\"") + radius +
                                 "\" " + attributes + ">" + children + "</sxmap>";
    auto root = parseElement(document.c_str());
    Text messages;
    ElementMap result{std::make_unique<MapDocument>(*root, messages, settings), {}};
    result.messages = str(messages);
    return result;
}

// A fixture map of tests/mapdoc/data/galaxies/Maps read as the viewer reads it (InstallDir must
// be set to the fixture folder).
inline DocumentLoad loadFixtureMap(const char* file, const Settings& settings = Settings())
{
    return loadDocumentFile(Text(file), settings);
}

// The loader's first line for a fixture map.
inline std::string opening(const char* file)
{
    return "\xD6" "ffne " + elementsMapsPath(file) + "...\n\n";
}

// The message prefix of an element on line 1: '<', the tag, "> (", the name and ", " when there
// is one, "Zeile 1): ".
inline std::string prefixOf(const char* tag, const std::string& name = "")
{
    return std::string("<") + tag + "> (" + (name.empty() ? "" : name + ", ") + "Zeile 1): ";
}

inline const std::string mapPrefix = "<sxmap> (Zeile 1): ";

inline std::string invalidValue(const char* tag, const std::string& name, const char* attribute)
{
    return prefixOf(tag, name) + "ung\xFCltiger Wert f\xFCr Attribut " + attribute + "\n";
}

inline std::string missingAttribute(const char* tag, const std::string& name, const char* attribute)
{
    return prefixOf(tag, name) + "fehlendes notwendiges Attribut " + attribute + "\n";
}

inline void expectNear(const Vec3& v, float x, float y, float z, const std::string& what = "",
                       float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
    EXPECT_NEAR(v.z, z, tolerance) << what;
}
