#include "TextFixture.h"

#include "graphics/text/TextLayout.h"

#include <string>

namespace {

Text textOf(const std::string& s)
{
    Text t;
    t.appendRange(s.data(), int(s.size()));
    return t;
}

// A raw table of one row of n cells, each one 'x'.
std::string rowOfColumns(int n)
{
    std::string s = "\x86*";
    for (int i = 0; i < n; ++i)
        s += i == 0 ? "x" : "\tx";
    return s + "\x87";
}

} // namespace

TEST_F(FakeTextTest, FontSetMeasuresFollowTheHeight)
{
    EXPECT_EQ(fonts.height, 12);
    EXPECT_EQ(fonts.halfHeight, 6);
    EXPECT_EQ(fonts.lineHeight, 11);
    EXPECT_EQ(fonts.paragraphSpace, 4);
    EXPECT_EQ(fonts.columnGap, 12);
    EXPECT_EQ(fonts.gdiWidth(false, "abc"), 18);
    EXPECT_EQ(fonts.gdiWidth(true, "abc"), 21);
    // The device font measures with the same table.
    EXPECT_EQ(fonts.fontWidth(false, "abc"), 18);
    EXPECT_EQ(fonts.fontWidth(true, "abc", 2), 14);
}

TEST_F(FakeTextTest, WrapTextBreaksLinesAndCountsTheirHeight)
{
    struct Case {
        const char* name;
        std::string text;
        int maxWidth;
        std::string wrapped;
        int height;
    };
    const Case cases[] = {
        {"empty", "", 100, "", 0},
        {"one line", "abc def", 100, "abc def", 11},
        // The blank before a word that does not fit stays at the end of the line.
        {"word breaks", "abc def", 40, "abc \ndef", 22},
        // A blank that reaches the width becomes the line feed.
        {"blank breaks", "abcdef ghi", 42, "abcdef\nghi", 22},
        // A word exactly at the width does not fit (x + w must stay below it); at the start of a
        // line it stays there rather than leave an empty line before it.
        {"exact width", "abcde", 30, "abcde", 11},
        {"exact width after text", "ab abc", 36, "ab \nabc", 22},
        // A word wider than the line stands alone and whole; what follows breaks after it.
        {"long word alone", "abcdefghij", 30, "abcdefghij", 11},
        {"long word between", "ab abcdefghij cd", 30, "ab \nabcdefghij\ncd", 33},
        {"long word then word", "ab/abcdefghij/cd", 30, "ab/\nabcdefghij/\ncd", 33},
        // A hyphen separates, unless a digit follows.
        {"hyphen", "ab-cd", 30, "ab-\ncd", 22},
        {"minus digit", "ab -55", 30, "ab \n-55", 22},
        {"line feeds", "a\nb", 100, "a\nb", 22},
        {"trailing line feed", "a\n", 100, "a\n", 11},
        // Paragraph bytes count once; after a line feed only the space is added.
        {"paragraph", "a\x84\x84\x84" "b", 100, "a\x84" "b", 26},
        {"paragraph after line feed", "a\n\x84" "b", 100, "a\n\x84" "b", 26},
        {"rule", "a\x85" "b", 100, "a\x85" "b", 26},
        {"paragraph at end", "a\x84", 100, "a\x84", 15},
        // Bold is measured bold.
        {"bold", "\x81" "abc def", 40, "\x81" "abc \ndef", 22},
        {"bold fits", "\x81" "ab\x80 cd", 40, "\x81" "ab\x80 cd", 11},
        // Tabs outside tables stay and take no width.
        {"tab", "ab\tcd", 30, "ab\tcd", 11},
    };
    for (const Case& c : cases) {
        int width = c.maxWidth, height = -1;
        Text out = wrapText(fonts, textOf(c.text), width, height);
        EXPECT_EQ(shown(str(out)), shown(c.wrapped)) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        EXPECT_EQ(width, c.maxWidth) << c.name;
    }
}

