#include "TextFixture.h"

#include "graphics/text/LabelRenderer.h"

#include <string>

namespace {

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(device.createSprite(sprite), D3D_OK);
        canvas.device = &device;
        canvas.sprite = sprite.get();
        canvas.maxTextureSize = 2048;
        canvas.overlayAlpha = true;
    }

    void make(int baseHeight = 13)
    {
        ASSERT_TRUE(labels.createLabelRenderer(service, canvas, "Arial", baseHeight));
        labels.labelColour = 0xFFE0C0A0;
        labels.contrastColour = 0xFF102030;
    }

    DepthNode& nodeAt(float x, float y, float r)
    {
        nodes.push_back(std::make_unique<DepthNode>(nullptr, DepthNode::KindObject));
        DepthNode& n = *nodes.back();
        n.screenX = x;
        n.screenY = y;
        n.pixelRadius = r;
        return n;
    }

    // The sprite draws of the page textures (those with the label's own rectangle).
    std::vector<DrawAt> drawsSince()
    {
        auto d = spriteDraws(device);
        device.clearLog();
        return d;
    }

    FakeFontService service;
    FakeDevice device;
    std::unique_ptr<Sprite> sprite;
    LabelCanvas canvas;
    LabelRenderer labels;
    std::vector<std::unique_ptr<DepthNode>> nodes;
};

} // namespace

TEST_F(LabelTest, SizeClassesGrowFromTheBaseHeight)
{
    make(13);
    const int heights[12] = {13, 15, 16, 18, 20, 21, 23, 24, 26, 28, 29, 31};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(labels.classHeight[i], heights[i]) << i;
        EXPECT_EQ(labels.classRaise[i], heights[i] / 3 + 1) << i;
        EXPECT_EQ(labels.fonts[i].height, heights[i]) << i;
    }
    struct Case {
        int value;
        int expected;
    };
    // Class numbers outside 0..11 are clamped.
    for (Case c : {Case{0, 13}, Case{11, 31}, Case{15, 31}, Case{-3, 13}})
        EXPECT_EQ(labels.classLineHeight(c.value), c.expected) << c.value;
    // Radius to size class on the font path.
    for (Case c : {Case{13, 0}, Case{31, 11}, Case{40, 11}, Case{5, 0}, Case{14, 1}, Case{0, 0}})
        EXPECT_EQ(LabelRenderer::sizeClassFor(c.value), c.expected) << c.value;
}

TEST_F(LabelTest, AFontThatCannotBeMadeFailsTheRenderer)
{
    service.installed.clear();
    EXPECT_FALSE(labels.createLabelRenderer(service, canvas, "Arial", 13));
}

TEST_F(LabelTest, SmallLabelsAreDrawnFromTheirPageRectangle)
{
    make();
    DepthNode& sol = nodeAt(100, 50, 5);
    labels.drawNodeLabel(sol, 0, "Sol");
    ASSERT_EQ(labels.pages.size(), 1u);
    EXPECT_EQ(labels.pages[0]->rowCount, 19); // 256 / 13
    EXPECT_EQ(sol.labels[0].state, 1);
    EXPECT_EQ(sol.labels[0].rect[2], 20); // the text and a pixel on either side
    auto draws = drawsSince();
    // The text went into the page in white; the page is drawn at x = 5 * 5 / 4 + 100 + 4 (less
    // the pixel kept on the left), y = 50 - (13 / 3 + 1) in the label colour.
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().colour, "ffffffff");
    EXPECT_EQ(draws.back().rect, "0,0,20,13");
    EXPECT_EQ(draws.back().x, 109);
    EXPECT_EQ(draws.back().y, 45);
    EXPECT_EQ(draws.back().colour, "ffe0c0a0");
    EXPECT_TRUE(device.errors().empty());

    // Drawn again: only the page rectangle, nothing rendered.
    labels.drawNodeLabel(sol, 0, "Sol");
    draws = drawsSince();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].rect, "0,0,20,13");

    // The next label goes beside it; the contrast flag picks the other colour.
    DepthNode& other = nodeAt(10, 20, 13);
    other.setFlag(0x8, true);
    labels.drawNodeLabel(other, 1, "Alpha");
    EXPECT_EQ(other.labels[1].state, 1);
    EXPECT_EQ(other.labels[1].rect[0], 20);
    EXPECT_EQ(other.labels[1].rect[2], 52);
    draws = drawsSince();
    EXPECT_EQ(draws.back().colour, "ff102030");
    EXPECT_EQ(draws.back().x, 13 * 5 / 4 + 10 + 4 - 1);
}

