/*
 * Walks marked-up text once and draws it on the way, with x counted from the left edge and y as an
 * absolute position. Runs of plain bytes are drawn in the current style and move x by their
 * measured width; control bytes change style, line or table state. The text should have passed
 * through wrapText first, which writes the line breaks and the column edges used here.
 */
#include "graphics/text/TextDrawing.h"

#include "graphics/text/TextLayout.h"
#include "graphics/text/MarkupBytes.h"

TextPanel::~TextPanel() = default;

namespace {

using markup::at;
using markup::isCellEnd;
using markup::isStyleByte;

bool isControl(unsigned char b)
{
    return b == 0 || b == '\t' || b == '\n' || (b >= MarkupRegular && b <= MarkupTableEnd);
}

// Width of a cell from `i` to its end, style bytes followed.
int cellWidth(const FontSet& fonts, const char* t, int n, int i, int style)
{
    // i and style are copies, so measuring ahead leaves the caller's position and style alone.
    int w = 0;
    while (!isCellEnd(at(t, i, n))) {
        unsigned char b = at(t, i, n);
        if (isStyleByte(b)) {
            style = b - MarkupRegular;
            ++i;
            continue;
        }
        if (isControl(b)) {
            ++i;
            continue;
        }
        int j = i;
        while (!isControl(at(t, j, n)))
            ++j;
        w += fonts.styleWidth(style, t + i, j - i);
        i = j;
    }
    return w;
}

} // namespace

void drawText(FontSet& fonts, const Text& text, int left, int top, uint32_t colour, TextPanel* panel)
{
    const char* t = text.c_str();
    int n = text.length();
    Sprite* sprite = panel ? panel->openSprite() : nullptr;
    int x = 0, y = top, style = StyleRegular, styleBeforeTable = StyleRegular;
    bool table = false, cellStart = false, rowContent = false;
    int columns = 0, column = 0;
    int edges[MaxTableColumns] = {};
    int i = 0;
    while (i < n && t[i] != 0) {
        if (table && cellStart) {
            // Cleared first so that the continue below cannot loop on a cell without a prefix. A
            // first ~ aligns right; after it, or in its place, ` means italic, while bold takes a
            // second ~.
            cellStart = false;
            style = StyleRegular;
            bool right = false;
            if (t[i] == '~') {
                right = true;
                ++i;
            }
            if (at(t, i, n) == '~' || at(t, i, n) == '`') {
                style = t[i] == '~' ? StyleBold : StyleItalic;
                ++i;
            }
            // The text ends columnGap before the column's edge: edge 100, gap 13 and width 40
            // start it at 47.
            if (right && column < columns)
                x = edges[column] - fonts.columnGap - cellWidth(fonts, t, n, i, style);
            continue;
        }
        auto b = static_cast<unsigned char>(t[i]);
        if (!isControl(b)) {
            int j = i;
            while (!isControl(at(t, j, n)))
                ++j;
            Rect r{left + x, y, left + x + 8192, y + 8192};
            if (DeviceFont* f = fonts.font(style))
                f->drawText(sprite, t + i, j - i, r, DT_NOCLIP | DT_SINGLELINE, colour);
            x += fonts.styleWidth(style, t + i, j - i);
            rowContent = true;
            i = j;
            continue;
        }
        switch (b) {
        case '\t':
            if (table) {
                // Edge k ends column k and starts column k + 1. Past the header's last edge x
                // stays where it is.
                if (column < columns)
                    x = edges[column];
                ++column;
                cellStart = true;
            }
            break;
        case '\n':
            y += fonts.lineHeight;
            x = 0;
            column = 0;
            cellStart = table;
            rowContent = false;
            break;
        case MarkupRegular:
        case MarkupBold:
        case MarkupItalic:
        case MarkupBoldItalic:
            style = b - MarkupRegular;
            break;
        case MarkupParagraph:
        case MarkupRule:
            if (table) {
                // Inside a table only the paragraph separates rows, and each one counts.
                if (b == MarkupParagraph) {
                    // When the table ends right after, the line step is left to MarkupTableEnd,
                    // which finds rowContent unchanged.
                    if (at(t, i + 1, n) != MarkupTableEnd) {
                        y += fonts.lineHeight;
                        rowContent = false;
                    }
                    y += fonts.paragraphSpace;
                    x = 0;
                    column = 0;
                    cellStart = true;
                }
                break;
            }
            if (x > 0)
                y += fonts.lineHeight;
            y += fonts.paragraphSpace;
            x = 0;
            column = 0;
            // Repeats of the same byte count once, as in wrapText.
            while (at(t, i + 1, n) == b)
                ++i;
            if (b == MarkupRule && panel)
                panel->drawRule(y - fonts.paragraphSpace / 2 - 8);
            break;
        case MarkupTableStart:
            if (!table && readTableHeader(t, n, i + 1, columns, edges)) {
                // Passes the count digit and two bytes per column; the ++i after the switch covers
                // the start byte. x is not reset, as wrapText already broke the line before a
                // table.
                i += 1 + 2 * columns;
                table = true;
                column = 0;
                cellStart = true;
                rowContent = false;
                styleBeforeTable = style;
            }
            // Without a complete header the byte separates and draws nothing.
            break;
        case MarkupTableEnd:
            if (table) {
                table = false;
                // An empty last row adds no height here.
                if (rowContent)
                    y += fonts.lineHeight;
                x = 0;
                column = 0;
                style = styleBeforeTable;
            }
            break;
        default:
            break;
        }
        ++i;
    }
}
