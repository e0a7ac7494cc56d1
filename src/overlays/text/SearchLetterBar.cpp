/*
 * Lays out the letter bar and converts between slots, characters and pixel positions. The static
 * layout makes the bar; slotX, slotY and slotAt then read its fields, so they need a bar that came
 * from there. Drawing and hit-testing share a cell pitch of letterWidth + 2.
 */
#include "overlays/text/SearchLetterBar.h"

#include "foundation/Text.h"

SearchLetterBar SearchLetterBar::layout(int clientWidth, int letterWidth, int titleHeight)
{
    SearchLetterBar bar;
    bar.letterWidth = letterWidth;
    // The 52 is the 26 two-pixel gaps between 27 cells. Letters 20 wide need 592 pixels: a client
    // of 800 allows 600 and keeps one row, one of 780 allows 585 and gets two.
    bar.barWidth = SlotCount * letterWidth + 52;
    if (3 * clientWidth / 4 < bar.barWidth) {
        bar.twoRows = true;
        bar.barWidth = 14 * letterWidth + 26;
    }
    bar.row2Y = titleHeight + Row1Y;
    bar.lettersBottom = (bar.twoRows ? 2 * titleHeight : titleHeight) + Row1Y;
    return bar;
}

int SearchLetterBar::slotForCharacter(char c)
{
    if (c == '+')
        return PlusSlot;
    if (!CharClass::has(c, CharClass::Letter))
        return -1;
    // Unsigned, so that accented capitals compare above 'Z' instead of as negative values.
    const auto capital = static_cast<unsigned char>(upperChar(c));
    return capital > 'Z' ? PlusSlot : capital - 'A';
}

char SearchLetterBar::slotCharacter(int slot)
{
    if (slot <= 0)
        return 'A';
    if (slot >= PlusSlot)
        return '+';
    return static_cast<char>('A' + slot);
}

int SearchLetterBar::previousSlot(int chosen)
{
    return chosen <= 0 ? PlusSlot : chosen - 1;
}

int SearchLetterBar::nextSlot(int chosen)
{
    return chosen < 0 || chosen >= PlusSlot ? 0 : chosen + 1;
}

int SearchLetterBar::slotX(int slot) const
{
    int cell = slot;
    if (twoRows && slot >= 14)
        cell = slot == PlusSlot ? 13 : slot - 14;
    return LetterX0 + cell * (letterWidth + 2);
}

int SearchLetterBar::slotY(int slot) const
{
    return twoRows && slot >= 14 ? row2Y : Row1Y;
}

int SearchLetterBar::slotAt(int x, int y) const
{
    // A quarter letter of slack to the left of each cell. Points left of the first cell give a
    // negative offset, which must not round towards zero into A.
    const int offset = letterWidth / 4 + x - LetterX0;
    if (offset < 0)
        return -1;
    const int cell = offset / (letterWidth + 2);
    if (!twoRows)
        return cell <= PlusSlot ? cell : -1;
    if (cell > 13)
        return -1;
    // Here y only selects the row; it is not checked against the top or bottom of the band.
    if (y < row2Y)
        return cell;
    if (cell == 12)
        return -1;
    return cell == 13 ? PlusSlot : cell + 14;
}
