#include "support/GlFixture.h"
#include "support/BuiltinTextureCheck.h"

#include "foundation/Random.h"
#include "graphics/BuiltinImages.h"
#include "graphics/SpriteRects.h"

#include <string>

// The GL textures of the built-in images hold the images' pixels exactly, with their full mip
// chains, on every device made.
TEST_F(GlDeviceTest, BuiltinImagesReadBackFromTheirTextures)
{
    BuiltinImages images;
    seedRandom(1234);
    images.prepare(21);
    for (const BuiltinImageCase& c : builtinImageCases(images)) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Texture> texture = c.image.createTexture(*device);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->levelCount(), c.levels);
        EXPECT_EQ(wrongTexels(*texture, c.image), 0);
        // The last level is the 1 x 1 average: the halo's white stays white.
        if (&c.image == &images.haloImage) {
            LockedRect locked;
            ASSERT_EQ(texture->lockRect(c.levels - 1, locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            EXPECT_EQ(*static_cast<const uint32_t*>(locked.bits) & 0xFFFFFF, 0xFFFFFFu);
            texture->unlockRect(c.levels - 1);
        }
    }
}

// Drawn through the sprite as the overlays draw them, the icon sheet's pieces land on the screen
// with their alpha as opacity: the square's centre white, its rim at 215, the disc outside its
// rim not at all.
TEST_F(GlDeviceTest, IconSheetPiecesDrawThroughTheSprite)
{
    BuiltinImages images;
    images.prepare(21);
    std::unique_ptr<Texture> sheet = images.iconImageB.createTexture(*device);
    ASSERT_TRUE(sheet);
    std::unique_ptr<Sprite> sprite;
    ASSERT_EQ(device->createSprite(sprite), D3D_OK);
    device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->beginScene();
    sprite->begin();
    const float squareAt[2] = {10, 10};
    const float discAt[2] = {60, 10};
    sprite->draw(sheet.get(), &squareTile, nullptr, nullptr, 0, squareAt, 0xFFFFFFFFu);
    sprite->draw(sheet.get(), &discTile, nullptr, nullptr, 0, discAt, 0xFFFFFFFFu);
    sprite->end();
    device->endScene();
    presentAndRead();
    EXPECT_TRUE(near(pixel(10 + 16, 10 + 16), {255, 255, 255}, 1));
    EXPECT_TRUE(near(pixel(10, 10), {215, 215, 215}, 2));
    EXPECT_TRUE(near(pixel(60 + 15, 10 + 15), {255, 255, 255}, 1));
    EXPECT_TRUE(near(pixel(60, 10), {0, 0, 0}, 1));
    EXPECT_TRUE(near(pixel(60 + 15, 10), {143, 143, 143}, 2));
    EXPECT_TRUE(near(pixel(60, 10 + 14), {128, 128, 128}, 2)); // the soft rim
}
