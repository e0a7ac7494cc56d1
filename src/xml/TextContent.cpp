/*
 * Classifies an element by its direct children and extracts its text when the sole child is a text
 * node. singleText does that extraction for the other functions; the two name functions then hand
 * the collapsed text to a NameList.
 */
#include "xml/TextContent.h"

bool singleText(const XmlElement& element, Text& out)
{
    if (element.children.size() != 1 || element.children[0]->isElement())
        return false;
    out = static_cast<const XmlText&>(*element.children[0]).text;
    out.collapseBlanks();
    return true;
}

int richTextKind(const XmlElement& element, Text* out)
{
    if (element.children.size() == 1 && !element.children[0]->isElement()) {
        if (out != nullptr)
            singleText(element, *out);
        return 1;
    }
    for (const auto& node : element.children) {
        if (!node->isElement())
            continue;
        const auto& child = static_cast<const XmlElement&>(*node);
        if (!child.attributes.empty())
            return 0;
        const char* tag = child.name.c_str();
        bool empty = compareNoCase(tag, "BR") == 0 || compareNoCase(tag, "HR") == 0
                     || compareNoCase(tag, "P") == 0;
        if (empty) {
            if (!child.children.empty())
                return 0;
        } else if (compareNoCase(tag, "B") != 0 && compareNoCase(tag, "I") != 0) {
            return 0;
        }
    }
    // Also reached with no children, or with several text nodes and no element, so -1 does not
    // prove that a tag is present.
    return -1;
}

bool addTextAsName(const XmlElement& element, NameList& list)
{
    Text text;
    if (!singleText(element, text))
        return false;
    list.addName(text);
    return true;
}

bool addTextAsNames(const XmlElement& element, NameList& list)
{
    Text text;
    if (!singleText(element, text))
        return false;
    list.addNames(text);
    // Tests the whole list, so items from earlier calls give true even if this text added none.
    return list.count() > 0;
}