TEST_F(FakeTextTest, TablesAreLaidOutWithTheirColumnEdges)
{
    struct Case {
        const char* name;
        std::string text;
        std::string wrapped;
        int width;
        int height;
    };
    const Case cases[] = {
        // Columns 18 and 12 wide plus the gap of 12: edges 30 and 54, width 42, two rows.
        {"two by two", "\x86*A\tBB\nCCC\tD\x87", "\x86" "2\x01\x1F\x01\x37" "A\tBB\nCCC\tD\x87", 42, 22},
        // The first '~' is not measured; a second one measures the cell bold.
        {"prefixes", "\x86*N\t~~abc\x87", "\x86" "2\x01\x13\x01\x34" "N\t~~abc\x87", 39, 11},
        {"italic prefix", "\x86*`ab\x87", "\x86" "1\x01\x19" "`ab\x87", 12, 11},
        // A tab and a grave accent end the row unmeasured: the long header takes no width.
        {"unmeasured row", "\x86*Long header\t`A\tB\x87", "\x86" "2\x01\x13\x01\x25" "Long header\nA\tB\x87", 24, 22},
        // A line feed right before the end counts no row; trailing whitespace goes.
        {"last line feed", "\x86*A\n\x87", "\x86" "1\x01\x13" "A\x87", 6, 11},
        {"empty last row", "\x86*A\n\n\x87", "\x86" "1\x01\x13" "A\x87", 6, 11},
        // A paragraph inside the table counts a row and adds its space.
        {"paragraph row", "\x86*A\x84" "B\x87", "\x86" "1\x01\x13" "A\x84" "B\x87", 6, 26},
        // Empty cells advance the column without widening it.
        {"empty cell", "\x86*A\t\tC\x87", "\x86" "3\x01\x13\x01\x1F\x01\x31" "A\t\tC\x87", 36, 11},
        // Without an end byte the table ends with the text.
        {"no end byte", "\x86*A\tB", "\x86" "2\x01\x13\x01\x25" "A\tB\x87", 24, 11},
        // Text before a table gets a line of its own; text after it starts a new one.
        {"text around", "ab\x86*A\x87" "cd", "ab\n\x86" "1\x01\x13" "A\x87" "cd", 6, 33},
        {"nothing in it", "\x86*\x87", "\x86" "1\x01\x0D\x87", 0, 0},
    };
    for (const Case& c : cases) {
        int width = 100, height = -1;
        Text out = wrapText(fonts, textOf(c.text), width, height);
        EXPECT_EQ(shown(str(out)), shown(c.wrapped)) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        TableLayout table;
        int at = int(c.text.find('\x86'));
        ASSERT_TRUE(layoutTable(fonts, c.text.data(), int(c.text.size()), at + 1, table)) << c.name;
        EXPECT_EQ(table.width, c.width) << c.name;
    }
}

TEST_F(FakeTextTest, EdgeBytesAreNeverZero)
{
    struct Case {
        int cellWidth;
        std::string header;
    };
    // e = cell width + 12, written as e / 255 + 1 and e % 255 + 1.
    const Case cases[] = {
        {242, "1\x01\xFF"}, // e = 254
        {243, "1\x02\x01"}, // e = 255
        {244, "1\x02\x02"}, // e = 256
        {498, "1\x03\x01"}, // e = 510
    };
    for (const Case& c : cases) {
        service.override[int('W')] = c.cellWidth;
        FontSet set;
        ASSERT_TRUE(set.createFontSet(service, device, "Arial", "Arial", 12));
        TableLayout table;
        std::string raw = "*W\x87";
        ASSERT_TRUE(layoutTable(set, raw.data(), int(raw.size()), 0, table));
        EXPECT_EQ(shown(str(table.text)), shown(c.header + "W\x87")) << c.cellWidth;
        EXPECT_EQ(table.width, c.cellWidth);
        // Read back, the header gives the edge again.
        int columns = 0, edges[MaxTableColumns];
        ASSERT_TRUE(readTableHeader(table.text.c_str(), table.text.length(), 0, columns, edges));
        EXPECT_EQ(columns, 1);
        EXPECT_EQ(edges[0], c.cellWidth + 12);
    }
}

