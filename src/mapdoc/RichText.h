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

// The bytes 0x80-0x87 are characters of the code page a document may hold (the euro sign, low
// quotation marks, the ellipsis, daggers) and control bytes of the markup; in document text they
// become look-alikes, so that a German opening quote never turns into a paragraph:
// 0x80 "EUR", 0x81 (no character) nothing, 0x82 ",", 0x83 "f", 0x84 ",,", 0x85 "...",
// 0x86 "+", 0x87 "++".
void replaceMarkupBytes(Text& text);

// Whitespace at the start of a text is dropped when the text before it ended in a blank (or
// nothing came before); every run of whitespace becomes one space; markup bytes in the text
// become look-alikes (replaceMarkupBytes). Deep nesting is walked
// without recursion.
Text richTextFromElement(const XmlElement& element);
