// The canvas in a top-level window of the shell: its device, frames, keys, full-screen switch
// and recovery, with what the window and its menu see of them.

#include "support/CanvasDoubles.h"
#include "support/FatalRecorder.h"

#include "platform/FakePlatform.h"
#include "platform/Keys.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/FakeTextureFiles.h"
#include "resources/MenuResource.h"
#include "shell/ShellServices.h"
#include "viewer/ToplevelCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TestEnvironment : public CanvasEnvironment {
public:
    // With `available` off this hands out null, which is how the tests stand for a machine without
    // an adapter. The switch is read on each call, so a test can take the adapter away after a
    // device exists and give it back later.
    Direct3D* direct3D() override { return available ? &d3d : nullptr; }
    int maxTextureSize() override { return 2048; }
    DisplayMode desktopMode() override { return d3d.mode; }
    bool gfxSafetyMode() override { return safetyMode; }
    bool gfxVsync() override { return vsync; }
    bool windowMenu() override { return menuInWindow; }
    // The pointer handed out leads into `sheets`, so those vectors must not change while a canvas
    // still reads from it. `sheet` is used as an index unchecked and must be 0 or 1. With `icons`
    // off, `data` and `size` are left untouched and only the false result counts.
    bool iconSheetImage(int sheet, const void*& data, uint32_t& size) override
    {
        if (!icons)
            return false;
        data = sheets[sheet].data();
        size = uint32_t(sheets[sheet].size());
        return true;
    }
    // Records the pause and doesn't wait, so a test can check the 500 ms of a device recovery
    // without spending them.
    void sleepMs(int ms) override { sleeps.push_back(ms); }
    // The message goes to the recorder and control comes back to the canvas. That is why the tests
    // can go on to check that createDevice returns false after a fatal error.
    void fatalError(const char* message) override { fatal.handler()(message); }
    const TextureFiles* textureFiles() override { return &textures; }

    FakeTextureFiles textures;
    FatalRecorder fatal;
    FakeDirect3D d3d;
    bool available = true;
    bool safetyMode = false;
    bool vsync = true;
    bool menuInWindow = true;
    bool icons = true;
    std::vector<unsigned char> sheets[2] = {iconSheetFile(0x7F), iconSheetFile(0x7F)};
    std::vector<int> sleeps;
};

// Kept apart from TestInput because the canvas owns its input object and destroys it. The log
// belongs to the fixture, so a test can still read what was called during the canvas's
// destruction.
struct InputLog {
    std::vector<std::string> calls;
    // -1 means that no position has been passed on yet; the mouse tests expect non-negative
    // values.
    int cursorX = -1, cursorY = -1;
    double fps = 0.0;
    bool joystickFails = false;
};

class TestInput : public CanvasInput {
public:
    // Only a reference is held, so the log must outlive the canvas that owns this object.
    explicit TestInput(InputLog& log) : log_(log) {}
    void tick() override { log_.calls.push_back("tick"); }
    // A fixed frame time makes the timing predictable: 16.0 ms turns into a `frameSeconds` of
    // 0.016.
    double smoothedMs() const override { return 16.0; }
    void runTasks(int phase) override { log_.calls.push_back("tasks " + std::to_string(phase)); }
    void cancelTasks() override { log_.calls.push_back("cancel"); }
    double framesPerSecond() const override { return log_.fps; }
    bool initMouse(WindowHandle) override
    {
        log_.calls.push_back("mouse");
        return true;
    }
    void releaseMouse() override { log_.calls.push_back("release mouse"); }
    void setCursorPosition(int x, int y) override
    {
        log_.cursorX = x;
        log_.cursorY = y;
    }
    bool initJoystick(D3DCanvas&, WindowHandle, const Text&, const Text&) override
    {
        // Logged before the outcome is decided, so a failing attempt shows up in the log too.
        log_.calls.push_back("joystick");
        return !log_.joystickFails;
    }
    void destroyJoystick() override { log_.calls.push_back("destroy joystick"); }

private:
    InputLog& log_;
};

