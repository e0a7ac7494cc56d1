#pragma once

// A one-line strip of bold text over the view: as wide as the canvas, as high as its font,
// showing only the part its text covers. The viewer keeps two: the caption at the bottom left
// and the phase caption centred at the top, re-centred for every new text.

#include "foundation/Text.h"
#include "graphics/text/FontSet.h"
#include "overlays/OverlayPanel.h"

class CaptionLine : public OverlayPanel {
public:
    // `clientWidth` is the canvas's width; ready tells whether the strip could be made.
    CaptionLine(const PanelCanvas& canvas, FontSet& font, int clientWidth, int lineY, bool centred);

    void setText(const Text& newText);
    void draw() override;

    const Text& text() const { return text_; }

    FontSet& font;
    int clientWidth;
    int lineY;
    bool centred;
    int textWidth = 0;
    Rect visibleRect;

private:
    Text text_;
};
