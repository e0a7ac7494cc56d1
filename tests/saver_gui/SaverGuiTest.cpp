// The built launcher on the X server of the test run: the settings dialog as a user operates it,
// and the preview painted into a window of this test.

#include "saver_program/SaverProcess.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

std::string display()
{
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

// Runs a command of the desktop's tools (xdotool); true when it succeeded.
bool tool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class SaverGui : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (display().empty())
            return; // each test skips
        static int argc = 1;
        static char name[] = "test_saver_gui";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    void SetUp() override
    {
        if (display().empty())
            GTEST_SKIP() << "needs an X server";
    }

    static void settle(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A plain window of this test as the preview's parent, exposed on the server.
    std::unique_ptr<QWidget> parentWindow()
    {
        auto w = std::make_unique<QWidget>();
        w->setAttribute(Qt::WA_NativeWindow);
        w->setStyleSheet("background: rgb(40, 160, 40)");
        w->setGeometry(100, 100, 256, 192);
        w->show();
        settle(300);
        return w;
    }

    // Share of the window's pixels that show picture 102 stretched to the window, each source
    // pixel a block of `scale` x `scale`.
    static double pictureShare(WId window, int scale)
    {
        const QSize size(128 * scale, 96 * scale);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(QString(ASTRAVA_SOURCE_DIR) + "/data/Saver/Preview.bmp").convertToFormat(QImage::Format_RGB32);
        if (shot.size() != size || picture.size() != QSize(128, 96))
            return 0;
        int same = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (shot.pixel(x, y) == picture.pixel(x / scale, y / scale))
                    ++same;
            }
        }
        return same / double(size.width() * size.height());
    }

    // Waits until the picture fills the window; the share seen last.
    double waitForPicture(WId window, int seconds, int scale = 2)
    {
        double share = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end && share < 0.99) {
            settle(100);
            share = pictureShare(window, scale);
        }
        return share;
    }

    // Starts the preview in the window and expects the picture to fill it.
    pid_t startPreview(SaverWorld& world, WId window)
    {
        world.makeInstallFolder({"Sol.sxmap"});
        world.writeSettings(world.install.string(), "");
        const pid_t launcher = world.start({"/p", std::to_string(window)});
        EXPECT_GT(waitForPicture(window, 20), 0.99);
        return launcher;
    }

    static QApplication* app;
};

QApplication* SaverGui::app = nullptr;

} // namespace

TEST_F(SaverGui, TheDialogStoresTheMapChosenWithTheKeyboard)
{
    SaverWorld world("dialog", display());
    world.makeInstallFolder({"Sol.sxmap", "alpha.sxmap", "Neue Welt.sxmap"});
    world.writeSettings(world.install.string(), "");
    const pid_t launcher = world.start({"/c"});
    ASSERT_TRUE(tool("timeout 20 xdotool search --sync --name '^AstravaSaver'"));
    settle(500);
    // Tab order: OK, Abbrechen, the map list; one entry down from "<random>" (the sorted list's
    // first) is "alpha.sxmap"; Enter presses OK.
    ASSERT_TRUE(tool("xdotool key --delay 100 Tab Tab Down Return"));
    EXPECT_EQ(world.wait(launcher, 20), 0);
    const std::string settings = readFile(world.settingsFile());
    EXPECT_NE(settings.find("screenSaverMap=alpha.sxmap"), std::string::npos) << settings;
    EXPECT_NE(settings.find("path=" + world.install.string()), std::string::npos) << settings;
}

TEST_F(SaverGui, EscapeClosesTheDialogWithoutStoring)
{
    SaverWorld world("escape", display());
    world.makeInstallFolder({"Sol.sxmap"});
    world.writeSettings(world.install.string(), "");
    const pid_t launcher = world.start({"/c"});
    ASSERT_TRUE(tool("timeout 20 xdotool search --sync --name '^AstravaSaver'"));
    settle(500);
    ASSERT_TRUE(tool("xdotool key --delay 100 Tab Tab Down Escape"));
    EXPECT_EQ(world.wait(launcher, 20), 0);
    EXPECT_EQ(readFile(world.settingsFile()).find("screenSaverMap"), std::string::npos);
}

TEST_F(SaverGui, ThePreviewPaintsThePictureIntoTheWindowUntilAClick)
{
    SaverWorld world("preview", display());
    auto parent = parentWindow();
    const WId id = parent->winId();
    const pid_t launcher = startPreview(world, id);
    ASSERT_TRUE(tool("xdotool mousemove --window " + std::to_string(id) + " 60 60 click 1"));
    EXPECT_EQ(world.wait(launcher, 10), 0);
}

TEST_F(SaverGui, ThePreviewFollowsItsParentsSize)
{
    SaverWorld world("resize", display());
    auto parent = parentWindow();
    const pid_t launcher = startPreview(world, parent->winId());
    parent->resize(384, 288);
    EXPECT_GT(waitForPicture(parent->winId(), 20, 3), 0.99);
    ASSERT_TRUE(tool("xdotool mousemove --window " + std::to_string(parent->winId()) + " 60 60 click 3"));
    EXPECT_EQ(world.wait(launcher, 10), 0);
}

TEST_F(SaverGui, ThePreviewEndsWithItsParentWindow)
{
    SaverWorld world("parent", display());
    auto parent = parentWindow();
    const pid_t launcher = startPreview(world, parent->winId());
    parent.reset();
    settle(200);
    EXPECT_EQ(world.wait(launcher, 10), 0);
}

TEST_F(SaverGui, APreviewForAWindowThatDoesNotExistEndsAtOnce)
{
    SaverWorld world("nowindow", display());
    world.makeInstallFolder({"Sol.sxmap"});
    world.writeSettings(world.install.string(), "");
    EXPECT_EQ(world.run({"/p", "123456789"}, 10), 0);
    EXPECT_EQ(world.run({"/p", "-5"}, 10), 0);
}
