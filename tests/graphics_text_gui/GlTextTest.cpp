#include "support/GlFixture.h"

#include "graphics/text/FontSet.h"
#include "graphics/text/LabelRenderer.h"
#include "graphics/text/TextDrawing.h"
#include "graphics/text/TextLayout.h"
#include "platform/font/QtFontService.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t Black = 0xFF000000u;

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1; // right and bottom inclusive
    int pixels = 0;
    bool empty() const { return pixels == 0; }
};

class GlTextTest : public GlDeviceTest {
protected:
    void SetUp() override
    {
        GlDeviceTest::SetUp();
        service = createQtFontService();
    }
    void TearDown() override
    {
        service.reset();
        GlDeviceTest::TearDown();
    }

    void startFrame(uint32_t background = Black)
    {
        device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
        device->beginScene();
    }
    void endFrame(const char* shot = nullptr)
    {
        device->endScene();
        presentAndRead();
        // ASTRAVA_SHOTS names a folder for the frames, to look at them.
        if (const char* folder = std::getenv("ASTRAVA_SHOTS"); folder && shot) {
            QImage image(reinterpret_cast<const uchar*>(frame.data()), int(Width), int(Height), QImage::Format_RGB32);
            image.copy().save(QString::fromUtf8(folder) + "/" + shot + ".png");
        }
    }

    // Pixels that differ from the background, within a rectangle of the frame.
    Box inkIn(const Rect& r, uint32_t background = Black) const
    {
        Box b;
        for (int y = std::max(0, r.top); y < std::min(int(Height), r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(int(Width), r.right); ++x)
                if ((frame[size_t(y) * Width + size_t(x)] & 0xFFFFFF) != (background & 0xFFFFFF)) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                    ++b.pixels;
                }
        return b;
    }
    Box ink(uint32_t background = Black) const { return inkIn(Rect{0, 0, int(Width), int(Height)}, background); }

    std::unique_ptr<FontService> service;
};

::testing::AssertionResult inside(const Box& ink, const Rect& r, int tolerance)
{
    if (ink.empty())
        return ::testing::AssertionFailure() << "no ink";
    if (ink.left >= r.left - tolerance && ink.top >= r.top - tolerance && ink.right < r.right + tolerance &&
        ink.bottom < r.bottom + tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ink (" << ink.left << ", " << ink.top << ") - (" << ink.right << ", "
                                         << ink.bottom << ") outside (" << r.left << ", " << r.top << ", " << r.right
                                         << ", " << r.bottom << ") by more than " << tolerance;
}

} // namespace

// Every substituted face, regular and bold, at a label size and a panel size: the glyphs stay in
// the rectangle the text was measured to (the cell of the requested height), and reach its right
// end, so the measured width is the drawn one.
TEST_F(GlTextTest, LineInkStaysInsideTheMeasuredRectangle)
{
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "Verdana", "MS Sans Serif"};
    const char* text = "J\xE4ger \xD6lmg"; // Jäger Ölmg: accents above, descenders below
    for (const char* face : faces)
        for (int height : {13, 20})
            for (bool bold : {false, true}) {
                FontSet fonts;
                ASSERT_TRUE(fonts.createFontSet(*service, *device, face, "Arial", height)) << face;
                int w = fonts.fontWidth(bold, text);
                EXPECT_EQ(w, fonts.gdiWidth(bold, text));
                ASSERT_LT(20 + w, int(Width)) << face;
                startFrame();
                ASSERT_TRUE(fonts.drawLine(bold, text, -1, 20, 30, 0xFFFFFFFF));
                std::string shot = std::string("line_") + face + "_" + std::to_string(height) + (bold ? "_bold" : "");
                std::replace(shot.begin(), shot.end(), ' ', '_');
                endFrame(shot.c_str());
                Box b = ink();
                std::string what = std::string(face) + " " + std::to_string(height) + (bold ? " bold" : "");
                EXPECT_TRUE(inside(b, Rect{20, 30, 20 + w, 30 + height}, 1)) << what;
                EXPECT_GE(b.right, 20 + w - 4) << what;
                EXPECT_LE(b.left, 21) << what;
            }
}

TEST_F(GlTextTest, WrappedBoxInkStaysInsideItsRectangle)
{
    FontSet fonts;
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Arial", "Arial", 15));
    const char* text = "Die Sonne und ihre neun Planeten im \xC4u\xDF" "eren";
    Rect r{10, 10, 110, 10};
    fonts.fontWrappedRect(false, text, -1, r);
    EXPECT_GE(r.height(), 3 * 15);
    EXPECT_LE(r.right, 110);
    startFrame();
    ASSERT_TRUE(fonts.drawBox(false, text, -1, Rect{10, 10, 110, 10}, 0xFFFFFFFF, true));
    endFrame("box");
    EXPECT_TRUE(inside(ink(), r, 1));
}

