#include "overlays/text/HelpText.h"

#include "foundation/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Entry {
    std::string key;
    std::string description;
    bool operator==(const Entry&) const = default;
};

// The help's entries as the user reads them, written here in UTF-8 and taken into the program's
// code page, so that every umlaut is checked against its own spelling.
std::vector<Entry> cp1252(std::vector<Entry> entries)
{
    for (Entry& e : entries) {
        e.key = utf8ToCp1252(e.key).c_str();
        e.description = utf8ToCp1252(e.description).c_str();
    }
    return entries;
}

const std::vector<Entry> KeyboardEntries = cp1252({
    {"F1", "Linien heller (Shift = dunkler, Strg = Standard)"},
    {"F2", "Volumen heller (Shift = dunkler, Strg = Standard)"},
    {"F3", "mehr Objekte beschriften (Shift = weniger, Strg = Standard)"},
    {"F4", "Flugmodus ein / aus"},
    {"F5", "Legende für Volumen ein/aus"},
    {"F6", "Legende für Zugehörigkeiten ein /aus"},
    {"F7", "Screensaver-Modus (Shift = mit Standardeinstellungen)"},
    {"F8", "Screenshot"},
    {"F9", "eine Phase vorwärts (Shift = rückwärts, Strg = erste Phase)"},
    {"F10", "Sound / ambiente Sounds umschalten"},
    {"F11", "Vollbildschirmmodus ein/aus"},
    {"Alt F4", "Astrava beenden"},
    {"Bild auf", "Fahrt zum vorigen System"},
    {"Pos1", "Fahrt zum Heimatsystem"},
    {"Bild ab", "Fahrt zum nächsten System"},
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
    {"1", "Koordinatensystem ein/aus"},
    {"9", "Alternativ-Beschriftung ein/aus"},
    {"2", "Raster in der Ebene ein/aus"},
    {"0", "Wolken-Szenerie (Ctrl-0 große Wolken)"},
    {"3", "Auflinien ein/aus"},
    {"Tab", "Volumina ein/aus"},
    {"4", "Beschriftung ein/aus"},
    {"B", "Skybox ein/aus"},
    {"5", "Halos ein/aus"},
    {"F", "Fadenkreuz ein/aus"},
    {"6", "ausgefüllte Volumina ein/aus"},
    {"P", "Positionsangabe ein/aus (nur F4)"},
    {"7", "Himmelsrichtungen ein/aus"},
    {"R", "Szenen-Reset"},
    {"8", "Komplett-Beschriftung ein/aus"},
});

const std::vector<Entry> MouseEntries = {
    {"Linksklick / Ziehen:", "Drehen der Karte"},
    {"Strg-Linksklick / Ziehen:", "Schieben der Karte"},
    {"Shift-Linksklick / Ziehen auf/ab:", "Zoomen"},
    {"Mausrad:", "Zoomen"},
    {"Linksklick auf System:", "System markieren"},
    {"Linksklick auf markiertes System:", "System anfliegen"},
    {"Rechtsklick auf System:", "Abstandsberechnung zum markierten System"},
};

const std::string Bold = "\x81", Regular = "\x80", Paragraph = "\x84", TableStart = "\x86", TableEnd = "\x87";
const std::string ColumnBreak = "\t`";

// One row of a raw table: its cells and what ended it (a column break, a line feed, a
// paragraph or the end of the table).
struct Row {
    std::vector<std::string> cells;
    std::string end;
};

// The rows of the raw table that begins at `at` (its start byte and '*'); `at` moves past its end.
std::vector<Row> readTable(const std::string& t, size_t& at)
{
    std::vector<Row> rows;
    if (t.compare(at, 2, TableStart + "*") != 0) {
        ADD_FAILURE() << "no raw table at " << at;
        return rows;
    }
    at += 2;
    Row row;
    std::string cell;
    while (at < t.size()) {
        const char c = t[at++];
        std::string end;
        if (c == '\t' && at < t.size() && t[at] == '`') {
            ++at;
            end = ColumnBreak;
        } else if (c == '\t') {
            row.cells.push_back(cell);
            cell.clear();
            continue;
        } else if (c == '\n' || c == Paragraph[0] || c == TableEnd[0]) {
            end = std::string(1, c);
        } else {
            cell += c;
            continue;
        }
        row.cells.push_back(cell);
        cell.clear();
        row.end = end;
        rows.push_back(row);
        row = Row();
        if (end == TableEnd)
            return rows;
    }
    ADD_FAILURE() << "table without end";
    return rows;
}

