#include "mapdoc/NamedObject.h"

#include "foundation/NumberFormat.h"
#include "mapdoc/RichText.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

const char* const NamedObject::attributeNames[NamedAttributeCount + 1] = {"", "name", "comment"};

NamedObject::~NamedObject() = default;

int NamedObject::applyAttribute(const Text& name, const Text& value)
{
    if (name.equals("name")) {
        names.addNames(value);
        return AttrName;
    }
    if (name.equals("comment")) {
        comment = value;
        comment.collapseBlanks();
        comment.trim();
        if (!comment.isEmpty())
            commentElement.reset();
        return AttrComment;
    }
    return 0;
}

int NamedObject::applyChild(XmlElement& child, Text& messages)
{
    if (!child.name.equals("comment"))
        return 0;
    Text plain;
    switch (richTextKind(child, &plain)) {
    case 1:
        comment = plain;
        return 1;
    case -1:
        commentElement = child.clone();
        return 1;
    default:
        if (hasName()) {
            messages.append(names.at(0));
            messages.append(", ");
        }
        messages.append("unerlaubte Tags (Zeile ");
        appendInt(messages, child.line);
        messages.append(")\n");
        return -2;
    }
}

const char* NamedObject::displayName() const
{
    const char* first = names.at(0);
    return first != nullptr ? first : "";
}

const char* NamedObject::attributeName(int k) const
{
    return k >= 1 && k <= NamedAttributeCount ? attributeNames[k] : "";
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
    if (written)
        out.append(static_cast<char>(MarkupRule));
    out.append(text);
    out.trimRight();
    written = true;
}
