/*
 * Breaks marked-up text to a width and computes the height it takes when drawn. wrapText copies
 * the text word by word, puts line feeds where a line fills, and hands tables to layoutTable,
 * which measures the cells and writes a header of column edges that readTableHeader can decode.
 * The vertical steps mirror those of drawText, so a change on one side must be made on the other.
 * estimateHeight is a simpler count that changes no text and interprets no markup.
 */
#include "graphics/text/TextLayout.h"

#include "graphics/text/MarkupBytes.h"

#include <algorithm>

namespace {

using markup::at;
using markup::isCellEnd;
using markup::isStyleByte;

// A hyphen before a digit belongs to the word, so -5 and 3-4 stay together, while well-known may
// break after its hyphen. Markup bytes end a word, since style or line may change there. The
// caller keeps i below n.
bool isWordByte(const char* t, int i, int n)
{
    auto b = static_cast<unsigned char>(t[i]);
    switch (b) {
    case 0:
    case '\t':
    case '\n':
    case ' ':
    case '/':
        return false;
    case '-':
        return i + 1 < n && t[i + 1] >= '0' && t[i + 1] <= '9';
    default:
        return b < MarkupRegular || b > MarkupTableEnd;
    }
}

void trimTrailingWhitespace(Text& t)
{
    while (!t.isEmpty() && (t.last() == ' ' || t.last() == '\t' || t.last() == '\n' || t.last() == '\r'))
        t.removeLast(1);
}

// A table already laid out is copied as it is; its width comes from the last edge, its height
// from its lines.
void copyLaidOut(const FontSet& fonts, const char* t, int n, int pos, int columns,
                 const int (&edges)[MaxTableColumns], TableLayout& out)
{
    int i = pos;
    int lines = 1;
    // A line feed directly before the end byte opens no further row: a, line feed, b, line feed,
    // end counts as 2 lines.
    while (i < n && at(t, i, n) != MarkupTableEnd && t[i] != 0) {
        if (t[i] == '\n' && at(t, i + 1, n) != MarkupTableEnd)
            ++lines;
        ++i;
    }
    out.text.appendRange(t + pos, i - pos);
    out.text.append(static_cast<char>(MarkupTableEnd));
    out.end = at(t, i, n) == MarkupTableEnd ? i + 1 : i;
    out.width = edges[columns - 1];
    out.height = lines * fonts.lineHeight;
}

// Skips a table that cannot be shown, up to and including its end byte.
int endOfTable(const char* t, int n, int i)
{
    while (i < n && t[i] != 0 && at(t, i, n) != MarkupTableEnd)
        ++i;
    return at(t, i, n) == MarkupTableEnd ? i + 1 : i;
}

} // namespace

bool readTableHeader(const char* text, int length, int pos, int& columns, int (&edges)[MaxTableColumns])
{
    int count = at(text, pos, length) - '0';
    // The last header byte stands at pos + 2 * count and must lie inside the text.
    if (count < 1 || count > MaxTableColumns || pos + 2 * count >= length)
        return false;
    for (int k = 0; k < count; ++k) {
        int hi = at(text, pos + 1 + 2 * k, length), lo = at(text, pos + 2 + 2 * k, length);
        if (hi == 0 || lo == 0)
            return false;
        // An edge is two base-255 digits, each stored plus 1 so that no byte is 0: bytes 2 and 46
        // give 1 * 255 + 45 = 300.
        edges[k] = (hi - 1) * 255 + (lo - 1);
    }
    columns = count;
    return true;
}

