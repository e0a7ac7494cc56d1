#pragma once

// DocumentObject: base of every object built from a document element. It walks an element's
// attributes and child elements, hands each to the class, and reports in German (into the load's
// message text) what the class rejects. Any reported error clears `valid`; the parent discards an
// object that is no longer valid and fails in turn.
//
// Attribute numbers: every class keeps its attribute names in a fixed table; attribute k (1 to 64)
// is table entry k, and bit k-1 of a 64-bit mask stands for it (the required set, for example).

#include "foundation/Text.h"
#include "xml/XmlNode.h"

#include <cstdint>

class DocumentObject {
public:
    DocumentObject() = default;
    virtual ~DocumentObject();
    DocumentObject(const DocumentObject&) = delete;
    DocumentObject& operator=(const DocumentObject&) = delete;

    // 0: the class has no attribute of that name; k (1..64): taken, k is the attribute's number;
    // -k: the attribute exists but the value is invalid. `name` and `value` are the element's
    // own texts, so an implementation must not change the element they come from.
    virtual int applyAttribute(const Text& name, const Text& value) = 0;
    // Positive: child taken; 0: tag not allowed here; -2: malformed child (checkChildren adds a
    // message); other negative: the child failed and has reported why.
    virtual int applyChild(XmlElement& child, Text& messages) = 0;
    // The object's name for message prefixes; may be empty (or null).
    virtual const char* displayName() const = 0;
    // The name of attribute number k.
    virtual const char* attributeName(int k) const = 0;

    // '<', tag, "> (", the display name and ", " (unless the tag is "sxmap" or the name is
    // empty), "Zeile ", the element's line, "): ".
    void messagePrefix(const XmlElement& element, Text& messages) const;
    // Rewinds the element and applies every attribute in document order; reports unknown
    // attributes, invalid values, missing required ones (lowest number first) and duplicates.
    void checkAttributes(XmlElement& element, Text& messages, uint64_t requiredMask);
    // Applies every element child from the child cursor on; text children are skipped.
    void checkChildren(XmlElement& element, Text& messages);
    // Sets `valid`, then checkAttributes with `requiredMask` and checkChildren. Returns `valid`.
    bool loadElement(XmlElement& element, Text& messages, uint64_t requiredMask);

    // The report operations leave `valid` alone; their callers decide.
    // Prefix, "Fehler im Attribut ", the name, ": " and the value if not empty, line break.
    void reportAttributeError(const XmlElement& element, Text& messages, const char* name,
                              const Text& value) const;
    // Prefix, "fehlendes Attribut ", the name, line break.
    void reportMissingAttribute(const XmlElement& element, Text& messages, const char* name) const;
    // Prefix, "Objekt nicht gefunden: ", the name, line break.
    void reportNotFound(const XmlElement& element, Text& messages, const char* name) const;

    bool valid = false;
};
