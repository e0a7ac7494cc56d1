/*
 * Computes the sizes of the two list displays by pure arithmetic, with no state kept between
 * calls. Both compute functions share the helpers for width, row count and rules, so a change
 * there affects both displays.
 */
#include "overlays/text/ListDisplayLayout.h"

#include <algorithm>

namespace {

constexpr int MaxVisibleRows = 24;

// At least half the client width and at most all of it, then up to a multiple of 16.
int displayWidth(int wanted, int clientWidth)
{
    int width = std::min(std::max(wanted, clientWidth / 2), clientWidth);
    // Rounding comes after the limit, so the result can pass the client width: 1000 becomes 1008.
    return (width + 15) / 16 * 16;
}

int rowsShown(int clientHeight, int rowHeight, int limit)
{
    // Doubling the row height keeps the list within half the client: 768 / (2 * 20) gives 19 rows.
    // The inner max prevents a division by zero.
    const int rows = std::min(clientHeight / (2 * std::max(rowHeight, 1)), limit);
    return std::max(rows, 1);
}

// Subtracting 1 drops a rule below the last row: 24 rows give 7, 3 rows give none.
int rulesAfterThirds(int rows) { return (rows - 1) / 3; }

} // namespace

LoadMapLayout LoadMapLayout::compute(int clientWidth, int clientHeight, int maxNameWidth,
                                     int maxDescWidth, int rowHeight, int titleHeight, int entryCount)
{
    LoadMapLayout layout;
    layout.width = displayWidth(maxNameWidth + maxDescWidth + 68, clientWidth);
    layout.visibleRows = rowsShown(clientHeight, rowHeight, std::min(MaxVisibleRows, entryCount));
    layout.listWidth = layout.width - 64;
    layout.listHeight = layout.visibleRows * rowHeight;
    layout.height = layout.listHeight + 64;
    layout.listTop = titleHeight + 24;
    layout.separatorRules = rulesAfterThirds(layout.visibleRows);
    return layout;
}

SearchDisplayLayout SearchDisplayLayout::compute(int clientWidth, int clientHeight, int letterWidth,
                                                 int titleHeight, int rowHeight, int buttonSize)
{
    SearchDisplayLayout layout;
    // Comes first, since the width depends on barWidth, and height and listTop on lettersBottom.
    layout.bar = SearchLetterBar::layout(clientWidth, letterWidth, titleHeight);
    layout.width = displayWidth(std::max(3 * buttonSize + layout.bar.barWidth + 56, 320), clientWidth);
    layout.visibleRows = rowsShown(clientHeight, rowHeight, MaxVisibleRows);
    layout.listWidth = layout.width - 64;
    layout.listHeight = layout.visibleRows * rowHeight;
    layout.height = layout.bar.lettersBottom + layout.listHeight + 30;
    layout.listTop = layout.bar.lettersBottom + 6;
    layout.captionX = 2 * layout.listWidth / 3;
    layout.separatorRules = rulesAfterThirds(layout.visibleRows);
    return layout;
}
