#pragma once

// Layout of marked-up text: Windows-1252 bytes with in-band control bytes (0x80-0x83 styles,
// 0x84 paragraph, 0x85 paragraph with a rule, 0x86 table start, 0x87 table end, tab and line
// feed). Wrapping inserts line feeds and lays tables out; drawing (TextDrawing.h) reads what the
// layout produced. The font set stands for the measuring context: each style measures with its
// own advance table.
//
// A raw table is 0x86 '*' then cells separated by tabs, rows ended by line feeds, up to 0x87. A
// cell may begin with '~' (right-aligned), then '~' (bold) or '`' (italic); a tab followed by '`'
// ends the row without measuring its last cell. A laid-out table is 0x86, '0' + column count,
// two bytes per column for its right edge e (e / 255 + 1, e % 255 + 1, never 0), the cells, 0x87.
// The header of a laid-out table is only trusted when its count byte and all its edge bytes are
// there; otherwise 0x86 is a plain separator, so nothing is read past the end of a text.

#include "foundation/Text.h"
#include "graphics/text/FontSet.h"

constexpr int MaxTableColumns = 32;

struct TableLayout {
    Text text;      // count byte, edge pairs, cells and 0x87; empty when the table has too many columns
    int width = 0;  // pixels
    int height = 0; // pixels
    int end = 0;    // index in the source just after the table
};

// Lines up to `maxWidth` (breaking before a word that would reach it), tables laid out. A table
// wider than `maxWidth` widens it for the caller. `height` is the height of all lines.
Text wrapText(const FontSet& fonts, const Text& text, int& maxWidth, int& height);

// The table whose first byte after 0x86 is at `pos`: raw ('*') or already laid out. False when
// neither is there.
bool layoutTable(const FontSet& fonts, const char* text, int length, int pos, TableLayout& out);

// The column count and right edges of a laid-out table header at `pos`, or false when the
// header is not complete.
bool readTableHeader(const char* text, int length, int pos, int& columns, int (&edges)[MaxTableColumns]);

// Height of a plain text (no markup) wrapped at `width`, estimated with a space of halfHeight.
int estimateHeight(const FontSet& fonts, bool bold, const Text& text, int width);