// The smallest view: one cleared frame, keys drained after the frame, recovery by releasing
// and creating everything anew.
class TestView : public ToplevelCanvas {
public:
    using ToplevelCanvas::ToplevelCanvas;
    // The device is released here, while the TestView part still exists. Virtual calls made from a
    // base class destructor would no longer reach the overrides below.
    ~TestView() override { releaseDevice(); }
    // The objects are created only if the device was. A failure in either step makes the whole
    // call false, so missing icon sheets count as a failed createDevice even though the device
    // itself came up.
    bool createDevice() override { return D3DCanvas::createDevice() && createDeviceObjects(); }
    void render() override
    {
        // Without a device the frame is skipped entirely: `frames` stays as it is and queued keys
        // stay in the queue, because processInput isn't reached either.
        if (!device)
            return;
        beginFrame();
        // May replace the device when it finds it lost, so a device pointer taken before this call
        // can be stale after it. The result isn't looked at here.
        startDrawing(0);
        ++frames;
        finishDrawing();
        endFrame();
        // Key handling can replace the device, as 'R' does through recreateDevice, so it waits
        // until the frame is closed.
        processInput();
    }
    void command(uint32_t) override {}
    void startScreenSaver(int) override {}
    void titleText(Text& text) override { text.append("Testkarte"); }
    void showMapCaption() override {}
    void showMapInfo() override {}
    void showWelcome() override {}
    bool reinitialise(std::unique_ptr<MapDocument>&) override { return false; } // shows no maps
    void processInput() override { drainKeyEvents(); }
    void joystickAction(int) override {}
    void resetScene() override { ++resets; }
    // The attempt is counted whether or not it succeeds. The result of createDevice is dropped: if
    // it fails, `device` stays null and render() draws nothing until a later call succeeds.
    void recreateDevice() override
    {
        ++recreations;
        releaseDevice();
        createDevice();
    }
    // The cast is unchecked and holds because the devices in these tests come from FakeDirect3D. A
    // null device gives null. Fetch the pointer again after a recreation.
    FakeDevice* fake() const { return static_cast<FakeDevice*>(device.get()); }

    int frames = 0;
    int resets = 0;
    int recreations = 0;
};

// Each test gets a fresh fake platform and an open owner window of 800 x 600, but no canvas. The
// test sets up `environment` and `input` first, then calls makeView and, where it needs a device,
// createDevice.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the window is opened, since the window is created on the platform that
        // is set at that moment.
        setPlatform(&platform_);
        owner = ToplevelWindow::open(services, false, false, EmptyText);
        ASSERT_NE(owner, nullptr);
        // The expected sizes in the tests rest on this one: 800 x 600 gives a half height of 300
        // and an aspect of 4:3.
        platform_.moveWindow(owner->window, 0, 0, 800, 600);
        // Delivers the messages of opening and moving now, before there is a canvas, so they can't
        // disturb what a test counts later.
        pump();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so `owner` can be
        // null here. The canvas goes first because its destructor still has a child window to
        // destroy, which must happen before the window classes shut down.
        if (owner)
            owner->canvas.reset();
        ToplevelWindow::windowClass().shutdown();
        D3DCanvas::windowClass().shutdown();
    }

    // Puts a new view into the owner, replacing the canvas it had. The returned reference is good
    // until `owner->canvas` is reset or replaced. The device isn't created here, which lets a test
    // change the environment in between or check the failure itself.
    TestView& makeView(bool windowed = true, CanvasSettings settings = {})
    {
        auto view =
            std::make_unique<TestView>(*owner, environment, settings, windowed, std::make_unique<TestInput>(input));
        // Taken before the move, because `view` is empty afterwards.
        TestView& v = *view;
        owner->canvas = std::move(view);
        return v;
    }
    // Delivers what is queued.
    void pump()
    {
        Message m;
        // A WM_QUIT ends the loop and is itself taken off the queue, so a later quitPosted() would
        // not see it. Whatever was queued behind it stays there.
        while (platform_.peekMessage(m) && m.message != WM_QUIT)
            platform_.dispatchMessage(m);
    }
    // Delivers the messages in front of a WM_QUIT and stops at it. The false result comes only
    // once the queue is empty, so a second call reports only what was posted after the first.
    bool quitPosted()
    {
        Message m;
        while (platform_.peekMessage(m)) {
            if (m.message == WM_QUIT)
                return true;
            platform_.dispatchMessage(m);
        }
        return false;
    }

    // Declared first and so destroyed last, after the other members that may still use the
    // platform.
    FakePlatform platform_;
    ShellServices services;
    TestEnvironment environment;
    // Bound to a member of `environment`, which therefore has to be declared above this line.
    FatalRecorder& fatal = environment.fatal;
    InputLog input;
    // Not deleted by the fixture; TearDown only drops its canvas.
    ToplevelWindow* owner = nullptr;
};

} // namespace

