#pragma once

// Drawing of text laid out by wrapText: runs of ordinary bytes one draw each, styles switched by
// their bytes, lines stepped by lineHeight, paragraphs and rules, and tables placed at the edges
// their header gives. Vertical steps follow what the layout counted, so a text takes exactly
// the height wrapText gave it:
// - a paragraph (0x84, 0x85) ends the current line only when something stands on it, then adds
//   paragraphSpace (a paragraph right after a line feed adds only the space);
// - the end of a table ends its last row, so what follows starts on a new line;
// - inside a table every cell starts in the regular style, as the layout measured it.

#include "foundation/Text.h"
#include "graphics/text/FontSet.h"

// The panel a text is drawn on: it draws the rules and may lend its open sprite.
class TextPanel {
public:
    virtual ~TextPanel();
    // A horizontal rule across the panel whose line lies 7 to 9 pixels below y.
    virtual void drawRule(int y) = 0;
    // The panel's sprite while it is open (the text joins its queue), or null.
    virtual Sprite* openSprite() { return nullptr; }
};

void drawText(FontSet& fonts, const Text& text, int left, int top, uint32_t colour, TextPanel* panel);
