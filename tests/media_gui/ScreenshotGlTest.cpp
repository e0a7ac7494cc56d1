/*
 * Takes a screenshot of a frame drawn through the real GL device and checks that an independent
 * BMP reader sees the same pixels. The test clears coloured areas, presents the frame, saves the
 * client area and compares the decoded picture with the frame read back from the device.
 */
#include "media/Screenshot.h"

#include "support/GlFixture.h"
#include "foundation/InstallDir.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The GL window of the device tests with an install folder beside it. The canvas's client area
// is the top-left 101 x 75 of the frame, so every row of the picture carries a fill byte; the
// picture is decoded by Qt's BMP reader, as an image viewer would.
class ScreenshotGlTest : public GlDeviceTest {
protected:
    // Three bytes for each of 101 pixels make 303, which is rounded up to 304.
    static constexpr int ClientWidth = 101;
    static constexpr int ClientHeight = 75;

    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the device exists for as long
        // as the redirected InstallDir does.
        GlDeviceTest::SetUp();
        root = fs::temp_directory_path() / ("astrava-screenshot-gl-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "ScreenShots");
        saved = InstallDir;
        InstallDir = Text(root.string().c_str());
    }

    void TearDown() override
    {
        InstallDir = saved;
        fs::remove_all(root);
        GlDeviceTest::TearDown();
    }

    fs::path root;
    Text saved;
};

} // namespace

TEST_F(ScreenshotGlTest, ThePictureHoldsTheFrameReadBackFromTheDevice)
{
    // Four quadrants of the client area and a one-pixel marker in its top-left corner.
    const Rect topLeft{0, 0, 50, 40}, topRight{50, 0, ClientWidth, 40}, bottomLeft{0, 40, 50, ClientHeight},
        bottomRight{50, 40, ClientWidth, ClientHeight}, marker{0, 0, 1, 1};
    ASSERT_EQ(device->beginScene(), D3D_OK);
    // Grey covers the whole frame first, so pixels taken from outside the client area would differ
    // from all the colours below.
    device->clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
    device->clear(1, &topLeft, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->clear(1, &topRight, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    device->clear(1, &bottomLeft, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    device->clear(1, &bottomRight, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
    // Cleared last, as it lies inside the red area. In one corner only, it would reveal a picture
    // turned upside down or mirrored.
    device->clear(1, &marker, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    ASSERT_EQ(device->endScene(), D3D_OK);
    // Needed before the screenshot, which reads the presented frame, and before the comparison
    // with the pixels read back.
    presentAndRead();

    std::vector<std::string> messages;
    Text path;
    ASSERT_TRUE(takeScreenshot(
        {ClientWidth, ClientHeight}, *device, [&](const Text& m) { messages.emplace_back(m.c_str()); }, &path));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fs::path(path.c_str()), root / "ScreenShots" / "astrava_001.bmp");
    // For 75 rows that is 304 * 75 + 100 = 22900 bytes.
    EXPECT_EQ(fs::file_size(path.c_str()), 304u * ClientHeight + 100) << "rows of 303 pixel bytes and one fill byte";

    QImage picture(QString::fromUtf8(path.c_str()), "BMP");
    ASSERT_FALSE(picture.isNull()) << "the BMP reader takes the file";
    ASSERT_EQ(picture.width(), ClientWidth);
    ASSERT_EQ(picture.height(), ClientHeight);
    int differing = 0;
    // The row step is the frame's Width, not the picture's. Alpha is masked out because a 24-bit
    // picture holds none. Counting the differences gives one failure message instead of thousands.
    for (int y = 0; y < ClientHeight; ++y)
        for (int x = 0; x < ClientWidth; ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (frame[size_t(y) * Width + size_t(x)] & 0xFFFFFF))
                ++differing;
    EXPECT_EQ(differing, 0) << "every pixel as the device read it back";

    auto at = [&](int x, int y) { return rgbOf(picture.pixel(x, y)); };
    EXPECT_TRUE(near(at(0, 0), {255, 255, 255}, 0)) << "the marker stays at the top left";
    EXPECT_TRUE(near(at(1, 0), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(ClientWidth - 1, 0), {0, 255, 0}, 0));
    EXPECT_TRUE(near(at(0, ClientHeight - 1), {0, 0, 255}, 0));
    EXPECT_TRUE(near(at(ClientWidth - 1, ClientHeight - 1), {255, 255, 0}, 0));
    // The right and bottom edges of a Rect are exclusive, so (49, 39) is the last red pixel and
    // (50, 40) the first yellow one. A shift by one pixel would show here.
    EXPECT_TRUE(near(at(49, 39), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(50, 40), {255, 255, 0}, 0));
}