TEST_F(GlTextTest, ClippedLineLeavesNoInkOutsideItsRectangle)
{
    FontSet fonts;
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Times New Roman", "Arial", 24));
    Rect clip{30, 40, 75, 58}; // cuts glyphs on the right and the descenders below
    startFrame();
    ASSERT_TRUE(fonts.drawInRect(true, "Galaxien jpg", -1, clip, 0xFFFFFFFF));
    endFrame("clipped");
    Box b = ink();
    EXPECT_TRUE(inside(b, clip, 0));
    EXPECT_GT(b.pixels, 50);
    EXPECT_EQ(b.right, clip.right - 1); // text goes on past the right edge
}

// A panel that draws its rule as three full rows at 7 to 9 pixels below y, as the rule tile does.
class RulePanel : public TextPanel {
public:
    explicit RulePanel(Device& device) : device_(device)
    {
        device.createSprite(sprite_);
        device.createTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, white_);
        LockedRect locked;
        white_->lockRect(0, locked, nullptr, 0);
        for (int i = 0; i < 16; ++i)
            static_cast<uint32_t*>(locked.bits)[i] = 0xFFFFFFFF;
        white_->unlockRect(0);
    }
    void drawRule(int y) override
    {
        rules.push_back(y);
        const float scale[2] = {160.0f / 4, 3.0f / 4};
        const float at[2] = {0.0f, float(y + 7)};
        sprite_->begin();
        sprite_->draw(white_.get(), nullptr, scale, nullptr, 0.0f, at, 0xFFFF0000);
        sprite_->end();
    }
    std::vector<int> rules;

private:
    Device& device_;
    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<Texture> white_;
};

// The rule lies in the middle of the paragraph gap: the line step and half the paragraph space
// below the first line, between the ink of the two lines.
TEST_F(GlTextTest, TheRuleOfAParagraphWithRuleLiesInTheGap)
{
    FontSet fonts;
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Arial", "Arial", 16));
    RulePanel panel(*device);
    int width = 150, height = 0;
    Text wrapped = wrapText(fonts, "Oben Hg\x85Unten jg", width, height);
    EXPECT_EQ(height, fonts.lineHeight * 2 + fonts.paragraphSpace);
    const int top = 20;
    startFrame();
    drawText(fonts, wrapped, 10, top, 0xFF00FF00, &panel);
    endFrame("rule");
    ASSERT_EQ(panel.rules.size(), 1u);
    int lineRow = top + fonts.lineHeight + fonts.paragraphSpace - fonts.paragraphSpace / 2; // y of the rule + 8
    int ruleTop = -1, ruleBottom = -1;
    Box textAbove, textBelow;
    for (int y = 0; y < int(Height); ++y)
        for (int x = 0; x < int(Width); ++x) {
            Rgb p = pixel(uint32_t(x), uint32_t(y));
            if (p.r > 200 && p.g < 60) {
                if (ruleTop < 0)
                    ruleTop = y;
                ruleBottom = y;
            }
        }
    EXPECT_EQ(ruleTop, lineRow - 1);
    EXPECT_EQ(ruleBottom, lineRow + 1);
    // The first line's ink ends above the rule, the second's begins below it.
    Box above = inkIn(Rect{0, 0, int(Width), ruleTop});
    Box below = inkIn(Rect{0, ruleBottom + 1, int(Width), int(Height)});
    EXPECT_FALSE(above.empty());
    EXPECT_FALSE(below.empty());
    EXPECT_LT(above.bottom, ruleTop);
    EXPECT_GE(below.top, top + fonts.lineHeight + fonts.paragraphSpace);
}

TEST_F(GlTextTest, AMissingFaceFallsBack)
{
    EXPECT_FALSE(service->faceExists("Keine Schrift"));
    EXPECT_TRUE(service->faceExists("arial"));
    FontSet fonts;
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Keine Schrift", "Times New Roman", 14));
    EXPECT_EQ(std::string(fonts.face(StyleRegular)->family().c_str()), "Liberation Serif");
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Keine Schrift", "Auch keine", 14));
    EXPECT_EQ(std::string(fonts.face(StyleBold)->family().c_str()), "DejaVu Sans"); // Verdana
    // A face installed under its own name is taken as it is.
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "DejaVu Serif", "Arial", 14));
    EXPECT_EQ(std::string(fonts.face(StyleItalic)->family().c_str()), "DejaVu Serif");
    startFrame();
    fonts.drawLine(false, "Fallback", -1, 5, 5, 0xFFFFFFFF);
    endFrame("fallback");
    EXPECT_FALSE(ink().empty());
}

