// The program's built-in icon sheets reaching a canvas through the environment the program
// gives its canvases, as the composition root connects them: the start-up draws the images, and
// the canvas's device objects are made from them, and again after the device was lost.

#include "support/BuiltinTextureCheck.h"
#include "support/ServicesFixture.h"

#include "config/Settings.h"
#include "foundation/Random.h"
#include "graphics/BuiltinImages.h"

namespace {

using BuiltinImageWiring = ServicesTest;

} // namespace

TEST_F(BuiltinImageWiring, TheCanvasMakesItsIconSheetsFromTheDrawnImages)
{
    seedRandom(3);
    globalSettings().setInt(IntSetting::haloNumRays, 21);
    services->shell.prepareBuiltinImages();
    const BuiltinImages& images = services->builtinImages;
    ASSERT_TRUE(images.prepared());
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