bool layoutTable(const FontSet& fonts, const char* t, int n, int pos, TableLayout& out)
{
    out = TableLayout();
    int columns = 0;
    int edges[MaxTableColumns];
    // pos is just past the start byte. A star marks a table still to be measured; anything else
    // must be a header made earlier, which lets wrapped text pass through again. False is returned
    // only when that header cannot be read.
    if (at(t, pos, n) != '*') {
        if (!readTableHeader(t, n, pos, columns, edges))
            return false;
        out.text.appendRange(t + pos, 1 + 2 * columns);
        copyLaidOut(fonts, t, n, pos + 1 + 2 * columns, columns, edges, out);
        return true;
    }
    int widths[MaxTableColumns] = {};
    int c = 0, used = 0, rows = 1, extra = 0;
    bool rowHasCell = false;
    Text cells;
    int i = pos + 1;
    while (true) {
        // One cell, its prefixes first.
        int style = StyleRegular, cellWidth = 0;
        // Prefixes are copied but not measured; only the style they choose affects the width.
        if (at(t, i, n) == '~')
            cells.append(t[i++]);
        if (at(t, i, n) == '~' || at(t, i, n) == '`') {
            style = t[i] == '~' ? StyleBold : StyleItalic;
            cells.append(t[i++]);
        }
        while (!isCellEnd(at(t, i, n))) {
            if (isStyleByte(at(t, i, n))) {
                style = at(t, i, n) - MarkupRegular;
                cells.append(t[i++]);
                continue;
            }
            int j = i;
            while (!isCellEnd(at(t, j, n)) && !isStyleByte(at(t, j, n)))
                ++j;
            cellWidth += fonts.styleWidth(style, t + i, j - i);
            cells.appendRange(t + i, j - i);
            rowHasCell = true;
            i = j;
        }
        unsigned char separator = at(t, i, n);
        // This test comes before the cell is counted. The two bytes become one line feed, so after
        // a tab a ` closes the row and does not act as an italic prefix.
        if (separator == '\t' && at(t, i + 1, n) == '`') {
            // The row ends here; its last cell takes no part in the column widths.
            c = 0;
            if (at(t, i + 2, n) != MarkupTableEnd) {
                ++rows;
                rowHasCell = false;
            }
            cells.append('\n');
            i += 2;
            continue;
        }
        if (c >= MaxTableColumns) {
            out.end = endOfTable(t, n, i);
            return true; // a 33rd column: nothing is shown
        }
        widths[c] = std::max(widths[c], cellWidth);
        used = std::max(used, ++c);
        if (separator == '\t') {
            cells.append('\t');
            ++i;
            continue;
        }
        if (separator == MarkupTableEnd) {
            ++i;
            break;
        }
        if (separator == 0) {
            // The row added here is taken off again after the loop, so the row being read when the
            // text ran out stays counted.
            ++rows;
            rowHasCell = false;
            break;
        }
        // Line feed or paragraph.
        c = 0;
        if (at(t, i + 1, n) != MarkupTableEnd) {
            ++rows;
            rowHasCell = false;
        }
        if (separator == MarkupParagraph)
            extra += fonts.paragraphSpace;
        cells.append(t[i++]);
    }
    trimTrailingWhitespace(cells);
    cells.append(static_cast<char>(MarkupTableEnd));
    if (!rowHasCell)
        --rows;
    // The edge bytes hold at most 254 * 255 + 254.
    constexpr int MaxEdge = 254 * 255 + 254;
    Text header;
    header.append(static_cast<char>('0' + used));
    int edge = 0;
    for (int k = 0; k < used; ++k) {
        // Each edge includes the gap after its column: widths 40 and 60 with a gap of 13 give
        // edges 53 and 126, and the table's width leaves the last gap out, 113. The cap keeps both
        // stored bytes within 1 to 255.
        edge = std::min(edge + widths[k] + fonts.columnGap, MaxEdge);
        header.append(static_cast<char>(edge / 255 + 1));
        header.append(static_cast<char>(edge % 255 + 1));
    }
    header.append(cells);
    out.text = header;
    out.width = edge - fonts.columnGap;
    out.height = std::max(rows, 0) * fonts.lineHeight + extra;
    out.end = i;
    return true;
}

