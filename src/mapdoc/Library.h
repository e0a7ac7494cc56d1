#pragma once

// Library: the shared definitions of one map while it is read. Each `library` element of the map
// loads a file whose root is `library`; every named element child of that root becomes an entry,
// registered under its own names and those of its element children (a system under its suns'
// names too). Elements with a `lookup` attribute apply an entry first and themselves afterwards
// (applyLookup).

#include "foundation/Text.h"
#include "xml/AttributeTable.h"
#include "xml/DocumentObject.h"
#include "xml/NameMap.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class Library : public DocumentObject {
public:
    enum : int {
        AttrFile = 1,
        AttrClear = 2,
        AttrTranslate = 3,
        AttributeCount = 3,
    };

    Library();
    ~Library() override;

    // 1 `file` (not empty), 2 `clear` (value not looked at), 3 `translate` (a position, kept as
    // text in document order).
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // A library element has no children.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* displayName() const override { return "Library"; }
    const char* attributeName(int k) const override;

    // Reads a `library` element of the map: `clear` empties the library first; a `file` is read
    // (below the folder "maps") and its entries registered. False when the element or its file
    // fails.
    bool readElement(XmlElement& element, Text& messages);
    // Empties the entry map and destroys all library documents.
    void clearAll();
    // The entry registered under `name` (ignoring case), or null.
    XmlElement* find(const char* name) const;
    XmlElement* find(const Text& name) const { return find(name.c_str()); }

    int entryCount() const { return entries_.count(); }

private:
    static const AttributeTable<Library>& attributes();
    bool applyTranslate(const Text& value, int k);
    bool readFile(Text& messages, bool translate);

    NameMap<XmlElement> entries_;
    Text file_;
    std::vector<std::unique_ptr<XmlElement>> documents_;
    Text translation_;
};

// How a class applies a library entry.
struct LookupRules {
    const char* entryTag;      // the entry tag the class accepts
    uint64_t requiredMask;     // the class's required attributes (checked on the entry)
    bool elementChildrenFirst; // the element's children before the entry's (else entry first)
    // Appends the class's type-conflict message (no element prefix) for `name`.
    void (*typeConflict)(Text& messages, const XmlElement& element, const Text& name,
                         const XmlElement& entry);
};

// The type-conflict messages of the classes that take lookups.
// "Typkonflikt: system <name> ist in der Bibliothek <tag>\n"
void systemTypeConflict(Text& messages, const XmlElement& element, const Text& name,
                        const XmlElement& entry);
// "Typkonflikt: galaxy <name> vs. <tag> aus der Bibliothek\n"
void galaxyTypeConflict(Text& messages, const XmlElement& element, const Text& name,
                        const XmlElement& entry);
// "Typkonflikt: <element tag> <name> vs. <tag> aus der Bibliothek\n" (volumes)
void volumeTypeConflict(Text& messages, const XmlElement& element, const Text& name,
                        const XmlElement& entry);

// The lookup protocol. Sets `valid`; then, without a `lookup` attribute, reads the element
// normally (checkAttributes with the required set, checkChildren). With one: an empty value is
// reported as an attribute error, an unknown name as not found, an entry of another tag by the
// class's type-conflict message (each fails); otherwise the entry's attributes (required set),
// the element's attributes (none required), then both children lists in the class's order. The
// entry is rewound before use and never changed. A null library finds nothing. Returns `valid`.
bool applyLookup(DocumentObject& object, XmlElement& element, Text& messages, const Library* library,
                 const LookupRules& rules);
