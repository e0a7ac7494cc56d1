#pragma once

// Helpers of the map document tests: element trees from literal documents, and the fixture
// install folder of tests/mapdoc/data/install set as InstallDir for the duration of a test.

#include "foundation/InstallDir.h"
#include "foundation/Text.h"
#include "mapdoc/StellarObject.h"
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

// The smallest stellar object: names only, an optional class line for the relations text.
class TestPoint final : public StellarObject {
public:
    int distanceIndex(const NameList& distances) const override
    {
        int i = 0, j = 0;
        return names.commonPair(distances, i, j) ? j : -1;
    }
    bool matchesName(const char* name) const override { return names.findName(name) >= 0; }
    void writeInfo(const InfoContext&, Text&, Text&, Text&, Text&, Text&, bool) const override {}
    bool hasPlanetTable() const override { return false; }
    void writeClassRelations(Text& out, bool& written) const override
    {
        if (classLine.isEmpty())
            return;
        if (written)
            out.append('\x85');
        out.append(classLine);
        written = true;
    }
    Text classLine;
};