TEST_F(FakeTextTest, ThirtyTwoColumnsAreShownAndAThirtyThirdDropsTheTable)
{
    int width = 100, height = -1;
    Text out = wrapText(fonts, textOf("a" + rowOfColumns(32) + "b"), width, height);
    ASSERT_GE(out.length(), 4);
    EXPECT_EQ(out.at(3), '0' + 32);
    EXPECT_EQ(width, 32 * 18 - 12); // each column 6 wide plus the gap
    EXPECT_EQ(height, 33);          // a, the table row, b

    width = 100;
    out = wrapText(fonts, textOf("a" + rowOfColumns(33) + "b"), width, height);
    EXPECT_EQ(str(out), "ab");
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 11);
    // A trailing tab after 32 cells is a 33rd column too.
    std::string cells;
    for (int i = 0; i < 32; ++i)
        cells += "x\t";
    out = wrapText(fonts, textOf("\x86*" + cells + "\x87"), width, height);
    EXPECT_EQ(str(out), "");
}

TEST_F(FakeTextTest, LaidOutTextIsNotMeasuredAgain)
{
    int width = 10, height = 0;
    Text once = wrapText(fonts, textOf("\x86*A\tBB\nCCC\tD\x87"), width, height);
    EXPECT_EQ(width, 42);
    int again = 10, height2 = 0;
    Text twice = wrapText(fonts, once, again, height2);
    EXPECT_EQ(shown(str(twice)), shown(str(once)));
    EXPECT_EQ(height2, height);
    // The width of a laid-out table is read from its last edge.
    EXPECT_EQ(again, 54);
}

TEST_F(FakeTextTest, AnIncompleteTableHeaderIsAPlainSeparator)
{
    struct Case {
        const char* name;
        std::string text;
        std::string wrapped;
    };
    const Case cases[] = {
        {"at the end", "ab\x86", "ab\x86"},
        {"count byte only", "ab\x86" "2", "ab\x86" "2"},
        {"edge bytes missing", "ab\x86" "2\x01\x05\x01", "ab\x86" "2\x01\x05\x01"},
        {"count out of range", "\x86" "Q\x01\x01x", "\x86" "Q\x01\x01x"},
        {"zero count", "\x86" "0x", "\x86" "0x"},
    };
    for (const Case& c : cases) {
        int width = 1000, height = 0;
        Text out = wrapText(fonts, textOf(c.text), width, height);
        EXPECT_EQ(shown(str(out)), shown(c.wrapped)) << c.name;
        int columns = 0, edges[MaxTableColumns];
        int at = int(c.text.find('\x86'));
        EXPECT_FALSE(readTableHeader(c.text.data(), int(c.text.size()), at + 1, columns, edges)) << c.name;
        TableLayout table;
        EXPECT_FALSE(layoutTable(fonts, c.text.data(), int(c.text.size()), at + 1, table)) << c.name;
    }
    // A zero byte inside the header is no edge.
    std::string zero("\x86" "1\x01\x00" "abc", 6);
    int columns = 0, edges[MaxTableColumns];
    EXPECT_FALSE(readTableHeader(zero.data(), int(zero.size()), 1, columns, edges));
}

TEST_F(FakeTextTest, EstimateHeightWrapsPlainWordsWithHalfHeightSpaces)
{
    struct Case {
        const char* text;
        bool bold;
        int width;
        int height;
    };
    const Case cases[] = {
        {"", false, 100, 0},
        {"abc", false, 100, 11},
        {"abc def", false, 40, 22},   // 18 + 6 + 18 reaches 40
        {"abc def", false, 43, 11},
        {"abc def", true, 48, 22},    // bold: 21 + 6 + 21
        {"abcdefghij", false, 30, 11},
        {"abcdefghij x", false, 30, 22},
        {"a\nb", false, 100, 22},
        {"a\n", false, 100, 11},
        {"aaaa      b", false, 48, 22}, // the blanks reach the width and break
    };
    for (const Case& c : cases)
        EXPECT_EQ(estimateHeight(fonts, c.bold, c.text, c.width), c.height) << c.text << " at " << c.width;
}