// Glyphs drawn through a panel's open sprite land on top of what the sprite queued before them.
TEST_F(GlTextTest, TextInAnOpenSpriteLandsAfterItsEarlierQuads)
{
    FontSet fonts;
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Arial", "Arial", 20));
    std::unique_ptr<Sprite> sprite;
    ASSERT_EQ(device->createSprite(sprite), D3D_OK);
    std::unique_ptr<Texture> white;
    ASSERT_EQ(device->createTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, white), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(white->lockRect(0, locked, nullptr, 0), D3D_OK);
    for (int i = 0; i < 16; ++i)
        static_cast<uint32_t*>(locked.bits)[i] = 0xFFFFFFFF;
    white->unlockRect(0);
    startFrame();
    sprite->begin();
    const float scale[2] = {100.0f / 4, 40.0f / 4};
    const float at[2] = {10.0f, 10.0f};
    sprite->draw(white.get(), nullptr, scale, nullptr, 0.0f, at, 0xFFFFFFFF);
    ASSERT_TRUE(fonts.drawLine(true, "Panel", -1, 20, 20, 0xFF000000, sprite.get()));
    sprite->end();
    endFrame("order");
    Box dark = inkIn(Rect{10, 10, 110, 50}, 0xFFFFFFFF);
    EXPECT_GT(dark.pixels, 40);
}

// A small label drawn from its page and the same label drawn with the font give the same
// pixels: the page holds white with the coverage as alpha, so the label colour is applied once.
TEST_F(GlTextTest, CachedAndUncachedLabelsLookTheSame)
{
    std::unique_ptr<Sprite> sprite;
    ASSERT_EQ(device->createSprite(sprite), D3D_OK);
    DeviceCaps caps;
    device->getDeviceCaps(caps);
    LabelCanvas canvas{device.get(), sprite.get(), int(caps.maxTextureWidth), D3DFMT_A8R8G8B8, true};
    LabelRenderer labels;
    ASSERT_TRUE(labels.createLabelRenderer(*service, canvas, "Arial", 13));
    labels.labelColour = 0xFFE0A060;
    DepthNode node(nullptr, DepthNode::KindObject);
    node.screenX = 30;
    node.screenY = 50;
    node.pixelRadius = 5;
    const Text name("Beteigeuze \xC4");
    const uint32_t background = 0xFF203040;

    startFrame(background);
    labels.drawNodeLabel(node, 0, name);
    endFrame("label_cached");
    ASSERT_GT(node.labels[0].state, 0);
    std::vector<uint32_t> cached = frame;

    labels.useCache = false;
    startFrame(background);
    labels.drawNodeLabel(node, 0, name);
    endFrame("label_font");

    int worst = 0, brightest = 0, inked = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        Rgb a = rgbOf(cached[i]), b = rgbOf(frame[i]);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        brightest = std::max(brightest, a.r);
        if ((cached[i] & 0xFFFFFF) != (background & 0xFFFFFF))
            ++inked;
    }
    EXPECT_GT(inked, 40);
    EXPECT_LE(worst, 3);
    // Full ink shows the label colour itself (0xE0), not its square (0xC4).
    EXPECT_GE(brightest, 0xDC);
}

// A laid-out table on the device: the right-aligned column ends at its edge less the gap in
// every row, the left-aligned one starts at the table's left.
TEST_F(GlTextTest, RightAlignedCellsEndAtTheirColumnEdge)
{
    FontSet fonts;
    ASSERT_TRUE(fonts.createFontSet(*service, *device, "Arial", "Arial", 14));
    int width = 100, height = 0;
    Text wrapped = wrapText(fonts, "\x86*Name\t~Abstand\nMond\t~xyz\x87", width, height);
    int columns = 0, edges[MaxTableColumns];
    ASSERT_TRUE(readTableHeader(wrapped.c_str(), wrapped.length(), 1, columns, edges));
    ASSERT_EQ(columns, 2);
    const int left = 8, top = 10;
    startFrame();
    drawText(fonts, wrapped, left, top, 0xFFFFFFFF, nullptr);
    endFrame("table");
    int rightEdge = left + edges[1] - fonts.columnGap;
    for (int row = 0; row < 2; ++row) {
        int y = top + row * fonts.lineHeight;
        Box second = inkIn(Rect{left + edges[0], y, int(Width), y + fonts.lineHeight});
        Box first = inkIn(Rect{0, y, left + edges[0], y + fonts.lineHeight});
        ASSERT_FALSE(second.empty()) << row;
        EXPECT_NEAR(second.right, rightEdge - 1, 2) << row;
        EXPECT_NEAR(first.left, left, 2) << row;
    }
}