// A code without a name is printed as "Code " and eight hex digits, padded with zeros: 0x1234
// becomes "Code 00001234".
TEST(ResultCodeNames, KnownCodesByNameOthersInHex)
{
    // By their numbers, as a driver reports them.
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
        {0x8876081Du, "D3DERR_TOOMANYOPERATIONS"},
        {0x88760827u, "D3DERR_DRIVERINTERNALERROR"},
        {0x88760868u, "D3DERR_DEVICELOST"},
        {0x88760869u, "D3DERR_DEVICENOTRESET"},
        {0x8876086Au, "D3DERR_NOTAVAILABLE"},
        {0x8876086Bu, "D3DERR_INVALIDDEVICE"},
        {0x8876086Cu, "D3DERR_INVALIDCALL"},
        {0x8876086Du, "D3DERR_DRIVERINVALIDCALL"},
        {0x88760866u, "Code 88760866"}, // not found: no name of its own
        {0x88760875u, "Code 88760875"},
        {0x88760876u, "Code 88760876"},
        {0x80004005u, "Code 80004005"},
        {0x00001234u, "Code 00001234"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(resultCodeName(static_cast<HResult>(c.code)), c.name) << std::hex << c.code;
}

// Window and derived sizes are there as soon as the view is constructed; no device is needed. Half
// of the 600 pixels gives the 300.
TEST_F(CanvasTest, ChildWindowFillsTheOwner)
{
    TestView& view = makeView();
    ASSERT_NE(view.window(), 0u);
    EXPECT_EQ(platform_.parentWindow(view.window()), owner->window);
    EXPECT_EQ(platform_.clientSize(view.window()).width, 800);
    EXPECT_EQ(view.clientWidth, 800u);
    EXPECT_EQ(view.halfHeightPx, 300);
    EXPECT_FLOAT_EQ(view.aspect, 800.0f / 600.0f);
}

TEST_F(CanvasTest, PresentParametersFollowModeAndSettings)
{
    struct Case {
        bool windowed, safety, vsync;
        int screenW, screenH;
        uint32_t width, height, backBuffers;
        D3DSwapEffect swap;
        uint32_t interval;
    };
    // Windowed rows take the client size and leave the interval at 0. Full-screen rows take the
    // desktop's 1920 x 1080 unless both configured sizes are set: 1024 x 768 is used, while 0 x
    // 768 falls back to the desktop. Safety mode asks for two back buffers and, in full screen,
    // for COPY in place of FLIP. Without vsync the full-screen interval is IMMEDIATE.
    const Case cases[] = {
        {true, false, true, 0, 0, 800, 600, 1, D3DSWAPEFFECT_DISCARD, 0},
        {true, true, true, 0, 0, 800, 600, 2, D3DSWAPEFFECT_DISCARD, 0},
        {false, false, true, 0, 0, 1920, 1080, 1, D3DSWAPEFFECT_FLIP, D3DPRESENT_INTERVAL_DEFAULT},
        {false, true, false, 0, 0, 1920, 1080, 2, D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_IMMEDIATE},
        {false, false, true, 1024, 768, 1024, 768, 1, D3DSWAPEFFECT_FLIP, D3DPRESENT_INTERVAL_DEFAULT},
        {false, false, true, 0, 768, 1920, 1080, 1, D3DSWAPEFFECT_FLIP, D3DPRESENT_INTERVAL_DEFAULT},
    };
    for (const Case& c : cases) {
        // The environment and the settings have to be in place before createDevice, which works
        // out the parameters from them.
        environment.safetyMode = c.safety;
        environment.vsync = c.vsync;
        CanvasSettings settings;
        settings.gfxScreenWidth = c.screenW;
        settings.gfxScreenHeight = c.screenH;
        TestView& view = makeView(c.windowed, settings);
        ASSERT_TRUE(view.createDevice());
        const PresentParameters& p = view.device->presentParameters();
        EXPECT_EQ(p.backBufferWidth, c.width);
        EXPECT_EQ(p.backBufferHeight, c.height);
        EXPECT_EQ(p.backBufferCount, c.backBuffers);
        EXPECT_EQ(p.swapEffect, c.swap);
        EXPECT_EQ(p.fullScreenPresentationInterval, c.interval);
        EXPECT_EQ(p.windowed, c.windowed);
        EXPECT_EQ(p.backBufferFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(p.autoDepthStencilFormat, D3DFMT_D24X8); // the first depth format accepted
        EXPECT_EQ(p.deviceWindow, view.window());
        EXPECT_EQ(owner->windowed, c.windowed);
        EXPECT_EQ(view.clientWidth, c.width);
        EXPECT_TRUE(view.sprite && view.iconSheetA && view.iconSheetB);
        EXPECT_TRUE(view.textFormatHasAlpha);
        EXPECT_TRUE(view.overlayAlpha);
        // Undoes the row for the next one. The canvas goes first, so the owner's return from full
        // screen finds no canvas to resize, and pump() empties the queue.
        owner->canvas.reset();
        platform_.setFullScreen(owner->window, false);
        pump();
    }
}

// Two back buffers are asked for and only one is allowed, and hardware vertex processing is
// refused as well. Attempts 0 and 1 try hardware and then software processing; the fourth attempt,
// index 3, has one back buffer and succeeds.
TEST_F(CanvasTest, SafetyModeFallsBackToOneBackBufferAndSoftwareProcessingIsTried)
{
    environment.safetyMode = true;
    environment.d3d.maxBackBuffers = 1;
    environment.d3d.refuseHardwareVertexProcessing = true;
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    ASSERT_EQ(environment.d3d.attempts.size(), 4u);
    EXPECT_EQ(environment.d3d.attempts[0].backBufferCount, 2u);
    EXPECT_EQ(environment.d3d.attemptFlags[0], D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(environment.d3d.attemptFlags[1], D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_EQ(environment.d3d.attempts[3].backBufferCount, 1u);
    // The canvas keeps the parameters that worked, not the ones it first asked for.
    EXPECT_EQ(view.presentParams.backBufferCount, 1u);
    EXPECT_TRUE(owner->resizeCanvas); // forwarding is back on
}

// Two separate failures on the same view. Without a depth format createDevice gives up with its
// own message; with one format accepted it gets as far as opening the device, which is then
// refused. The recorder keeps its messages, so the second is found at index 1.
TEST_F(CanvasTest, DeviceFailuresAreFatalWithTheirMessages)
{
    environment.d3d.depthFormats.clear();
    TestView& view = makeView();
    EXPECT_FALSE(view.createDevice());
    ASSERT_EQ(fatal.messages().size(), 1u);
    EXPECT_EQ(fatal.messages()[0], "Direct3D-Fehler:\nKein verwendbares z-Buffer-Format gefunden!\nD3DERR_NOTAVAILABLE");

    environment.d3d.depthFormats = {D3DFMT_D32};
    environment.d3d.refuseDevices = true;
    EXPECT_FALSE(view.createDevice());
    ASSERT_EQ(fatal.messages().size(), 2u);
    // The literal is split after \xF6 because a hex escape takes in as many hex digits as follow,
    // and the two letters f would count among them.
    EXPECT_EQ(fatal.messages()[1], "Direct3D-Fehler:\nDevice kann nicht ge\xF6" "ffnet werden\nD3DERR_NOTAVAILABLE");
    EXPECT_TRUE(owner->resizeCanvas);
}

// Both cases return false quietly, with no fatal message and no attempt to open a device. The
// adapter is given back before the width is zeroed, so the second failure is due to the width
// alone.
TEST_F(CanvasTest, NoDeviceWithoutAdapterOrSize)
{
    TestView& view = makeView();
    environment.available = false;
    EXPECT_FALSE(view.createDevice());
    environment.available = true;
    view.clientWidth = 0;
    EXPECT_FALSE(view.createDevice());
    EXPECT_TRUE(fatal.messages().empty());
    EXPECT_TRUE(environment.d3d.attempts.empty());
}

TEST_F(CanvasTest, MissingJoystickIsDestroyedAndTheCanvasRunsOn)
{
    // A failed joystick must not fail the device: createDevice still returns true, and the cleanup
    // directly follows the failed call in the log.
    input.joystickFails = true;
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    auto& c = input.calls;
    auto at = std::find(c.begin(), c.end(), "joystick");
    ASSERT_NE(at, c.end());
    EXPECT_EQ(*(at + 1), "destroy joystick");
}

TEST_F(CanvasTest, FrameProtocolSetsTheFixedStateOnce)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    view.clearColour = 0xFF102030u;
    view.light0.direction = {0, -1, 0};
    view.setCamera({0, 0, -5}, {0, 0, 0});
    // Both logs are emptied so that the calls of createDevice don't appear among those of the
    // frame.
    input.calls.clear();
    view.fake()->clearLog();
    view.render();
    // The list is compared as a whole, so an added, missing or reordered device call fails the
    // test. render() passes 0 to startDrawing, which clears with flags 3; passing
    // D3DCLEAR_ZBUFFER, further down, clears with 2 alone.
    const std::vector<std::string> expected = {
        "testCooperativeLevel", "clear 00000003 ff102030 1.000000", "beginScene", "setTransform 2", "setTransform 3",
        "setRenderState 26 1", "setRenderState 19 5", "setRenderState 20 6", "setRenderState 137 1",
        "lightEnable 0 1", "setLight 0", "setRenderState 7 1", "endScene", "present"};
    EXPECT_EQ(view.fake()->log(), expected);
    EXPECT_EQ(view.fake()->transform(D3DTS_VIEW), view.view);
    EXPECT_EQ(view.fake()->light().direction, (Vector3{0, -1, 0}));
    // The clock ticks before the tasks run, and phase 0 runs before phase 1.
    EXPECT_EQ(input.calls, (std::vector<std::string>{"tick", "tasks 0", "tasks 1"}));
    EXPECT_FLOAT_EQ(view.frameSeconds, 0.016f);
    // The cleared colour is what the frame shows.
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    ASSERT_EQ(view.device->getFrontBufferData(pixels, w, h), D3D_OK);
    EXPECT_EQ(pixels[0], 0xFF102030u);
    EXPECT_TRUE(view.fake()->errors().empty());

    view.fake()->clearLog();
    view.startDrawing(D3DCLEAR_ZBUFFER);
    // Index 1, because the cooperative level is tested first, at index 0.
    EXPECT_EQ(view.fake()->log()[1], "clear 00000002 ff102030 1.000000");
}

// A lost device costs half a second, then everything is made anew and the frame goes on.
TEST_F(CanvasTest, LostDeviceIsRecreatedBeforeTheFrame)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    // For causing the loss only. The recovery inside render() releases this device, so from then
    // on the new one is fetched through fake().
    FakeDevice* first = view.fake();
    first->loseDevice();
    view.render();
    EXPECT_EQ(environment.sleeps, (std::vector<int>{500}));
    EXPECT_EQ(view.recreations, 1);
    ASSERT_NE(view.fake(), nullptr);
    // The count is that of the new device: the frame that found the loss was finished on the
    // replacement, not skipped.
    EXPECT_EQ(view.fake()->presentCount(), 1);
    EXPECT_TRUE(view.sprite && view.iconSheetA);
    EXPECT_EQ(view.frames, 1);

    // Recovery without an adapter leaves the canvas without a device; frames draw nothing until
    // 'R' brings one back.
    view.fake()->loseDevice();
    environment.available = false;
    // The recovery runs and fails here, since direct3D() now returns null. The caller sees an
    // error code and is left with a null `device`.
    EXPECT_NE(view.startDrawing(0), D3D_OK);
    EXPECT_EQ(view.device, nullptr);
    view.render();
    EXPECT_EQ(view.frames, 1);
    environment.available = true;
    view.keyDown('R', true);
    ASSERT_NE(view.device, nullptr);
    view.render();
    EXPECT_EQ(view.frames, 2);
}

TEST_F(CanvasTest, SizeChangesRecreateTheDeviceOnlyWhenTheBackBufferDiffers)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    // Taken after the first creation as the baseline; any further attempt means that the device
    // was made anew.
    size_t attempts = environment.d3d.attempts.size();
    // The size equals that of the back buffer, so neither this message nor the end of the sizing
    // causes a new device.
    platform_.sendMessage(view.window(), WM_SIZE, SIZE_RESTORED, makeLParam(800, 600));
    platform_.sendMessage(view.window(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(environment.d3d.attempts.size(), attempts);
    // The owner passes its new size on.
    platform_.moveWindow(owner->window, 0, 0, 640, 400);
    pump();
    ASSERT_GT(environment.d3d.attempts.size(), attempts);
    EXPECT_EQ(view.presentParams.backBufferWidth, 640u);
    EXPECT_EQ(view.presentParams.backBufferHeight, 400u);
    // A minimised window keeps the derived sizes.
    platform_.sendMessage(view.window(), WM_SIZE, SIZE_MINIMIZED, 0);
    // Half of the 640 set before; the zero size sent along with SIZE_MINIMIZED is not taken over.
    EXPECT_EQ(view.halfWidthPx, 320);
}

TEST_F(CanvasTest, FullScreenRoundTrip)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    // The owner's size change is queued by the switch, so the messages are delivered before the
    // device is examined.
    ASSERT_TRUE(view.toggleFullScreen());
    pump();
    EXPECT_FALSE(view.windowed());
    ASSERT_NE(view.device, nullptr);
    EXPECT_FALSE(view.presentParams.windowed);
    EXPECT_EQ(view.presentParams.backBufferWidth, 1920u);
    EXPECT_TRUE(platform_.isFullScreen(owner->window));
    uint32_t state = 0;
    ASSERT_TRUE(platform_.menuItemState(owner->menu.menuHandle, D3DCanvas::ManualCommand, state));
    // The manual's menu entry is greyed while the canvas fills the screen and enabled again after
    // the return.
    EXPECT_NE(state & MF_GRAYED, 0u);

    ASSERT_TRUE(view.toggleFullScreen());
    EXPECT_TRUE(view.windowed());
    pump(); // the owner's size reaches the canvas and makes the device
    ASSERT_NE(view.device, nullptr);
    EXPECT_TRUE(view.presentParams.windowed);
    EXPECT_FALSE(platform_.isFullScreen(owner->window));
    // The window returns to the size it had before the switch.
    EXPECT_EQ(view.presentParams.backBufferWidth, 800u);
    EXPECT_EQ(view.presentParams.backBufferHeight, 600u);
    ASSERT_TRUE(platform_.menuItemState(owner->menu.menuHandle, D3DCanvas::ManualCommand, state));
    EXPECT_EQ(state & MF_GRAYED, 0u);
    // "Testkarte" comes from titleText(), so the owner's title names the map again after the
    // return.
    EXPECT_NE(platform_.windowText(owner->window).find("Testkarte"), -1);
}

// A canvas that started in full screen doesn't go back to the 800 x 600 of SetUp but gets a window
// of 640 x 480 with its left edge at 16.
TEST_F(CanvasTest, FullScreenStartedWithHiddenCursorReturnsToASmallWindow)
{
    TestView& view = makeView(false);
    ASSERT_TRUE(view.createDevice());
    // The owner's flag and the platform's cursor state are separate, so the test sets both and
    // expects the switch to clear both.
    owner->cursorHidden = true;
    platform_.setCursorHidden(owner->window, true);
    ASSERT_TRUE(view.toggleFullScreen());
    EXPECT_FALSE(owner->cursorHidden);
    EXPECT_FALSE(platform_.isCursorHidden(owner->window));
    WindowRect r = platform_.windowRect(owner->window);
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.width(), 640);
    EXPECT_EQ(r.height(), 480);
    pump();
    ASSERT_NE(view.device, nullptr);
    EXPECT_EQ(view.presentParams.backBufferWidth, 640u);
}

TEST_F(CanvasTest, KeysAreQueuedAndHandledAfterTheFrame)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    view.pushKeyDown(VK_LEFT, false);
    view.pushKeyDown(VK_UP, false);
    EXPECT_EQ(view.keyFlags, 0u); // nothing happens before the queue is drained
    view.render();
    EXPECT_EQ(view.keyFlags, LeftHeld | UpHeld);
    // A release is queued just like a press and clears its bit only when drained, here without a
    // frame in between.
    view.pushKeyUp(VK_LEFT);
    view.drainKeyEvents();
    EXPECT_EQ(view.keyFlags, UpHeld);
    // Pressing Shift re-reads the modifiers from scratch: the arrow's bit goes.
    platform_.setKeyDown(VK_SHIFT, true);
    view.keyDown(VK_SHIFT, false);
    EXPECT_EQ(view.keyFlags, ShiftDown);
    // Right Alt is AltGr; Ctrl is then not looked at.
    platform_.setKeyDown(VK_RMENU, true);
    platform_.setKeyDown(VK_CONTROL, true);
    view.readModifiers();
    EXPECT_EQ(view.keyFlags, ShiftDown | AltGrDown);
    // Ctrl is still held from above, so it counts as soon as the right Alt key is up.
    platform_.setKeyDown(VK_RMENU, false);
    view.readModifiers();
    EXPECT_EQ(view.keyFlags, ShiftDown | CtrlDown);
    platform_.setKeyDown(VK_SHIFT, false);
    platform_.setKeyDown(VK_CONTROL, false);
    // Only the release of Ctrl is reported, yet the Shift bit goes too: a modifier's release reads
    // the modifiers anew from the platform, where both keys are up by now.
    view.keyUp(VK_CONTROL);
    EXPECT_EQ(view.keyFlags, 0u);
}

