#include "media/Screenshot.h"

#include "device_gui/GlFixture.h"
#include "foundation/InstallDir.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A GL window 101 pixels wide, so every row of the picture carries a fill byte, painted in four
// quadrants with a one-pixel marker in its top-left corner; the picture is decoded by Qt's
// BMP reader, as an image viewer would.
class ScreenshotGlTest : public ::testing::Test {
protected:
    static constexpr int Width = 101;
    static constexpr int Height = 75;

    static void SetUpTestSuite() { ensureGuiApplication(); }

    void SetUp() override
    {
        root = fs::temp_directory_path() / ("astrava-screenshot-gl-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "ScreenShots");
        saved = InstallDir;
        InstallDir = Text(root.string().c_str());

        window = std::make_unique<QWindow>();
        window->setSurfaceType(QSurface::OpenGLSurface);
        window->resize(Width, Height);
        window->show();
        PresentParameters p;
        p.backBufferWidth = Width;
        p.backBufferHeight = Height;
        p.backBufferFormat = D3DFMT_X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = D3DFMT_D24X8;
        ASSERT_EQ(GlDevice::create(window.get(), p, device), D3D_OK);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        device.reset();
        window.reset();
        InstallDir = saved;
        fs::remove_all(root);
    }

    fs::path root;
    Text saved;
    std::unique_ptr<QWindow> window;
    std::unique_ptr<GlDevice> device;
};

} // namespace

TEST_F(ScreenshotGlTest, ThePictureHoldsTheFrameReadBackFromTheDevice)
{
    const Rect topLeft{0, 0, 50, 40}, topRight{50, 0, Width, 40}, bottomLeft{0, 40, 50, Height},
        bottomRight{50, 40, Width, Height}, marker{0, 0, 1, 1};
    ASSERT_EQ(device->beginScene(), D3D_OK);
    device->clear(1, &topLeft, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->clear(1, &topRight, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    device->clear(1, &bottomLeft, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    device->clear(1, &bottomRight, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
    device->clear(1, &marker, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    ASSERT_EQ(device->endScene(), D3D_OK);
    ASSERT_EQ(device->present(), D3D_OK);

    std::vector<uint32_t> frame;
    uint32_t w = 0, h = 0;
    ASSERT_EQ(device->getFrontBufferData(frame, w, h), D3D_OK);
    ASSERT_EQ(w, uint32_t(Width));
    ASSERT_EQ(h, uint32_t(Height));

    std::vector<std::string> messages;
    Text path;
    ASSERT_TRUE(takeScreenshot(
        {Width, Height}, *device, [&](const Text& m) { messages.emplace_back(m.c_str()); }, &path));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fs::path(path.c_str()), root / "ScreenShots" / "astrava_001.bmp");
    EXPECT_EQ(fs::file_size(path.c_str()), 304u * Height + 100) << "rows of 303 pixel bytes and one fill byte";

    QImage picture(QString::fromUtf8(path.c_str()), "BMP");
    ASSERT_FALSE(picture.isNull()) << "the BMP reader takes the file";
    ASSERT_EQ(picture.width(), Width);
    ASSERT_EQ(picture.height(), Height);
    int differing = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (frame[size_t(y) * Width + x] & 0xFFFFFF))
                ++differing;
    EXPECT_EQ(differing, 0) << "every pixel as the device read it back";

    auto at = [&](int x, int y) { return rgbOf(picture.pixel(x, y)); };
    EXPECT_TRUE(near(at(0, 0), {255, 255, 255}, 0)) << "the marker stays at the top left";
    EXPECT_TRUE(near(at(1, 0), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(Width - 1, 0), {0, 255, 0}, 0));
    EXPECT_TRUE(near(at(0, Height - 1), {0, 0, 255}, 0));
    EXPECT_TRUE(near(at(Width - 1, Height - 1), {255, 255, 0}, 0));
    EXPECT_TRUE(near(at(49, 39), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(50, 40), {255, 255, 0}, 0));
}
