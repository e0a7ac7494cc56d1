#pragma once

// Reading an element's text content: plain text (whitespace collapsed), simple rich text and
// names written as element text.

#include "foundation/Text.h"
#include "xml/NameList.h"
#include "xml/XmlNode.h"

// True if the element's only child is a text node; `out` is that text with every run of
// whitespace (space, tab, LF, CR) replaced by one space (nothing trimmed). False, with `out`
// untouched, for no child, several children or an element child.
bool singleText(const XmlElement& element, Text& out);

// 1: plain text (a single text child; `out`, when given, receives it collapsed as singleText).
// -1: formatted text (element children only B, I, BR, HR and P, compared ignoring case, none with
// attributes, BR/HR/P empty). 0: anything else.
int richTextKind(const XmlElement& element, Text* out = nullptr);

// With a single text: adds it to `list` as one item (addName) and returns true.
bool addTextAsName(const XmlElement& element, NameList& list);
// With a single text: adds it as comma-separated items (addNames); true only if the list then
// holds at least one item.
bool addTextAsNames(const XmlElement& element, NameList& list);