// The key and description pairs of the rows: a key cell is a bold name, a description plain
// text that neither aligns to the right nor switches styles.
std::vector<Entry> entriesOf(const std::vector<Row>& rows)
{
    std::vector<Entry> entries;
    for (const Row& r : rows) {
        EXPECT_EQ(r.cells.size() % 2, 0u) << "keys and descriptions in pairs";
        for (size_t i = 0; i + 1 < r.cells.size(); i += 2) {
            const std::string& key = r.cells[i];
            const std::string& description = r.cells[i + 1];
            EXPECT_TRUE(key.size() > 2 && key.front() == Bold[0] && key.back() == Regular[0]) << "bold key: " << key;
            EXPECT_NE(description.front(), '~') << description;
            for (unsigned char b : description)
                EXPECT_FALSE(b >= 0x80 && b <= 0x87) << "no markup inside " << description;
            entries.push_back({key.substr(1, key.size() - 2), description});
        }
    }
    return entries;
}

// Pairs per row and row ends, row by row.
std::vector<std::pair<size_t, std::string>> shapeOf(const std::vector<Row>& rows)
{
    std::vector<std::pair<size_t, std::string>> shape;
    for (const Row& r : rows)
        shape.emplace_back(r.cells.size() / 2, r.end);
    return shape;
}

} // namespace

TEST(HelpTextTest, TwoBlocksWithBoldHeadingsAndOneTableEach)
{
    EXPECT_STREQ(HelpTitle, "Astrava-Hilfe");
    const std::string t = helpText().c_str();
    size_t at = 0;
    const std::string keyboardHead = Bold + "Tastatur" + Regular + Paragraph;
    ASSERT_EQ(t.compare(0, keyboardHead.size(), keyboardHead), 0);
    at = keyboardHead.size();
    const std::vector<Row> keyboard = readTable(t, at);

    const std::string mouseHead = Paragraph + Bold + "Maus" + Regular + Paragraph;
    ASSERT_EQ(t.compare(at, mouseHead.size(), mouseHead), 0) << "a paragraph, then the mouse block";
    at += mouseHead.size();
    const std::vector<Row> mouse = readTable(t, at);
    EXPECT_EQ(at, t.size()) << "nothing after the mouse table";

    EXPECT_EQ(entriesOf(keyboard), KeyboardEntries);
    EXPECT_EQ(entriesOf(mouse), MouseEntries);
}

TEST(HelpTextTest, FunctionKeysBreakTheirColumnsTheOtherKeysStandInPairs)
{
    const std::string t = helpText().c_str();
    size_t at = std::string(Bold + "Tastatur" + Regular + Paragraph).size();
    const auto keyboard = shapeOf(readTable(t, at));
    at += std::string(Paragraph + Bold + "Maus" + Regular + Paragraph).size();
    const auto mouse = shapeOf(readTable(t, at));

    std::vector<std::pair<size_t, std::string>> expected;
    // F1 to F11 and Alt F4, one to a row; their long descriptions are not measured (column
    // break), the group ends with a paragraph.
    for (int i = 0; i < 11; ++i)
        expected.emplace_back(1, ColumnBreak);
    expected.emplace_back(1, Paragraph);
    // The moving and display keys, seven rows of two.
    for (int i = 0; i < 6; ++i)
        expected.emplace_back(2, "\n");
    expected.emplace_back(2, Paragraph);
    // The toggles: digits left, letters right, the 8 alone in the last row.
    for (int i = 0; i < 7; ++i)
        expected.emplace_back(2, "\n");
    expected.emplace_back(1, TableEnd);
    EXPECT_EQ(keyboard, expected);

    std::vector<std::pair<size_t, std::string>> mouseExpected(6, {1, "\n"});
    mouseExpected.emplace_back(1, TableEnd);
    EXPECT_EQ(mouse, mouseExpected);
}
