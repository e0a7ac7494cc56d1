#pragma once

// The element tree the document reader builds: elements with ordered attribute pairs and ordered
// children, and text blocks. An element owns its whole subtree.

#include "foundation/Text.h"

#include <memory>
#include <utility>
#include <vector>

class XmlNode {
public:
    virtual ~XmlNode() = default;
    virtual bool isElement() const = 0;
};

class XmlText final : public XmlNode {
public:
    XmlText() = default;
    explicit XmlText(Text t) : text(std::move(t)) {}
    bool isElement() const override { return false; }

    Text text;
};

struct XmlAttribute {
    Text name;
    Text value;
};

class XmlElement final : public XmlNode {
public:
    XmlElement() = default;
    XmlElement(Text elementName, int elementLine) : line(elementLine), name(std::move(elementName)) {}
    // Deep trees are torn down without recursion, so no nesting depth can overflow the stack.
    ~XmlElement() override;
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    bool isElement() const override { return true; }

    void rewind()
    {
        attributeCursor = 0;
        childCursor = 0;
    }
    bool hasAttribute(const char* attributeName) const;
    // The value of the first attribute of that name, or EmptyText.
    const Text& attribute(const char* attributeName) const;
    bool hasMoreAttributes() const { return attributeCursor < attributes.size(); }
    void nextAttribute(Text& attributeName, Text& value);
    // The attribute at the cursor, which moves on; only while hasMoreAttributes(). The reference
    // stays valid until the element's attributes change.
    const XmlAttribute& takeNextAttribute() { return attributes[attributeCursor++]; }
    XmlNode* nextChild();
    bool addAttribute(const Text& attributeName, const Text& value);
    // Deep copy, built without recursion; the copy's cursors start at the beginning.
    std::unique_ptr<XmlElement> clone() const;

    int line = 0;
    Text name;
    std::vector<XmlAttribute> attributes;
    std::vector<std::unique_ptr<XmlNode>> children;
    size_t attributeCursor = 0;
    size_t childCursor = 0;
};
