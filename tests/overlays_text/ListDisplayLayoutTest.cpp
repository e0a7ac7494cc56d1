// The sizes of the load-map and search displays.

#include "overlays/text/ListDisplayLayout.h"

#include <gtest/gtest.h>

TEST(LoadMapLayout, RowsAndRules)
{
    struct Case {
        int clientHeight, rowHeight, entries;
        int rows, rules;
    };
    const Case cases[] = {
        // 100 maps in 768 pixels with a 13-pixel font: 768 / 26 = 29 rows, capped at 24, with
        // a rule after every third row but the last.
        {768, 13, 100, 24, 7},
        {768, 13, 5, 5, 1},
        {768, 13, 1, 1, 0},
        {130, 13, 100, 5, 1},
        // A window lower than two rows still shows one.
        {20, 13, 100, 1, 0},
        {0, 13, 100, 1, 0},
    };
    for (const Case& c : cases) {
        LoadMapLayout layout = LoadMapLayout::compute(1024, c.clientHeight, 100, 200, c.rowHeight, 20, c.entries);
        EXPECT_EQ(layout.visibleRows, c.rows) << c.clientHeight << " " << c.entries;
        EXPECT_EQ(layout.separatorRules, c.rules) << c.clientHeight << " " << c.entries;
        EXPECT_EQ(layout.listHeight, c.rows * c.rowHeight);
        EXPECT_EQ(layout.height, c.rows * c.rowHeight + 64);
        EXPECT_EQ(layout.listTop, 44);
    }
}

TEST(LoadMapLayout, WidthBetweenHalfAndAllOfTheClientOnSixteens)
{
    struct Case {
        int clientWidth, nameWidth, descWidth;
        int width;
    };
    const Case cases[] = {
        {1024, 100, 200, 512},  // 368 wanted: half the client
        {1024, 300, 300, 672},  // 668 up to a multiple of 16
        {1024, 600, 600, 1024}, // the whole client at most
        {1000, 600, 600, 1008}, // rounded up after the cap
    };
    for (const Case& c : cases) {
        LoadMapLayout layout = LoadMapLayout::compute(c.clientWidth, 768, c.nameWidth, c.descWidth, 13, 20, 10);
        EXPECT_EQ(layout.width, c.width) << c.clientWidth << " " << c.nameWidth;
        EXPECT_EQ(layout.listWidth, c.width - 64);
    }
}

TEST(SearchDisplayLayout, SizesOfBarAndList)
{
    // One row: 3 * 20 + (27 * 20 + 52) + 56 = 708 -> 720 wide.
    SearchDisplayLayout wide = SearchDisplayLayout::compute(1280, 1024, 20, 30, 13, 20);
    EXPECT_FALSE(wide.bar.twoRows);
    EXPECT_EQ(wide.width, 720);
    EXPECT_EQ(wide.visibleRows, 24);
    EXPECT_EQ(wide.listWidth, 656);
    EXPECT_EQ(wide.captionX, 437);
    EXPECT_EQ(wide.listTop, 60);
    EXPECT_EQ(wide.height, 54 + 24 * 13 + 30);

    // Two rows in a narrow client: 3 * 10 + (14 * 20 + 26) + 56 = 392 -> 400.
    SearchDisplayLayout narrow = SearchDisplayLayout::compute(500, 300, 20, 20, 13, 10);
    EXPECT_TRUE(narrow.bar.twoRows);
    EXPECT_EQ(narrow.width, 400);
    EXPECT_EQ(narrow.visibleRows, 11);
    EXPECT_EQ(narrow.listTop, 70);
    EXPECT_EQ(narrow.height, 64 + 11 * 13 + 30);
    // Narrow letters: at least 320 wide.
    EXPECT_EQ(SearchDisplayLayout::compute(500, 300, 5, 20, 13, 10).width, 320);

    // A window lower than two rows still shows one.
    SearchDisplayLayout low = SearchDisplayLayout::compute(1280, 20, 20, 30, 13, 20);
    EXPECT_EQ(low.visibleRows, 1);
    EXPECT_EQ(low.listHeight, 13);
}
