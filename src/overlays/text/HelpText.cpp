#include "overlays/text/HelpText.h"

#include "mapdoc/RichText.h"

#include <span>

namespace {

struct HelpEntry {
    const char* key;
    const char* description;
};

const HelpEntry FunctionKeys[] = {
    {"F1", "Linien heller (Shift = dunkler, Strg = Standard)"},
    {"F2", "Volumen heller (Shift = dunkler, Strg = Standard)"},
    {"F3", "mehr Objekte beschriften (Shift = weniger, Strg = Standard)"},
    {"F4", "Flugmodus ein / aus"},
    {"F5", "Legende f\xFCr Volumen ein/aus"},
    {"F6", "Legende f\xFCr Zugeh\xF6rigkeiten ein /aus"},
    {"F7", "Screensaver-Modus (Shift = mit Standardeinstellungen)"},
    {"F8", "Screenshot"},
    {"F9", "eine Phase vorw\xE4rts (Shift = r\xFC" "ckw\xE4rts, Strg = erste Phase)"},
    {"F10", "Sound / ambiente Sounds umschalten"},
    {"F11", "Vollbildschirmmodus ein/aus"},
    {"Alt F4", "Astrava beenden"},
};

// Two entries to a row, left then right.
const HelpEntry MovingKeys[] = {
    {"Bild auf", "Fahrt zum vorigen System"},
    {"Pos1", "Fahrt zum Heimatsystem"},
    {"Bild ab", "Fahrt zum n\xE4" "chsten System"},
    {"Enter", "Fahrt zum markierten System"},
    {"Einfg", "mehr Szenerie (Strg=viel mehr)"},
    {"+", "mehr Details (Strg=alle)"},
    {"Entf", "weniger Szenerie (Strg=gar keine)"},
    {"-", "weniger Details (Strg=minimal)"},
    {"Space", "Info-Display ein/aus"},
    {"L", "Lade-Fenster ein (neue Karte laden)"},
    {"H", "dieses Kurzhilfe-Display ein"},
    {"S", "Such-Display ein"},
    {"I", "Systeminfo-Display ein"},
    {"X", "erweitertes Info-Display ein/aus"},
};

// Two entries to a row: the digits on the left, the letters on the right.
const HelpEntry ToggleKeys[] = {
    {"1", "Koordinatensystem ein/aus"},
    {"9", "Alternativ-Beschriftung ein/aus"},
    {"2", "Raster in der Ebene ein/aus"},
    {"0", "Wolken-Szenerie (Ctrl-0 gro\xDF" "e Wolken)"},
    {"3", "Auflinien ein/aus"},
    {"Tab", "Volumina ein/aus"},
    {"4", "Beschriftung ein/aus"},
    {"B", "Skybox ein/aus"},
    {"5", "Halos ein/aus"},
    {"F", "Fadenkreuz ein/aus"},
    {"6", "ausgef\xFCllte Volumina ein/aus"},
    {"P", "Positionsangabe ein/aus (nur F4)"},
    {"7", "Himmelsrichtungen ein/aus"},
    {"R", "Szenen-Reset"},
    {"8", "Komplett-Beschriftung ein/aus"},
};

const HelpEntry MouseActions[] = {
    {"Linksklick / Ziehen:", "Drehen der Karte"},
    {"Strg-Linksklick / Ziehen:", "Schieben der Karte"},
    {"Shift-Linksklick / Ziehen auf/ab:", "Zoomen"},
    {"Mausrad:", "Zoomen"},
    {"Linksklick auf System:", "System markieren"},
    {"Linksklick auf markiertes System:", "System anfliegen"},
    {"Rechtsklick auf System:", "Abstandsberechnung zum markierten System"},
};

void appendBold(Text& t, const char* s)
{
    t.append(char(MarkupBold));
    t.append(s);
    t.append(char(MarkupRegular));
}

void appendEntry(Text& t, const HelpEntry& e)
{
    appendBold(t, e.key);
    t.appendTab();
    t.append(e.description);
}

// Rows of `perRow` entries. Every row but the last ends with `rowEnd`; the last ends with
// `groupEnd` (a paragraph before the next group), or with nothing when the table ends there.
void appendGroup(Text& t, std::span<const HelpEntry> entries, size_t perRow, const char* rowEnd, char groupEnd)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            i % perRow == 0 ? t.append(rowEnd) : t.appendTab();
        appendEntry(t, entries[i]);
    }
    if (groupEnd != '\0')
        t.append(groupEnd);
}

void appendHeading(Text& t, const char* heading)
{
    appendBold(t, heading);
    t.append(char(MarkupParagraph));
}

const char ColumnBreak[] = "\t`";

} // namespace

Text helpText()
{
    Text t(3000);
    appendHeading(t, "Tastatur");
    t.append(char(MarkupTableStart));
    t.append('*');
    // The last function key row ends with the paragraph before the next group, so its
    // description is measured; "Astrava beenden" is narrower than every later description.
    appendGroup(t, FunctionKeys, 1, ColumnBreak, char(MarkupParagraph));
    appendGroup(t, MovingKeys, 2, "\n", char(MarkupParagraph));
    appendGroup(t, ToggleKeys, 2, "\n", '\0');
    t.append(char(MarkupTableEnd));
    t.append(char(MarkupParagraph));
    appendHeading(t, "Maus");
    t.append(char(MarkupTableStart));
    t.append('*');
    appendGroup(t, MouseActions, 1, "\n", '\0');
    t.append(char(MarkupTableEnd));
    return t;
}
