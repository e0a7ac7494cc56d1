#include "overlays/CaptionLine.h"

CaptionLine::CaptionLine(const PanelCanvas& c, FontSet& f, int w, int y, bool centre)
    : OverlayPanel(c), font(f), clientWidth(w), lineY(y), centred(centre)
{
    width = w;
    height = f.height;
    bool made = createTarget();
    // An empty strip: nothing is drawn until the first text.
    made = endDrawing() && made;
    ready = made;
    setPosition(4, lineY);
}

void CaptionLine::setText(const Text& newText)
{
    text_ = newText;
    textWidth = font.fontWidth(true, text_.c_str());
    if (textWidth > width)
        textWidth = width;
    visibleRect = Rect{0, 0, textWidth, height};
    bool ok = beginDrawing();
    if (ok) {
        // Transparent white with the text in white: the strip's alpha is the glyph coverage.
        device->clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFFFFu, 1.0f, 0);
        font.drawLine(true, text_.c_str(), text_.length(), 0, 0, TextColour, nullptr, DT_COVERAGETARGET);
    }
    ok = endDrawing() && ok;
    ready = ok;
    if (centred)
        setPosition((clientWidth - textWidth) / 2, lineY);
}

void CaptionLine::draw()
{
    drawClipped(visibleRect);
}
