#include "xml/XmlNode.h"

#include "foundation/TextArena.h"

#include <vector>

// ---------------------------------------------------------------------------------------------
// Storage: every node has one word in front of it, the distance to the start of its arena block,
// or 0 for a heap block of its own.

namespace {
constexpr size_t NodeHeader = sizeof(uint64_t);
}

// Kept out of line: inlined into a new-expression, the compiler would see malloc paired with
// this class's delete and warn of a mismatch that is none.
[[gnu::noinline]] void* XmlNode::operator new(size_t size)
{
    void* block = std::malloc(NodeHeader + size);
    if (block == nullptr)
        reportOutOfMemory();
    *static_cast<uint64_t*>(block) = 0;
    return static_cast<char*>(block) + NodeHeader;
}

void* XmlNode::operator new(size_t size, TextArena& arena, size_t extra)
{
    uint32_t offset = 0;
    void* block = arena.allocate(NodeHeader + size + extra, offset);
    *static_cast<uint64_t*>(block) = offset;
    return static_cast<char*>(block) + NodeHeader;
}

void XmlNode::operator delete(void* p)
{
    if (p == nullptr)
        return;
    void* block = static_cast<char*>(p) - NodeHeader;
    const uint64_t offset = *static_cast<uint64_t*>(block);
    if (offset == 0)
        std::free(block);
    else
        TextArena::release(block, static_cast<uint32_t>(offset));
}

// ---------------------------------------------------------------------------------------------
// Elements

XmlElement::~XmlElement()
{
    if (children.empty())
        return;
    // The elements whose children are still to be freed wait on one work list; each child is
    // freed only once its own children are gone, so no nesting depth recurses.
    std::vector<XmlElement*> pending{this};
    while (!pending.empty()) {
        XmlElement* element = pending.back();
        pending.pop_back();
        const size_t count = element->children.size();
        for (size_t i = 0; i < count; ++i) {
            // The next children are fetched from memory while this one is freed: the walk waits
            // on memory more than it computes.
            if (i + 4 < count)
                __builtin_prefetch(element->children[i + 4].get());
            std::unique_ptr<XmlNode>& child = element->children[i];
            if (!child)
                continue; // moved out by its user
            if (!child->isElement()) {
                delete static_cast<XmlText*>(child.release());
                continue;
            }
            auto* childElement = static_cast<XmlElement*>(child.release());
            if (childElement->children.empty())
                delete childElement;
            else
                pending.push_back(childElement);
        }
        element->children.clear();
        if (element != this)
            delete element;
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
            if (!child)
                continue;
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
