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

// The answer of applyAttribute and applyChild. As a number (code()): 0 unknown, k taken, -k
// refused, and for a child -2 malformed.
//
// Attributes: unknown() for a name the class does not have; taken(k) when attribute number k took
// the value; refused(k) when attribute k exists but its value is invalid.
// Children: unknown() for a tag not allowed here; taken(n) (n >= 1) for a child taken;
// malformed() for a malformed child (checkChildren adds "Syntax-Fehler im Kind-Tag"); refused(n)
// for a child that failed and has reported why. refused(2) is malformed(): a class whose child
// number 2 fails gets the extra line as well.
class ApplyResult {
public:
    static constexpr ApplyResult unknown() { return ApplyResult(0); }
    static constexpr ApplyResult taken(int k) { return ApplyResult(k); }
    static constexpr ApplyResult refused(int k) { return ApplyResult(-k); }
    static constexpr ApplyResult malformed() { return ApplyResult(-2); }
    // taken(k) or refused(k).
    static constexpr ApplyResult of(bool ok, int k) { return ApplyResult(ok ? k : -k); }

    constexpr bool isKnown() const { return code_ != 0; }
    constexpr bool isTaken() const { return code_ > 0; }
    constexpr bool isRefused() const { return code_ < 0; }
    constexpr bool isMalformed() const { return code_ == -2; }
    // k of taken(k) or refused(k); 0 for unknown().
    constexpr int number() const { return code_ < 0 ? -code_ : code_; }
    constexpr int code() const { return code_; }
    constexpr bool operator==(const ApplyResult&) const = default;

private:
    constexpr explicit ApplyResult(int code) : code_(code) {}
    int code_;
};

class DocumentObject {
public:
    DocumentObject() = default;
    virtual ~DocumentObject();
    DocumentObject(const DocumentObject&) = delete;
    DocumentObject& operator=(const DocumentObject&) = delete;

    // unknown(), taken(k) or refused(k), k (1..64) the attribute's number. `name` and `value` are
    // the element's own texts, so an implementation must not change the element they come from.
    virtual ApplyResult applyAttribute(const Text& name, const Text& value) = 0;
    // taken(n), unknown(), malformed() or refused(n) (ApplyResult).
    virtual ApplyResult applyChild(XmlElement& child, Text& messages) = 0;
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
