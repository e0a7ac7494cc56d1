#pragma once

// NamedObject: base of every document object with names and a comment (stellar objects, suns,
// planets and moons, scenery, scripts). The first name is the display name, the others are
// aliases.
//
// Attributes 1 `name` and 2 `comment`; derived classes number theirs from 3 on and hand names
// they do not know to this class. The only child is `comment`.

#include "foundation/Text.h"
#include "xml/AttributeTable.h"
#include "xml/DocumentObject.h"
#include "xml/NameList.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>

class NamedObject : public DocumentObject {
public:
    enum : int {
        AttrName = 1,
        AttrComment = 2,
        NamedAttributeCount = 2,
    };
    // The required set of a NamedObject read on its own: `name`.
    static constexpr uint64_t RequiredName = uint64_t{1} << (AttrName - 1);

    NamedObject() = default;
    ~NamedObject() override;

    // 1 `name`: addNames; 2 `comment`: whitespace collapsed and trimmed, a non-empty text
    // discards a formatted comment read before. unknown() for other names.
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // `comment`: plain text becomes the comment, formatted text is kept as a deep copy; other
    // markup appends "<first name>, unerlaubte Tags (Zeile N)\n" and is malformed(). unknown()
    // for other tags.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    // The first name, or "".
    const char* displayName() const override;
    // "name" and "comment" for 1 and 2, "" otherwise.
    const char* attributeName(int k) const override;
    // Copies the first name into `out` (emptied when there is none); false without a name.
    virtual bool copyFirstName(Text& out) const;

    bool hasName() const { return !names.isEmpty(); }
    bool hasComment() const { return !comment.isEmpty() || commentElement != nullptr; }
    // The comment as displayed text: the formatted element rendered into markup, else the
    // plain text.
    Text commentText() const;
    // Nothing if there is no comment; otherwise the rule byte 0x85 if `written`, the comment
    // with trailing whitespace removed, and `written` is set.
    void writeComment(Text& out, bool& written) const;

    NameList names;
    Text comment;
    std::unique_ptr<XmlElement> commentElement;

protected:
    // The attribute table that derived classes build theirs on.
    static const AttributeTable<NamedObject>& attributes();

private:
    bool applyComment(const Text& value, int k);
};
