#pragma once

// The letter bar of the search display: the 27 slots A ... Z and '+' (names that do not begin
// with a letter), which slot a typed character or a click chooses, and where each slot stands.
// Plain geometry in display pixels, so `SearchDisplay` draws and hit-tests with one set of rules.
//
// One row holds the slots 0 ... 26 side by side. Two rows, when one does not fit into three
// quarters of the client width: A ... N in the first row, O ... Z in the slots 0 ... 11 of the
// second, its slot 12 empty and '+' in its slot 13.

struct SearchLetterBar {
    static constexpr int SlotCount = 27;
    static constexpr int PlusSlot = 26;
    static constexpr int LetterX0 = 24;
    static constexpr int Row1Y = 24;

    int letterWidth = 0; // the widest of '@' and 'A' ... 'Z' in the bold title font
    bool twoRows = false;
    int row2Y = 0;
    int lettersBottom = 0;
    int barWidth = 0; // the width the bar asks of the display

    // For a client `clientWidth` pixels wide and a title font `titleHeight` pixels high.
    static SearchLetterBar layout(int clientWidth, int letterWidth, int titleHeight);

    // The slot a typed character chooses: a letter the slot of its capital ('e' gives E), a
    // capital beyond Z (such as 0xC4, A with diaeresis) and '+' the slot '+'; -1 when the
    // character chooses nothing.
    static int slotForCharacter(char c);
    // The character a slot stands for: 'A' ... 'Z', and '+' for the slot '+' (and beyond).
    static char slotCharacter(int slot);
    // Left and Right over the slots, round the bar; `chosen` -1 means no slot chosen yet (Left
    // then gives '+', Right A).
    static int previousSlot(int chosen);
    static int nextSlot(int chosen);

    // The top-left corner of a slot's cell.
    int slotX(int slot) const;
    int slotY(int slot) const;
    // The slot under (x, y) in the letter band (display-relative), or -1: left of the first
    // letter, right of the last, or the empty cell of the second row.
    int slotAt(int x, int y) const;
};