TEST_F(CanvasTest, ControlCEndsTheProgramAndCWithoutControlDoesNot)
{
    TestView& view = makeView();
    view.keyDown('C', false);
    // Also empties the queue, so the second check can only see a quit posted by the second key
    // press.
    EXPECT_FALSE(quitPosted());
    platform_.setKeyDown(VK_CONTROL, true);
    // Takes the held Ctrl key into `keyFlags` before C arrives.
    view.readModifiers();
    view.keyDown('C', false);
    EXPECT_TRUE(quitPosted());
}

TEST_F(CanvasTest, ManualAndSceneKeys)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    // Empties the queue and reports whether the manual command was posted to the owner. That one
    // message is swallowed, so the owner doesn't act on it; the others are dispatched as usual.
    auto manualPosted = [&] {
        Message m;
        bool found = false;
        while (platform_.peekMessage(m)) {
            if (m.message == WM_COMMAND && m.wParam == D3DCanvas::ManualCommand && m.window == owner->window)
                found = true;
            else
                platform_.dispatchMessage(m);
        }
        return found;
    };
    view.keyDown('m', true);
    EXPECT_TRUE(manualPosted());
    // Case matters: 'r' resets the scene, while 'R' makes the device anew.
    view.keyDown('r', true);
    EXPECT_EQ(view.resets, 1);
    view.keyDown('R', true);
    EXPECT_EQ(view.recreations, 1);
    EXPECT_NE(view.device, nullptr);

    ASSERT_TRUE(view.toggleFullScreen());
    pump();
    view.keyDown('m', true);
    EXPECT_FALSE(manualPosted()); // not in full screen
    view.keyDown('M', true);      // leaves full screen first
    EXPECT_TRUE(view.windowed());
    EXPECT_TRUE(manualPosted());
}

