// The shell's viewer seam making a plain canvas over the program's services for a map shown in a window.

#include "support/ServicesFixture.h"

#include "shell/MessageBoxes.h"
#include "shell/MessageLoop.h"

#include <string>

namespace {

// Fixture that puts its own canvas factory into the services, so that showing a map builds a
// PlainMapCanvas. installViewer writes into the object behind services, so it runs after the base
// set-up and has to run again when a test replaces that object.
class ShellWiring : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        installViewer();
    }
    // The shell's viewer: a plain canvas over the services.
    void installViewer()
    {
        // The count rises before the canvas is built, so it includes canvases that fail later. The
        // map is passed on by move, which makes the canvas its owner.
        services->shell.createViewer = [this](ToplevelWindow& owner, std::unique_ptr<MapDocument>& map,
                                              bool windowed) -> std::unique_ptr<Canvas> {
            ++viewsMade;
            return std::make_unique<PlainMapCanvas>(owner, services->canvasEnvironment, std::move(map), windowed,
                                                    makeInput());
        };
    }
    // Gives null both for a window without a canvas and for a canvas of another type, so tests
    // assert the result before they use it.
    PlainMapCanvas* canvasOf(ToplevelWindow& w) { return dynamic_cast<PlainMapCanvas*>(w.canvas.get()); }

    int viewsMade = 0;
};

TEST_F(ShellWiring, AShownMapGetsACanvasWithItsDeviceAndTheLoopRendersIt)
{
    ToplevelWindow& owner = openWindow();
    owner.showBuiltinMap();
    PlainMapCanvas* canvas = canvasOf(owner);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(owner.keptMap, nullptr);
    ASSERT_NE(canvas->map, nullptr);
    ASSERT_NE(canvas->device, nullptr);
    ASSERT_EQ(d3d->attempts.size(), 1u);
    EXPECT_EQ(d3d->attempts[0].backBufferWidth, 800u);
    EXPECT_EQ(d3d->attempts[0].backBufferHeight, 600u);
    EXPECT_EQ(d3d->attempts[0].backBufferFormat, D3DFMT_X8R8G8B8); // the adapter's desktop format
    EXPECT_EQ(ToplevelWindow::activeWindow(), &owner);
    EXPECT_TRUE(fake.messageBoxes.empty());

    // Clearing the count makes the limit of five apply to this run of the loop alone.
    fake.idleLooks = 0;
    fake.maxIdleLooks = 5;
    runMessageLoop();
    EXPECT_GE(canvas->frames, 5);
    EXPECT_GT(d3d->lastDevice->presentCount(), 0);
}

TEST_F(ShellWiring, WithoutAUsableAdapterTheWindowReportsItAndKeepsNoView)
{
    configure = [](ScriptedDirect3D& d) { d.failMode = true; };
    ToplevelWindow& owner = openWindow();
    owner.showBuiltinMap();
    // The factory was reached once, so the missing canvas below does not come from the viewer
    // never being asked.
    EXPECT_EQ(viewsMade, 1);
    EXPECT_EQ(owner.canvas, nullptr);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Meldung");
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Nicht behebbarer DirectX-Fehler");
    EXPECT_EQ(fake.messageBoxes[0].icon(), MB_ICONERROR);
    EXPECT_EQ(fake.mouseSink(owner.window), nullptr);
}

// The device layer's fatal errors end the program through the shell's fatal-error exit, when
// the services are given that exit as the program gives it.
TEST_F(ShellWiring, ADeviceThatCannotBeOpenedEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so the services replaced there do not touch the parent's.
    // New services lack the fixture's viewer, hence the second installViewer call. The exit code
    // is 0 even for this fatal error, so the text on stderr carries the proof; in the pattern the
    // escaped bar is literal and .* takes the bytes of the umlaut.
    EXPECT_EXIT(
        {
            fake.echoMessageBoxes = true;
            ServiceDrivers drivers = fakeDrivers();
            drivers.fatalError = [](const char* message) { fatalError(message); };
            services = std::make_unique<Services>(std::move(drivers));
            installViewer();
            configure = [](ScriptedDirect3D& d) { d.refuseDevices = true; };
            ToplevelWindow& owner = openWindow();
            owner.showBuiltinMap();
        },
        ::testing::ExitedWithCode(0),
        "Astrava: Fataler Fehler \\| Direct3D-Fehler:\nDevice kann nicht ge.*ffnet werden\nD3DERR_NOTAVAILABLE");
}

TEST_F(ShellWiring, FullScreenUsesTheAdaptersDesktopModeAndComesBack)
{
    // A desktop size unlike the window's 800 by 600 shows which of the two each back buffer was
    // taken from.
    configure = [](ScriptedDirect3D& d) { d.mode = DisplayMode{1600, 900, 60, D3DFMT_X8R8G8B8}; };
    ToplevelWindow& owner = openWindow();
    owner.showBuiltinMap();
    PlainMapCanvas* canvas = canvasOf(owner);
    ASSERT_NE(canvas, nullptr);

    ASSERT_TRUE(canvas->toggleFullScreen());
    pump();
    ASSERT_NE(canvas->device, nullptr);
    EXPECT_FALSE(canvas->presentParams.windowed);
    EXPECT_EQ(canvas->presentParams.backBufferWidth, 1600u);
    EXPECT_EQ(canvas->presentParams.backBufferHeight, 900u);
    EXPECT_TRUE(fake.isFullScreen(owner.window));
    EXPECT_NE(fake.mouseSink(owner.window), nullptr);

    ASSERT_TRUE(canvas->toggleFullScreen());
    pump();
    ASSERT_NE(canvas->device, nullptr);
    EXPECT_TRUE(canvas->presentParams.windowed);
    EXPECT_EQ(canvas->presentParams.backBufferWidth, 800u);
    EXPECT_EQ(canvas->presentParams.backBufferHeight, 600u);
    EXPECT_FALSE(fake.isFullScreen(owner.window));
    EXPECT_NE(fake.mouseSink(owner.window), nullptr);
}

} // namespace
