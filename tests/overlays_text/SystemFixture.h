#pragma once

// A star system read from a literal `system` element (Windows-1252 bytes), as a map reads it:
// finished, its planets checked and completed. The literals quote their attribute values with
// apostrophes, which read better inside C++ strings; they become the double quotes documents use.

#include "foundation/Text.h"
#include "mapdoc/StarSystem.h"
#include "xml/XmlNode.h"
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<StarSystem> readSystem(const char* literal)
{
    std::string xml = literal;
    for (char& c : xml)
        if (c == '\'')
            c = '"';
    XmlStringReader reader(xml.c_str());
    std::unique_ptr<XmlNode> node = reader.readNode();
    if (node == nullptr || !node->isElement()) {
        ADD_FAILURE() << xml << "\n" << reader.messages().c_str();
        return std::make_unique<StarSystem>();
    }
    Text messages;
    auto system = std::make_unique<StarSystem>(static_cast<XmlElement&>(*node), messages, nullptr);
    EXPECT_TRUE(system->valid) << xml << "\n" << messages.c_str();
    return system;
}

inline std::string str(const Text& text) { return std::string(text.c_str(), static_cast<size_t>(text.length())); }
