// The preview: picture 102 in the foreign window until a key or a button.

#include "resources/PictureResource.h"
#include "saver/AstravaSaver.h"
#include "saver/SaverFixture.h"

#include <cstdint>

namespace {

// Goes from the last byte down, so the first byte ends up lowest: 0x80 0 0 0 gives 128. Four bytes
// are the most that fit the result.
uint32_t littleEndian(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

TEST(SaverPicture, PictureIsA128By96BitmapWithAPalette)
{
    const PictureResource* picture = pictureResource(SaverPreviewPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 128);
    EXPECT_EQ(picture->height, 96);
    // A BMP starts with 14 bytes of file header and 40 of info header. The highest offset read
    // below is 49, so these 54 bytes cover all reads.
    ASSERT_GT(picture->size, 54u);
    const unsigned char* b = picture->bytes;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(littleEndian(b + 2, 4), picture->size);
    EXPECT_EQ(littleEndian(b + 18, 4), 128u);
    EXPECT_EQ(littleEndian(b + 22, 4), 96u);
    EXPECT_EQ(littleEndian(b + 28, 2), 8u); // bits per pixel: palette indices
    // In a BMP header a colour count of 0 stands for the full palette, which is 256 entries at 8
    // bits per pixel.
    const uint32_t colours = littleEndian(b + 46, 4);
    EXPECT_TRUE(colours == 0 || colours <= 256);
    EXPECT_EQ(pictureResource(101), nullptr);
}

TEST_F(SaverTest, ThePreviewDrawsThePictureIntoTheParentWhenAsked)
{
    // The messages are queued before the call, because showPreview runs the message loop itself
    // and returns only when that loop has ended.
    preview.post(WM_PAINT);
    preview.post(WM_MOUSEMOVE);
    preview.post(WM_PAINT);
    preview.post(WM_KEYDOWN, 'A');
    showPreview(services, 0x1a00003);
    EXPECT_TRUE(preview.created);
    EXPECT_EQ(preview.parent, 0x1a00003u);
    EXPECT_EQ(preview.title, "AstravaSaver");
    EXPECT_TRUE(preview.shown);
    EXPECT_EQ(preview.pictureWidth, 128);
    EXPECT_EQ(preview.pictureHeight, 96);
    EXPECT_EQ(preview.pictureBytes, pictureResource(SaverPreviewPicture)->bytes);
    EXPECT_EQ(preview.stretches, 2);
    EXPECT_TRUE(preview.shownBeforeDrawn);
    EXPECT_TRUE(preview.quitPosted);
    EXPECT_EQ(preview.quitCode, 0);
    // Tells a loop ended by the quit from one that merely ran out of queued messages.
    EXPECT_FALSE(preview.starved);
    // The paints went on to the default procedure after drawing, the mouse move on its own.
    ASSERT_EQ(preview.defaulted.size(), 3u);
    // The order is that of the queue: paint, mouse move, paint. The closing key is not among the
    // three.
    EXPECT_EQ(preview.defaulted[1].message, WM_MOUSEMOVE);
}

TEST_F(SaverTest, EveryKeyAndButtonAndTheWindowsEndCloseThePreview)
{
    const uint32_t closing[] = {WM_DESTROY,       WM_KEYDOWN,     WM_SYSKEYDOWN,    WM_LBUTTONDOWN, WM_LBUTTONDBLCLK,
                                WM_RBUTTONDOWN,   WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_CLOSE};
    for (uint32_t message : closing) {
        SCOPED_TRACE(message);
        // A new host for each message, so that a quit or a stretch recorded in one round cannot
        // count in the next.
        FakePreviewHost host;
        SaverServices s{fake, dialogs, host, processes};
        host.post(WM_PAINT);
        host.post(message);
        showPreview(s, 5678);
        EXPECT_TRUE(host.quitPosted);
        EXPECT_EQ(host.quitCode, 0);
        EXPECT_FALSE(host.starved);
        EXPECT_EQ(host.stretches, 1);
    }
    // Releases, key-ups and characters are no reason to end.
    for (uint32_t message : {WM_KEYUP, WM_SYSKEYUP, WM_CHAR, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEMOVE, WM_SIZE}) {
        SCOPED_TRACE(message);
        FakePreviewHost host;
        SaverServices s{fake, dialogs, host, processes};
        host.post(message);
        showPreview(s, 5678);
        // Nothing in the queue closes the window, so the loop can end only by running dry.
        EXPECT_FALSE(host.quitPosted);
        EXPECT_TRUE(host.starved);
    }
}

TEST_F(SaverTest, APreviewWindowThatCannotBeMadeEndsSilently)
{
    preview.failCreation = true;
    preview.post(WM_PAINT);
    showPreview(services, 5678);
    EXPECT_FALSE(preview.shown);
    EXPECT_EQ(preview.stretches, 0);
    // The width keeps its initial 0, which shows that the picture was not even handed to the host.
    EXPECT_EQ(preview.pictureWidth, 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
}
