#include "TextFixture.h"

#include "graphics/text/TextDrawing.h"
#include "graphics/text/TextLayout.h"

#include <utility>
#include <vector>

namespace {

// Records the rules it is asked for.
class RecordingPanel : public TextPanel {
public:
    void drawRule(int y) override { rules.push_back(y); }
    std::vector<int> rules;
};

std::vector<std::pair<int, int>> positions(const FakeDevice& device)
{
    std::vector<std::pair<int, int>> out;
    for (const DrawAt& d : spriteDraws(device))
        out.emplace_back(d.x, d.y);
    return out;
}

using Points = std::vector<std::pair<int, int>>;

} // namespace

// Each glyph of the fake font is drawn one row below the top of its cell, at its pen position.
TEST_F(FakeTextTest, DrawTextPlacesLinesParagraphsAndTables)
{
    struct Case {
        const char* name;
        std::string raw; // wrapped at 1000 before drawing
        Points glyphs;
    };
    const Case cases[] = {
        {"lines", "ab\ncd", {{10, 21}, {16, 21}, {10, 32}, {16, 32}}},
        // A paragraph after text ends the line and adds the space; after a line feed only the
        // space: both as the layout counted them.
        {"paragraph", "a\x84" "b", {{10, 21}, {10, 36}}},
        {"paragraph after line feed", "a\n\x84" "b", {{10, 21}, {10, 36}}},
        {"repeated paragraph", "a\x84\x84" "b", {{10, 21}, {10, 36}}},
        // Columns start at the edges; the end of the table ends its last row.
        {"table", "\x86*A\tBB\nCCC\tD\x87" "e",
         {{10, 21}, {40, 21}, {46, 21}, {10, 32}, {16, 32}, {22, 32}, {40, 32}, {10, 43}}},
        // '~' right-aligns at the column's edge less the gap.
        {"right aligned", "\x86*Name\t~Abst\nX\t~1\x87",
         {{10, 21}, {16, 21}, {22, 21}, {28, 21}, {46, 21}, {52, 21}, {58, 21}, {64, 21}, {10, 32}, {64, 32}}},
        // "~~" draws the cell bold (7 pixels a glyph); every cell starts regular again.
        {"bold cell", "\x86*\x81" "AA\tBB\x87", {{10, 21}, {17, 21}, {36, 21}, {42, 21}}},
        {"bold prefix", "\x86*~~AB\tC\x87", {{10, 21}, {17, 21}, {36, 21}}},
        // An incomplete header draws nothing for 0x86 and reads nothing past the text.
        {"incomplete header", "ab\x86" "2\x01", {{10, 21}, {16, 21}, {22, 21}}},
    };
    for (const Case& c : cases) {
        Text raw;
        raw.appendRange(c.raw.data(), int(c.raw.size()));
        int width = 1000, height = 0;
        Text wrapped = wrapText(fonts, raw, width, height);
        device.clearLog();
        drawText(fonts, wrapped, 10, 20, 0xFF00FF00, nullptr);
        EXPECT_EQ(positions(device), c.glyphs) << c.name << ": " << shown(str(wrapped));
    }
}

TEST_F(FakeTextTest, TheRuleLiesInTheParagraphGap)
{
    RecordingPanel panel;
    Text wrapped;
    wrapped.append("a\x85" "b\n\x85" "c");
    drawText(fonts, wrapped, 0, 20, 0xFFFFFFFF, &panel);
    // After the first line: y = 20 + 11 + 4, the rule at y - 4 / 2 - 8; after the line feed
    // only the space is added: y = 35 + 11 + 4.
    EXPECT_EQ(panel.rules, (std::vector<int>{25, 40}));
    auto glyphs = positions(device);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[2].second, 51);
}

TEST_F(FakeTextTest, GlyphsJoinAnOpenSpriteInsteadOfDrawingOnTheirOwn)
{
    std::unique_ptr<Sprite> panelSprite;
    ASSERT_EQ(device.createSprite(panelSprite), D3D_OK);
    std::unique_ptr<Texture> tile;
    ASSERT_EQ(device.createTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, tile), D3D_OK);
    device.clearLog();
    panelSprite->begin();
    panelSprite->draw(tile.get(), nullptr, nullptr, nullptr, 0.0f, nullptr, 0xFFFFFFFF);
    ASSERT_TRUE(fonts.drawLine(false, "ab", -1, 0, 0, 0xFF112233, panelSprite.get()));
    panelSprite->end();
    std::vector<std::string> sprites;
    for (const std::string& e : device.log())
        if (e.rfind("sprite.", 0) == 0)
            sprites.push_back(e.substr(0, e.find(' ')));
    EXPECT_EQ(sprites, (std::vector<std::string>{"sprite.begin", "sprite.draw", "sprite.draw", "sprite.draw",
                                                 "sprite.end"}));
    EXPECT_TRUE(device.errors().empty());
    // Without one the font brackets its own.
    device.clearLog();
    ASSERT_TRUE(fonts.drawLine(false, "ab", -1, 0, 0, 0xFF112233));
    EXPECT_EQ(device.countCalls("sprite.begin"), 1);
    EXPECT_EQ(device.countCalls("sprite.end"), 1);
}

TEST_F(FakeTextTest, DrawInRectCutsGlyphsAtTheRectangle)
{
    device.clearLog();
    ASSERT_TRUE(fonts.drawInRect(false, "abcdef", -1, Rect{0, 0, 15, 12}, 0xFFFFFFFF));
    auto draws = spriteDraws(device);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].x, 0);
    EXPECT_EQ(draws[2].x, 12);
    // The third glyph keeps 3 of its 5 columns.
    int l = 0, t = 0, r = 0, b = 0;
    std::sscanf(draws[2].rect.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b);
    EXPECT_EQ(r - l, 3);
    EXPECT_EQ(b - t, 10);
    // And at the bottom: the line starts at the top, its glyph one row down, cut 3 rows later.
    device.clearLog();
    ASSERT_TRUE(fonts.drawInRect(false, "a", -1, Rect{0, 4, 100, 8}, 0xFFFFFFFF));
    draws = spriteDraws(device);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].y, 5);
    std::sscanf(draws[0].rect.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b);
    EXPECT_EQ(b - t, 3);
}

TEST_F(FakeTextTest, WrappedRectangleIsWhatDrawBoxDraws)
{
    Rect r{5, 7, 45, 7};
    fonts.fontWrappedRect(false, "abc def ghi", -1, r);
    // "abc def" is 42 wide, so every word has a line: three lines 12 high, the widest 18.
    EXPECT_EQ(r, (Rect{5, 7, 23, 43}));
    device.clearLog();
    ASSERT_TRUE(fonts.drawBox(false, "abc def ghi", -1, Rect{5, 7, 45, 7}, 0xFFFFFFFF, true));
    auto glyphs = positions(device);
    ASSERT_EQ(glyphs.size(), 9u);
    EXPECT_EQ(glyphs[3], std::make_pair(5, 20));
    EXPECT_EQ(glyphs[6], std::make_pair(5, 32));
    // Without wrapping only line feeds break.
    device.clearLog();
    ASSERT_TRUE(fonts.drawBox(false, "abc def\ngh", -1, Rect{5, 7, 45, 7}, 0xFFFFFFFF, false));
    glyphs = positions(device);
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_EQ(glyphs[5], std::make_pair(41, 8));
    EXPECT_EQ(glyphs[6], std::make_pair(5, 20));
}
