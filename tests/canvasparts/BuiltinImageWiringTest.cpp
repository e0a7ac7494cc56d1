// The program's built-in icon sheets reaching a canvas through the environment the program
// gives its canvases, as the program connects them: the canvas's device objects are made from
// the drawn images, and again after the device was lost.

#include "CanvasPartsFixture.h"

#include "foundation/Random.h"
#include "graphics/BuiltinImages.h"
#include "graphics/BuiltinTextureCheck.h"

namespace {

class BuiltinImageWiring : public CanvasPartsTest {
protected:
    void SetUp() override
    {
        CanvasPartsTest::SetUp();
        parts->environment.setIconSheetSource(
            [this](int sheet, const void*& data, uint32_t& size) { return images.iconSheet(sheet, data, size); });
    }

    BuiltinImages images;
};

} // namespace

TEST_F(BuiltinImageWiring, TheCanvasMakesItsIconSheetsFromTheDrawnImages)
{
    seedRandom(3);
    images.prepare(21);
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first device" : "after the lost device");
        ASSERT_TRUE(canvas.iconSheetA && canvas.iconSheetB);
        EXPECT_EQ(wrongTexels(*canvas.iconSheetA, images.iconImageA), 0);
        EXPECT_EQ(wrongTexels(*canvas.iconSheetB, images.iconImageB), 0);
        EXPECT_EQ(canvas.iconSheetA->levelCount(), 8u);
        canvas.recreateDevice();
    }
    EXPECT_TRUE(fake.messageBoxes.empty());
}

// Before the start-up has drawn them there are no sheets, and the canvas's objects fail.
TEST_F(BuiltinImageWiring, UndrawnImagesGiveNoSheets)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    EXPECT_EQ(canvas.iconSheetA, nullptr);
    EXPECT_EQ(canvas.iconSheetB, nullptr);
    EXPECT_FALSE(canvas.createDeviceObjects());
}
