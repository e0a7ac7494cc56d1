/*
 * Stores the names and the comment shared by named objects and renders that comment for display. A
 * comment arrives either as an attribute or as a child element and ends up as plain text or as a
 * kept element; commentText prefers the element when both are there. Names or tags not handled
 * here are reported as unknown, so a derived class can try its own first and then call this one.
 */
#include "mapdoc/NamedObject.h"

#include "foundation/NumberFormat.h"
#include "mapdoc/RichText.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

NamedObject::~NamedObject() = default;

const AttributeTable<NamedObject>& NamedObject::attributes()
{
    static const AttributeTable<NamedObject> table(AttrName, {
        {"name", ValueReader::Names, {}, &NamedObject::names},
        {"comment", ValueReader::Custom, {}, &NamedObject::applyComment},
    });
    return table;
}

ApplyResult NamedObject::applyAttribute(const Text& name, const Text& value)
{
    // Held here, not fetched for every attribute: one of the hot paths of a load.
    static const AttributeTable<NamedObject>& table = attributes();
    return table.apply(*this, name, value);
}

bool NamedObject::applyComment(const Text& value, int)
{
    comment = value;
    comment.collapseBlanks();
    comment.trim();
    // An empty attribute only clears the plain text; a formatted comment read earlier stays.
    if (!comment.isEmpty())
        commentElement.reset();
    return true;
}

ApplyResult NamedObject::applyChild(XmlElement& child, Text& messages)
{
    if (!child.name.equals("comment"))
        return ApplyResult::unknown();
    Text plain;
    switch (richTextKind(child, &plain)) {
    case 1:
        comment = plain;
        return ApplyResult::taken(1);
    case -1:
        commentElement = child.clone();
        return ApplyResult::taken(1);
    default:
        // The name prefix appears only if a name was already read, since the message is written
        // while loading.
        if (hasName()) {
            messages.append(names.at(0));
            messages.append(", ");
        }
        messages.append("unerlaubte Tags (Zeile ");
        appendInt(messages, child.line);
        messages.append(")\n");
        return ApplyResult::malformed();
    }
}

const char* NamedObject::displayName() const
{
    const char* first = names.at(0);
    return first != nullptr ? first : "";
}

const char* NamedObject::attributeName(int k) const
{
    return attributes().nameOf(k);
}

bool NamedObject::copyFirstName(Text& out) const
{
    out.clear();
    return names.copyAt(0, out);
}

Text NamedObject::commentText() const
{
    if (commentElement != nullptr)
        return richTextFromElement(*commentElement);
    return comment;
}

void NamedObject::writeComment(Text& out, bool& written) const
{
    Text text = commentText();
    if (text.isEmpty())
        return;
    // A caller passes the same flag through several calls, so the rule byte separates comments but
    // never precedes the first.
    if (written)
        out.append(static_cast<char>(MarkupRule));
    out.append(text);
    out.trimRight();
    written = true;
}
