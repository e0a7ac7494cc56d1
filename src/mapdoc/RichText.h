#pragma once

// Formatted document text (an element holding text with B, I, BR, P and HR) turned into the
// display markup of the text panels: 0x80 + style for the styles (1 bold, 2 italic, 3 both),
// line feed for BR, 0x84 for P, 0x85 for HR. Other elements are dropped with their content.

#include "foundation/Text.h"
#include "xml/XmlNode.h"

enum : unsigned char {
    MarkupRegular = 0x80,
    MarkupBold = 0x81,
    MarkupItalic = 0x82,
    MarkupBoldItalic = 0x83,
    MarkupParagraph = 0x84,
    MarkupRule = 0x85,
    MarkupTableStart = 0x86,
    MarkupTableEnd = 0x87,
};

// Whitespace at the start of a text is dropped when the text before it ended in a blank (or
// nothing came before); every run of whitespace becomes one space. Deep nesting is walked
// without recursion.
Text richTextFromElement(const XmlElement& element);
