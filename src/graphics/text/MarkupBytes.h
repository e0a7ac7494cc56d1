#pragma once

// Reading marked-up text byte by byte, shared by the layout and the drawing.

#include "mapdoc/RichText.h"

namespace markup {

// The byte at i, or 0 past the end: the end of a text reads like its terminator.
inline unsigned char at(const char* t, int i, int n) { return i < n ? static_cast<unsigned char>(t[i]) : 0; }

inline bool isStyleByte(unsigned char b) { return b >= MarkupRegular && b <= MarkupBoldItalic; }

// What ends a table cell.
inline bool isCellEnd(unsigned char b)
{
    return b == 0 || b == '\t' || b == '\n' || b == MarkupParagraph || b == MarkupTableEnd;
}

} // namespace markup