TEST_F(LabelTest, RowsFillAndThenANewPageIsMade)
{
    service.override[int('W')] = 501;
    make();
    // 501 + 6 + 2 leaves 3 pixels in each row: less than 10, so the row takes no more.
    for (int i = 0; i < 19; ++i) {
        DepthNode& n = nodeAt(0, 0, 3);
        labels.drawNodeLabel(n, 0, "Wx");
        EXPECT_EQ(n.labels[0].state, 1) << i;
        EXPECT_EQ(n.labels[0].rect[1], i * 13) << i;
    }
    EXPECT_EQ(labels.pages[0]->rowsWithRoom, 0);
    DepthNode& next = nodeAt(0, 0, 3);
    labels.drawNodeLabel(next, 0, "a");
    EXPECT_EQ(labels.pages.size(), 2u);
    EXPECT_EQ(next.labels[0].state, 2);
}

TEST_F(LabelTest, LabelsThatCannotBeCachedTakeTheFontPath)
{
    service.override[int('W')] = 260;
    canvas.maxTextureSize = 256; // pages 256 x 256
    make();
    // Wider than a page: never cached.
    DepthNode& wide = nodeAt(0, 0, 3);
    labels.drawNodeLabel(wide, 0, "W");
    EXPECT_EQ(wide.labels[0].state, -1);
    auto draws = drawsSince();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].colour, "ffe0c0a0"); // straight from the font, in the label colour

    // A page that cannot be made leaves the slot to be tried again.
    device.refuse(FakeResource::Texture, 60000); // the page, not the glyph atlas
    DepthNode& later = nodeAt(0, 0, 3);
    labels.pages.clear();
    labels.drawNodeLabel(later, 0, "ab");
    EXPECT_EQ(later.labels[0].state, 0);
    EXPECT_EQ(drawsSince().size(), 2u);
    device.allow(FakeResource::Texture);
    labels.drawNodeLabel(later, 0, "ab");
    EXPECT_EQ(later.labels[0].state, 1);

    // Larger objects use a size class of their own: r = 14 is class 1 (15 high, raised 6).
    DepthNode& big = nodeAt(100, 50, 14);
    drawsSince();
    labels.drawNodeLabel(big, 0, "ab");
    EXPECT_EQ(big.labels[0].state, 0);
    draws = drawsSince();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].x, 14 * 5 / 4 + 100 + 4);
    EXPECT_EQ(draws[0].y, 50 - 6 + 1); // the fake's glyphs start one row down
}

TEST_F(LabelTest, WithoutTheOverlayAlphaSettingNothingIsCached)
{
    canvas.overlayAlpha = false;
    make();
    DepthNode& n = nodeAt(100, 50, 5);
    labels.drawNodeLabel(n, 0, "Sol");
    EXPECT_TRUE(labels.pages.empty());
    EXPECT_EQ(n.labels[0].state, 0);
    EXPECT_EQ(drawsSince().size(), 3u);
}

TEST_F(LabelTest, FreeTextsAreRaisedAndCentred)
{
    make();
    device.clearLog();
    labels.drawLabelText(false, "abc", 100, 50, 0, 0xFFFFFFFF, true, true);
    auto draws = drawsSince();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].x, 100 - 18 / 2);
    EXPECT_EQ(draws[0].y, 50 + 4 - 13 + 1);
    // A class beyond the last is the last; bold is measured bold.
    labels.drawLabelText(true, "abc", 100, 50, 30, 0xFFFFFFFF, false, true);
    draws = drawsSince();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].x, 100 - 21 / 2);
    EXPECT_EQ(draws[0].y, 51);
}
