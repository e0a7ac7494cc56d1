/*
 * Converts an element's mixed content into one flat text with single-byte style codes. An explicit
 * stack of frames stands in for recursion: each frame holds its next child, the style in force and
 * the byte to write on leaving. Text pieces must be cleaned before they are appended, because a
 * later pass over the output would also replace the codes written here.
 */
#include "mapdoc/RichText.h"

#include <cstring>
#include <vector>

namespace {

struct Frame {
    const XmlElement* element;
    size_t next;   // index of the next child to convert
    int style;     // style inside this element
    int restore;   // style byte to write when the element ends, or -1
};

int styleBitOf(const Text& tag)
{
    if (tag.equalsNoCase("B"))
        return 1;
    if (tag.equalsNoCase("I"))
        return 2;
    return 0;
}

} // namespace

void replaceMarkupBytes(Text& text)
{
    static const char* const lookAlikes[8] = {"EUR", "", ",", "f", ",,", "...", "+", "++"};
    int i = 0;
    while (i < text.length()) {
        auto b = static_cast<unsigned char>(text.at(i));
        if (b < MarkupRegular || b > MarkupTableEnd) {
            ++i;
            continue;
        }
        const char* with = lookAlikes[b - MarkupRegular];
        text.replace(i, 1, with);
        // Steps over the replacement; for an empty one `i` stays, since the next byte has moved
        // into its place.
        i += int(std::strlen(with));
    }
}

Text richTextFromElement(const XmlElement& element)
{
    Text out;
    bool afterBlank = true;
    std::vector<Frame> stack;
    stack.push_back({&element, 0, 0, -1});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.element->children.size()) {
            if (frame.restore >= 0)
                out.append(static_cast<char>(frame.restore));
            stack.pop_back();
            continue;
        }
        // The index moves on before a child is pushed, so the parent later resumes behind that
        // child.
        const XmlNode* node = frame.element->children[frame.next++].get();
        if (!node->isElement()) {
            Text piece = static_cast<const XmlText*>(node)->text;
            if (afterBlank)
                piece.trimLeft();
            piece.collapseBlanks();
            replaceMarkupBytes(piece);
            afterBlank = piece.last() == ' ';
            out.append(piece);
            continue;
        }
        const auto* child = static_cast<const XmlElement*>(node);
        const Text& tag = child->name;
        if (int bit = styleBitOf(tag); bit != 0) {
            int style = frame.style;
            int inner = style | bit;
            int restore = -1;
            if (inner != style) {
                out.append(static_cast<char>(MarkupRegular + inner));
                restore = MarkupRegular + style;
            }
            stack.push_back({child, 0, inner, restore}); // `frame` is not used after this
        } else if (tag.equalsNoCase("BR")) {
            out.trimRight();
            out.append('\n');
        } else if (tag.equalsNoCase("P")) {
            out.trimRight();
            out.append(static_cast<char>(MarkupParagraph));
        } else if (tag.equalsNoCase("HR")) {
            out.trimRight();
            out.append(static_cast<char>(MarkupRule));
        }
        // Any other element is dropped together with its content.
    }
    return out;
}
