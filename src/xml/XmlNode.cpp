#include "xml/XmlNode.h"

XmlElement::~XmlElement()
{
    // Move every grandchild list onto one work list before the children die, so destroying a
    // child never has to recurse into a deep subtree.
    std::vector<std::unique_ptr<XmlNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<XmlNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->isElement()) {
            auto* element = static_cast<XmlElement*>(node.get());
            for (auto& child : element->children)
                pending.push_back(std::move(child));
            element->children.clear();
        }
    }
}

bool XmlElement::hasAttribute(const char* attributeName) const
{
    for (const XmlAttribute& a : attributes)
        if (a.name.equals(attributeName))
            return true;
    return false;
}

const Text& XmlElement::attribute(const char* attributeName) const
{
    for (const XmlAttribute& a : attributes)
        if (a.name.equals(attributeName))
            return a.value;
    return EmptyText;
}

void XmlElement::nextAttribute(Text& attributeName, Text& value)
{
    if (attributeCursor >= attributes.size())
        return;
    attributeName = attributes[attributeCursor].name;
    value = attributes[attributeCursor].value;
    ++attributeCursor;
}

XmlNode* XmlElement::nextChild()
{
    if (childCursor >= children.size())
        return nullptr;
    return children[childCursor++].get();
}

bool XmlElement::addAttribute(const Text& attributeName, const Text& value)
{
    if (hasAttribute(attributeName.c_str()))
        return false;
    attributes.push_back({attributeName, value});
    return true;
}

std::unique_ptr<XmlElement> XmlElement::clone() const
{
    auto copyShallow = [](const XmlElement& from) {
        auto to = std::make_unique<XmlElement>(from.name, from.line);
        to->attributes = from.attributes;
        return to;
    };
    std::unique_ptr<XmlElement> root = copyShallow(*this);
    std::vector<std::pair<const XmlElement*, XmlElement*>> work{{this, root.get()}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        to->children.reserve(from->children.size());
        for (const auto& child : from->children) {
            if (child->isElement()) {
                auto copy = copyShallow(static_cast<const XmlElement&>(*child));
                work.emplace_back(static_cast<const XmlElement*>(child.get()), copy.get());
                to->children.push_back(std::move(copy));
            } else {
                to->children.push_back(std::make_unique<XmlText>(static_cast<const XmlText&>(*child).text));
            }
        }
    }
    return root;
}
