// The letter bar of the search display: which slot a typed character and a click choose.

#include "overlays/text/SearchLetterBar.h"

#include <gtest/gtest.h>

namespace {

constexpr int Plus = SearchLetterBar::PlusSlot;

} // namespace

TEST(SearchLetterBar, TypedCharacters)
{
    struct Case {
        char c;
        int slot;
    };
    const Case cases[] = {
        {'A', 0}, {'a', 0}, {'e', 4}, {'E', 4}, {'z', 25}, {'Z', 25}, {'+', Plus},
        // Capitals beyond Z stand for the names without a letter A to Z.
        {'\xC4', Plus}, {'\xE4', Plus}, {'\xDF', Plus}, {'\xFF', Plus}, {'\xE9', Plus},
        // No letter: not taken.
        {'1', -1}, {' ', -1}, {'-', -1}, {'@', -1}, {'[', -1}, {'\xD7', -1}, {'\0', -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchLetterBar::slotForCharacter(c.c), c.slot) << int(static_cast<unsigned char>(c.c));
}

TEST(SearchLetterBar, LeftAndRightGoRoundTheBar)
{
    EXPECT_EQ(SearchLetterBar::nextSlot(25), Plus); // Right from Z: '+'
    EXPECT_EQ(SearchLetterBar::nextSlot(Plus), 0);  // and again: A
    EXPECT_EQ(SearchLetterBar::nextSlot(-1), 0);    // no choice yet: A
    EXPECT_EQ(SearchLetterBar::nextSlot(3), 4);
    EXPECT_EQ(SearchLetterBar::previousSlot(-1), Plus); // Left before any choice: '+'
    EXPECT_EQ(SearchLetterBar::previousSlot(0), Plus);
    EXPECT_EQ(SearchLetterBar::previousSlot(Plus), 25);
    EXPECT_EQ(SearchLetterBar::slotCharacter(0), 'A');
    EXPECT_EQ(SearchLetterBar::slotCharacter(25), 'Z');
    EXPECT_EQ(SearchLetterBar::slotCharacter(Plus), '+');
}

TEST(SearchLetterBar, OneOrTwoRows)
{
    // 27 letters of 20 pixels need 27 * 20 + 52 = 592 pixels: one row from a client of 790
    // (three quarters 592), two below.
    SearchLetterBar wide = SearchLetterBar::layout(790, 20, 30);
    EXPECT_FALSE(wide.twoRows);
    EXPECT_EQ(wide.barWidth, 592);
    EXPECT_EQ(wide.lettersBottom, 54);
    SearchLetterBar narrow = SearchLetterBar::layout(789, 20, 30);
    EXPECT_TRUE(narrow.twoRows);
    EXPECT_EQ(narrow.barWidth, 14 * 20 + 26);
    EXPECT_EQ(narrow.row2Y, 54);
    EXPECT_EQ(narrow.lettersBottom, 84);
}

TEST(SearchLetterBar, ClicksChooseTheSlotUnderThem)
{
    const SearchLetterBar one = SearchLetterBar::layout(1600, 20, 30);
    const SearchLetterBar two = SearchLetterBar::layout(400, 20, 30);
    struct Case {
        const SearchLetterBar* bar;
        int x, y;
        int slot;
    };
    // A cell is 22 pixels; a click counts from a quarter letter (5 pixels) left of it.
    const Case cases[] = {
        {&one, 19, 30, 0},
        {&one, 24, 30, 0},
        {&one, 40, 30, 0},
        {&one, 41, 30, 1},
        {&one, 24 + 26 * 22, 30, Plus},
        {&one, 19 + 27 * 22, 30, -1}, // right of '+'
        // Just left of the first letter's slack: nothing, not A.
        {&one, 18, 30, -1},
        {&one, 0, 30, -1},
        {&two, 18, 30, -1},
        {&two, 24 + 13 * 22, 30, 13},      // N
        {&two, 19 + 14 * 22, 30, -1},      // right of N
        {&two, 24, 54, 14},                // O
        {&two, 24 + 11 * 22, 54, 25},      // Z
        {&two, 24 + 12 * 22, 54, -1},      // the empty cell
        {&two, 24 + 13 * 22, 54, Plus},    // '+' after it
        {&two, 19 + 14 * 22, 54, -1},
        {&two, 18, 54, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bar->slotAt(c.x, c.y), c.slot) << (c.bar->twoRows ? "two rows" : "one row") << " x " << c.x
                                                  << " y " << c.y;
}

TEST(SearchLetterBar, EverySlotIsFoundWhereItIsDrawn)
{
    for (int clientWidth : {400, 1600}) {
        const SearchLetterBar bar = SearchLetterBar::layout(clientWidth, 17, 25);
        for (int slot = 0; slot < SearchLetterBar::SlotCount; ++slot) {
            const int x = bar.slotX(slot), y = bar.slotY(slot);
            EXPECT_EQ(bar.slotAt(x, y), slot) << clientWidth << " " << slot;
            // A cell reaches from a quarter letter left of its corner to the next cell.
            const int cellEnd = x + bar.letterWidth + 2 - bar.letterWidth / 4;
            EXPECT_EQ(bar.slotAt(cellEnd - 1, y + 10), slot) << clientWidth << " " << slot;
            EXPECT_EQ(bar.slotAt(x - bar.letterWidth / 4, y), slot) << clientWidth << " " << slot;
        }
        EXPECT_EQ(bar.slotY(0), SearchLetterBar::Row1Y);
        EXPECT_EQ(bar.slotY(Plus), bar.twoRows ? bar.row2Y : SearchLetterBar::Row1Y);
    }
}