Text wrapText(const FontSet& fonts, const Text& text, int& maxWidth, int& height)
{
    const char* t = text.c_str();
    int n = text.length();
    Text out(n + 16);
    int style = StyleRegular, x = 0;
    int lh = fonts.lineHeight;
    // The open line is counted in advance and taken off at the end when x is 0, so an empty text
    // gets height 0.
    height = lh;
    int i = 0;
    while (i < n && t[i] != 0) {
        int j = i;
        while (j < n && isWordByte(t, j, n))
            ++j;
        if (j > i) {
            int w = fonts.styleWidth(style, t + i, j - i);
            // The test is strict: with maxWidth 100 and x at 90, a word of 10 goes to a new line.
            if (x + w < maxWidth) {
                x += w;
            } else if (w >= maxWidth) {
                // A word as wide as the line or wider gets a line of its own and stays whole
                // (at the start of a line without an empty one before it); what follows it
                // breaks at the next separator, since the line is already full.
                if (x > 0) {
                    out.append('\n');
                    height += lh;
                }
                x = w;
            } else {
                out.append('\n');
                height += lh;
                x = w;
            }
            out.appendRange(t + i, j - i);
            i = j;
            continue;
        }
        auto b = static_cast<unsigned char>(t[i]);
        if (b == ' ') {
            x += fonts.styleWidth(style, " ", 1);
            if (x < maxWidth) {
                out.append(' ');
            } else {
                // The line feed takes the place of the space, so the new line does not begin with
                // it.
                out.append('\n');
                height += lh;
                x = 0;
            }
            ++i;
            continue;
        }
        if (b == MarkupTableStart) {
            TableLayout table;
            // True with an empty text drops the table from the output; false lets the start byte
            // be copied below.
            if (layoutTable(fonts, t, n, i + 1, table)) {
                if (!table.text.isEmpty()) {
                    if (x > 0) {
                        height += lh;
                        out.append('\n');
                    }
                    out.append(static_cast<char>(MarkupTableStart));
                    out.append(table.text);
                    // The larger maxWidth is handed back to the caller and also applies to the
                    // text after the table.
                    maxWidth = std::max(maxWidth, table.width);
                    height += table.height;
                    x = 0;
                }
                i = table.end;
                continue;
            }
            // Not a table: a separator like any other.
        } else if (b == '\n') {
            height += lh;
            x = 0;
        } else if (b == '-' || b == '/') {
            // There is no width test here; x may pass maxWidth, and the next word or space then
            // breaks the line.
            x += fonts.styleWidth(style, t + i, 1);
        } else if (isStyleByte(b)) {
            style = b - MarkupRegular;
        } else if (b == MarkupParagraph || b == MarkupRule) {
            if (x > 0)
                height += lh;
            height += fonts.paragraphSpace;
            while (i + 1 < n && static_cast<unsigned char>(t[i + 1]) == b)
                ++i;
            x = 0;
        }
        out.append(t[i]);
        ++i;
    }
    if (x == 0)
        height -= lh;
    return out;
}

// Spaces count as halfHeight and all words use one style. With height 13, width 100 and words of
// 60 and 50, 60 + 6 + 50 = 116 does not fit, so 2 lines of 12 give 24.
int estimateHeight(const FontSet& fonts, bool bold, const Text& text, int width)
{
    const char* t = text.c_str();
    int n = text.length();
    int lines = 1, x = 0;
    int i = 0;
    while (i < n && t[i] != 0) {
        if (t[i] == ' ') {
            x += fonts.halfHeight;
            if (x >= width) {
                ++lines;
                x = 0;
            }
            ++i;
            continue;
        }
        if (t[i] == '\n') {
            ++lines;
            x = 0;
            ++i;
            continue;
        }
        int j = i;
        while (j < n && t[j] != 0 && t[j] != ' ' && t[j] != '\n')
            ++j;
        int w = fonts.styleWidth(bold ? StyleBold : StyleRegular, t + i, j - i);
        if (x + w < width) {
            x += w;
        } else {
            // A new line; a word wider than the line has it to itself.
            if (x > 0)
                ++lines;
            x = w;
        }
        i = j;
    }
    // A last line with nothing on it is not counted, so an empty text gives 0.
    if (x == 0)
        --lines;
    return lines * fonts.lineHeight;
}
