// The canvas on its own, without the shell: what it asks of its owner and menu through the
// owner seam, and what it shares through the environment, on the fake desktop and device.

#include "support/CanvasDoubles.h"
#include "support/FakeCanvasOwner.h"
#include "support/FatalRecorder.h"

#include "graphics/D3DCanvas.h"
#include "platform/FakePlatform.h"
#include "platform/Keys.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/FakeTextureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Environment final : public CanvasEnvironment {
public:
    Direct3D* direct3D() override { return &d3d; }
    int maxTextureSize() override { return 2048; }
    DisplayMode desktopMode() override { return d3d.mode; }
    const TextureFiles* textureFiles() override { return &textures; }
    bool gfxSafetyMode() override { return false; }
    bool gfxVsync() override { return true; }
    bool windowMenu() override { return true; }
    bool iconSheetImage(int, const void*&, uint32_t&) override { return false; }
    void sleepMs(int) override {}
    void fatalError(const char* message) override { fatal.handler()(message); }

    FakeDirect3D d3d;
    FakeTextureFiles textures;
    FatalRecorder fatal;
};

class View final : public D3DCanvas {
public:
    using D3DCanvas::D3DCanvas;
    ~View() override { releaseDevice(); }
    void titleText(Text&) override {}
    void render() override {}
    void processInput() override { drainKeyEvents(); }
    void command(uint32_t) override {}
    void joystickAction(int) override {}
    void startScreenSaver(int) override {}
    void resetScene() override {}
    void recreateDevice() override {}
    void showMapCaption() override {}
    void showMapInfo() override {}
    void showWelcome() override {}
};

class CanvasOwnerSeam : public ::testing::Test {
protected:
    // The window class of the canvases outlives a test's desktop: it gives its class back.
    void TearDown() override
    {
        view.reset();
        D3DCanvas::windowClass().shutdown();
    }

    FakePlatform desktop;
    Environment environment;
    FakeCanvasOwner owner{640, 400};
    std::unique_ptr<View> view =
        std::make_unique<View>(owner, environment, CanvasSettings{}, true, std::make_unique<QuietInput>());
};

} // namespace

TEST_F(CanvasOwnerSeam, TheCanvasFillsTheOwnerAndTellsItAboutItsDevice)
{
    EXPECT_EQ(desktop.parentWindow(view->window()), owner.window);
    EXPECT_EQ(view->clientWidth, 640u);
    ASSERT_TRUE(view->createDevice());
    // Size changes wait while the device is made; the owner learns the mode, and the manual
    // command is offered in a window.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"resize off", "resize on"}));
    EXPECT_TRUE(owner.windowed);
    EXPECT_EQ(owner.menuStates, (std::vector<std::pair<uint32_t, bool>>{{D3DCanvas::ManualCommand, true}}));
    // The device made by the canvas reports through the environment and turns image files into
    // textures with the environment's service.
    ASSERT_NE(view->device, nullptr);
    EXPECT_EQ(view->device->textureFiles(), &environment.textures);
    view->device->reportFailure("interner Direct3D-Fehler");
    EXPECT_EQ(environment.fatal.messages(), std::vector<std::string>{"interner Direct3D-Fehler"});
}

TEST_F(CanvasOwnerSeam, KeysTheCanvasDoesNotKnowGoToTheOwner)
{
    ASSERT_TRUE(view->createDevice());
    owner.calls.clear();
    view->pushKeyDown('N', false);
    view->pushKeyDown('x', true);
    // Left Alt alone in a window with a menu bar leaves the menu to the bar; with AltGr the
    // in-view menu opens.
    desktop.setKeyDown(VK_LMENU, true);
    view->pushKeyDown(VK_MENU, false);
    view->processInput();
    EXPECT_TRUE(owner.calls.empty());
    desktop.setKeyDown(VK_RMENU, true);
    view->pushKeyDown(VK_MENU, false);
    view->processInput();
    EXPECT_EQ(owner.keys, (std::vector<std::pair<int, bool>>{{'N', false}, {'x', true}}));
    EXPECT_EQ(owner.calls, std::vector<std::string>{"in-view menu"});
}

TEST_F(CanvasOwnerSeam, FullScreenAndBackGoThroughTheOwnersPlacement)
{
    ASSERT_TRUE(view->createDevice());
    owner.calls.clear();
    ASSERT_TRUE(view->toggleFullScreen());
    EXPECT_FALSE(owner.windowed);
    EXPECT_TRUE(desktop.isFullScreen(owner.window));
    owner.hidden = true;
    ASSERT_TRUE(view->toggleFullScreen());
    // A hidden cursor comes back, and the owner's note of it is cleared.
    EXPECT_FALSE(owner.hidden);
    EXPECT_FALSE(desktop.isFullScreen(owner.window));
    EXPECT_EQ(owner.calls.front(), "save rect");
    EXPECT_EQ(owner.calls.back(), "title");
}
