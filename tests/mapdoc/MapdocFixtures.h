#pragma once

// Helpers of the map document tests: element trees from literal documents, and the fixture
// install folder of tests/mapdoc/data/install set as InstallDir for the duration of a test.

#include "foundation/InstallDir.h"
#include "foundation/Text.h"
#include "xml/XmlNode.h"
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The root element of a document given as text (Windows-1252 bytes); fails the test otherwise.
inline std::unique_ptr<XmlElement> parseElement(const char* document)
{
    XmlStringReader reader(document);
    std::unique_ptr<XmlNode> node = reader.readNode();
    EXPECT_TRUE(node != nullptr && node->isElement()) << document << "\n" << reader.messages().c_str();
    if (node == nullptr || !node->isElement())
        return std::make_unique<XmlElement>(Text("leer"), 1);
    return std::unique_ptr<XmlElement>(static_cast<XmlElement*>(node.release()));
}

inline std::string testInstallDir()
{
    return std::string(ASTRAVA_TEST_DATA) + "/install";
}

// Sets InstallDir to the fixture folder and restores it afterwards.
class FixtureInstallDir {
public:
    FixtureInstallDir() : saved_(InstallDir) { InstallDir = Text(testInstallDir().c_str()); }
    ~FixtureInstallDir() { InstallDir = saved_; }
    FixtureInstallDir(const FixtureInstallDir&) = delete;
    FixtureInstallDir& operator=(const FixtureInstallDir&) = delete;

private:
    Text saved_;
};

inline std::string str(const Text& t)
{
    return std::string(t.c_str(), static_cast<size_t>(t.length()));
}