TEST_F(CanvasTest, MousePositionsGetTheOffset)
{
    TestView& view = makeView();
    platform_.sendMessage(view.window(), WM_MOUSEMOVE, 0, makeLParam(10, 20));
    EXPECT_EQ(input.cursorX, 10);
    EXPECT_EQ(input.cursorY, 20);
    view.mouseOffsetX = 5;
    view.mouseOffsetY = 7;
    // The offset is added to the position in the message: 1 + 5 = 6 and 2 + 7 = 9.
    view.setMousePosition(makeLParam(1, 2));
    EXPECT_EQ(input.cursorX, 6);
    EXPECT_EQ(input.cursorY, 9);
}

TEST_F(CanvasTest, StatusTextShowsTheFrameRate)
{
    TestView& view = makeView();
    Text text;
    // At a rate of 0 nothing is appended, not even the label.
    view.statusText(text, false);
    EXPECT_TRUE(text.isEmpty());
    input.fps = 42.27;
    view.statusText(text, false);
    // One decimal, rounded, with a decimal comma: 42.27 is shown as 42,3.
    EXPECT_STREQ(text.c_str(), "Bilder pro Sekunde:\t42,3\n");
}

TEST_F(CanvasTest, CancelShowsTheCursorAndDropsTheTasks)
{
    TestView& view = makeView();
    owner->cursorHidden = true;
    platform_.setCursorHidden(owner->window, true);
    view.cancel();
    EXPECT_FALSE(owner->cursorHidden);
    EXPECT_FALSE(platform_.isCursorHidden(owner->window));
    EXPECT_EQ(input.calls.back(), "cancel");
}

TEST_F(CanvasTest, MissingIconSheetsFailTheDeviceObjects)
{
    environment.icons = false;
    TestView& view = makeView();
    // The device itself can be opened; it is createDeviceObjects that fails, because
    // iconSheetImage returns false.
    EXPECT_FALSE(view.createDevice());
    EXPECT_EQ(view.iconSheetA, nullptr);
}

TEST_F(CanvasTest, DestructionReleasesTheDeviceAndTheWindow)
{
    TestView& view = makeView();
    ASSERT_TRUE(view.createDevice());
    // Copied now, since the view can't be asked for its handle once it is destroyed.
    WindowHandle w = view.window();
    owner->canvas.reset();
    EXPECT_FALSE(platform_.windowExists(w));
    EXPECT_EQ(input.calls.back(), "destroy joystick");
    // The view no longer exists; its address serves only as a key to look up and is not
    // dereferenced.
    EXPECT_FALSE(D3DCanvas::windowClass().contains(&view));
}
