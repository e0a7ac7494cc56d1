/*
 * makeElement gives the caller an element it owns, with attributes in the order listed, repeats
 * included. The two add functions append to the parent's children, so the order of the calls is
 * the document order the tests see.
 */
#pragma once

// Builds element trees in tests without going through the document reader.

#include "xml/XmlNode.h"

#include <initializer_list>
#include <memory>
#include <utility>

struct AttributeSpec {
    const char* name;
    const char* value;
};

inline std::unique_ptr<XmlElement> makeElement(const char* name, int line,
                                               std::initializer_list<AttributeSpec> attributes = {})
{
    auto element = std::make_unique<XmlElement>(Text(name), line);
    for (const AttributeSpec& a : attributes)
        element->attributes.push_back({Text(a.name), Text(a.value)});
    return element;
}

inline XmlElement& addChildElement(XmlElement& parent, const char* name, int line,
                                   std::initializer_list<AttributeSpec> attributes = {})
{
    parent.children.push_back(makeElement(name, line, attributes));
    // The node just added is an XmlElement, so the cast holds; the parent keeps ownership.
    return static_cast<XmlElement&>(*parent.children.back());
}

inline void addChildText(XmlElement& parent, const char* text)
{
    parent.children.push_back(std::make_unique<XmlText>(Text(text)));
}
