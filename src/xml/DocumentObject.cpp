/*
 * Loads one document element into an object: loadElement runs checkAttributes, which offers each
 * attribute to the class's applyAttribute, and then checkChildren, which does the same for element
 * children through applyChild. The ApplyResult that comes back decides whether a message is added
 * and whether the shared `valid` flag falls. A problem does not stop the walk, so one load
 * collects the messages for the whole element. The report functions serve callers that find errors
 * of their own; every message line written here starts with messagePrefix.
 */
#include "xml/DocumentObject.h"

#include "foundation/NumberFormat.h"

#include <bit>

namespace {

// Attribute 1 maps to bit 0 and attribute 64 to bit 63. The range test also keeps the shift count
// within 0 to 63; C++ leaves other counts undefined for a 64-bit value.
uint64_t bitFor(int k) { return (k >= 1 && k <= 64) ? uint64_t{1} << (k - 1) : 0; }

} // namespace

DocumentObject::~DocumentObject() = default;

void DocumentObject::messagePrefix(const XmlElement& element, Text& messages) const
{
    messages.append('<');
    messages.append(element.name);
    messages.append("> (");
    const char* name = displayName();
    if (name != nullptr && *name != '\0' && !element.name.equals("sxmap")) {
        messages.append(name);
        messages.append(", ");
    }
    messages.append("Zeile ");
    appendInt(messages, element.line);
    messages.append("): ");
}

void DocumentObject::checkAttributes(XmlElement& element, Text& messages, uint64_t requiredMask)
{
    element.rewind();
    // `seen` gathers the bits of attributes met so far, `duplicate` the bits of those met again.
    uint64_t seen = 0;
    uint64_t duplicate = 0;
    while (element.hasMoreAttributes()) {
        // Used in place, not copied: applying an attribute never changes the element.
        const XmlAttribute& attribute = element.takeNextAttribute();
        const Text& name = attribute.name;
        const ApplyResult result = applyAttribute(name, attribute.value);
        if (!result.isKnown()) {
            messagePrefix(element, messages);
            messages.append("unbekanntes Attribut ");
            messages.append(name);
            messages.appendNewline();
            valid = false;
            continue;
        }
        // There is no `continue` in this branch: a refused attribute was still present, so its bit
        // is recorded below and it is not reported as missing as well.
        if (result.isRefused()) {
            messagePrefix(element, messages);
            messages.append("ung\xFCltiger Wert f\xFCr Attribut ");
            messages.append(name);
            messages.appendNewline();
            valid = false;
        }
        // A number outside 1..64 has no bit; such an attribute simply takes no part in the
        // required and duplicate checks.
        uint64_t bit = bitFor(result.number());
        // A third occurrence sets the same duplicate bit again, so a repeated attribute gets one
        // message however often it appears.
        if ((seen & bit) != 0)
            duplicate |= bit;
        else
            seen |= bit;
    }
    // Lowest number first; only the bits that are set are visited.
    for (uint64_t missing = requiredMask & ~seen; missing != 0; missing &= missing - 1) {
        messagePrefix(element, messages);
        messages.append("fehlendes notwendiges Attribut ");
        // With requiredMask 0b1011 and only attribute 2 seen, `missing` starts as 0b1001;
        // countr_zero gives 0 and then 3, so attributes 1 and 4 are named.
        messages.append(attributeName(std::countr_zero(missing) + 1));
        messages.appendNewline();
        valid = false;
    }
    for (uint64_t repeated = duplicate; repeated != 0; repeated &= repeated - 1) {
        messagePrefix(element, messages);
        messages.append("doppeltes Attribut ");
        messages.append(attributeName(std::countr_zero(repeated) + 1));
        messages.appendNewline();
        valid = false;
    }
}

void DocumentObject::checkChildren(XmlElement& element, Text& messages)
{
    while (XmlNode* node = element.nextChild()) {
        if (!node->isElement())
            continue;
        // The isElement test above is what permits this unchecked cast.
        auto& child = static_cast<XmlElement&>(*node);
        const ApplyResult result = applyChild(child, messages);
        if (result.isTaken())
            continue;
        // Cleared even when no line is added below: a child answered with refused(n) has already
        // reported its reason.
        valid = false;
        if (!result.isKnown()) {
            messagePrefix(element, messages);
            messages.append("unerlaubtes Kind-Tag ");
            messages.append(child.name);
            messages.appendNewline();
        } else if (result.isMalformed()) {
            messagePrefix(element, messages);
            messages.append("Syntax-Fehler im Kind-Tag ");
            messages.append(child.name);
            messages.appendNewline();
        }
    }
}

bool DocumentObject::loadElement(XmlElement& element, Text& messages, uint64_t requiredMask)
{
    // The checks only ever clear the flag, so it has to be set first; otherwise the result of an
    // earlier load would carry over.
    valid = true;
    checkAttributes(element, messages, requiredMask);
    checkChildren(element, messages);
    return valid;
}

void DocumentObject::reportAttributeError(const XmlElement& element, Text& messages, const char* name,
                                          const Text& value) const
{
    messagePrefix(element, messages);
    messages.append("Fehler im Attribut ");
    messages.append(name);
    if (!value.isEmpty()) {
        messages.append(": ");
        messages.append(value);
    }
    messages.appendNewline();
}

void DocumentObject::reportMissingAttribute(const XmlElement& element, Text& messages, const char* name) const
{
    messagePrefix(element, messages);
    messages.append("fehlendes Attribut ");
    messages.append(name);
    messages.appendNewline();
}

void DocumentObject::reportNotFound(const XmlElement& element, Text& messages, const char* name) const
{
    messagePrefix(element, messages);
    messages.append("Objekt nicht gefunden: ");
    messages.append(name);
    messages.appendNewline();
}
