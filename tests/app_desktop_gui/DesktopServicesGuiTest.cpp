// A canvas in a top-level window of the real desktop (an X server; under Xvfb in the test suite)
// with the program's services over the desktop's drivers: the GL device in the canvas window, the display adapter from GL, the
// frame clock, the mouse fed by Qt mouse events and the joystick over SDL2.

// The program's headers first: Qt's keyword macros ("slots") would clash with their names.
#include "support/PlainMapCanvas.h"
#include "support/GlFixture.h"

#include "app/Services.h"
#include "app/wiring/DesktopDrivers.h"
#include "graphics/DeviceResource.h"
#include "graphics/DisplayAdapter.h"
#include "input/InputInterface.h"
#include "mapdoc/DocumentLoader.h"
#include "platform/QtPlatform.h"
#include "platform/device/GlDevice.h"
#include "platform/joystick/SdlJoystick.h"
#include "shell/SystemInfo.h"
#include "shell/ToplevelWindow.h"

#include <QOpenGLContext>
#include <QScreen>
#include <QWindow>
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// The plain canvas with one lit unit sphere in the middle of its frame.
class SphereCanvas final : public PlainMapCanvas {
public:
    using PlainMapCanvas::PlainMapCanvas;
    ~SphereCanvas() override { releaseDevice(); }
    bool createDevice() override
    {
        if (!PlainMapCanvas::createDevice())
            return false;
        SphereData s = makeSphere(3);
        sphere = std::make_unique<TriMesh>(*device, uint32_t(s.positions.size() / 3), 0, uint32_t(s.faces.size() / 3));
        sphere->fill(s.positions.data(), nullptr, s.faces.data(), true);
        return true;
    }
    void releaseDevice() override
    {
        sphere.reset();
        PlainMapCanvas::releaseDevice();
    }
    void drawScene() override
    {
        Material m;
        m.diffuse = {0.5f, 0.25f, 0.1f, 0};
        m.ambient = {0.25f, 0.5f, 0.25f, 0};
        device->setMaterial(m);
        device->setTransform(D3DTS_WORLD, IdentityMatrix);
        sphere->bind();
        sphere->draw();
    }
    std::unique_ptr<TriMesh> sphere;
};

// One desktop connection for all tests: an X server without clients starts over, and for a
// moment takes no new ones.
class RealDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = std::make_unique<QtPlatform>(argc, argv); }
    static void TearDownTestSuite() { desktop.reset(); }

    void SetUp() override
    {
        ASSERT_NE(desktop, nullptr);
        globalSettings() = Settings();
        services = std::make_unique<Services>(desktopDrivers(*desktop));
    }

    void TearDown() override
    {
        ToplevelWindow::windowClass().shutdown();
        D3DCanvas::windowClass().shutdown();
        pumpFor(20); // what the closed windows still had queued
        services.reset();
        globalSettings() = Settings();
    }

    // Takes in what the desktop delivers until the condition holds; false after the time is up.
    bool pumpUntil(const std::function<bool()>& done, int milliseconds = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            Message m;
            while (platform().peekMessage(m)) {
                if (m.message == WM_QUIT)
                    return false;
                platform().dispatchMessage(m);
            }
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void pumpFor(int milliseconds)
    {
        pumpUntil([] { return false; }, milliseconds);
    }

    // A shown top-level window of about 400 x 300 with a sphere canvas that has its device.
    SphereCanvas* openCanvas(std::unique_ptr<CanvasInput> input = nullptr)
    {
        owner = ToplevelWindow::open(services->shell, false, false, EmptyText);
        if (owner == nullptr)
            return nullptr;
        platform().moveWindow(owner->window, 40, 40, 400, 300);
        pumpUntil([&] { return platform().isVisible(owner->window) && owner->clientWidth > 0; });
        DocumentLoad load = loadBuiltinMap(globalSettings());
        auto made = std::make_unique<SphereCanvas>(*owner, services->canvasEnvironment, std::move(load.map), true,
                                                   input ? std::move(input) : services->newCanvasInput());
        SphereCanvas* canvas = made.get();
        owner->canvas = std::move(made);
        canvas->light0.type = D3DLIGHT_DIRECTIONAL;
        canvas->light0.direction = {0, 0, 1};
        canvas->light0.diffuse = {1, 1, 1, 1};
        canvas->light0.ambient = {0.5f, 0.5f, 0.5f, 1};
        canvas->clearColour = 0xFF102030u;
        canvas->nearPlane = 0.1f;
        canvas->farPlane = 100.0f;
        canvas->eye = {0, 0, -3};
        if (!canvas->createDevice())
            return nullptr;
        owner->activate();
        return canvas;
    }

    // Renders a frame and checks what was presented: the sphere's lit colour in the middle,
    // the clear colour in two corners, at the size of the device's back buffer.
    void expectSphereFrame(SphereCanvas& canvas, uint32_t width, uint32_t height)
    {
        ASSERT_NE(canvas.device, nullptr);
        canvas.render();
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        ASSERT_EQ(canvas.device->getFrontBufferData(pixels, w, h), D3D_OK);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        // Ambient times the ambient light plus the full diffuse: (0.625, 0.5, 0.225).
        EXPECT_TRUE(near(rgbOf(pixels[size_t(h / 2) * w + w / 2]), {159, 128, 57}, 3));
        EXPECT_TRUE(near(rgbOf(pixels[0]), {0x10, 0x20, 0x30}, 0));
        EXPECT_TRUE(near(rgbOf(pixels[size_t(h) * w - 1]), {0x10, 0x20, 0x30}, 0));
    }

    static int argc;
    static char name[24];
    static char* argv[2];
    static std::unique_ptr<QtPlatform> desktop;
    std::unique_ptr<Services> services;
    ToplevelWindow* owner = nullptr;
};

int RealDesktop::argc = 1;
char RealDesktop::name[24] = "test_app_desktop_gui";
char* RealDesktop::argv[2] = {RealDesktop::name, nullptr};
std::unique_ptr<QtPlatform> RealDesktop::desktop;

TEST_F(RealDesktop, TheAdapterIsDescribedFromGl)
{
    ASSERT_NE(services->canvasEnvironment.direct3D(), nullptr);
    const DisplayAdapter& a = services->displayAdapter;
    EXPECT_TRUE(a.usable);
    EXPECT_FALSE(a.description.isEmpty());
    EXPECT_FALSE(a.driver.isEmpty());
    EXPECT_NE(std::string(a.driver.c_str()).find(", Version "), std::string::npos) << a.driver.c_str();
    // The test's X server has one screen of 1920 x 1080 at 24 bits.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const std::string mode = std::to_string(screen.width()) + " \xD7 " + std::to_string(screen.height()) +
                             ", 24 (32) Bit (X8R8G8B8)";
    EXPECT_STREQ(a.modeText.c_str(), mode.c_str());
    EXPECT_GE(a.maxTextureSize, 2048);
    EXPECT_EQ(services->canvasEnvironment.maxTextureSize(), a.maxTextureSize);

    // The "Informationen" text names the adapter.
    Text info;
    systemInfo(info, false, services->shell);
    const std::string text = info.c_str();
    EXPECT_NE(text.find(std::string("Grafikkarte:\t") + a.description.c_str() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Aufl\xF6sung:\t") + a.modeText.c_str() + "\n"), std::string::npos) << text;
}

TEST_F(RealDesktop, ACanvasRendersSurvivesALostContextAndAFullScreenRoundTrip)
{
    SphereCanvas* canvas = openCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(dynamic_cast<GlDevice*>(canvas->device.get()), nullptr);
    const uint32_t width = owner->clientWidth;
    const uint32_t height = owner->clientHeight;
    EXPECT_EQ(canvas->presentParams.backBufferWidth, width);
    EXPECT_EQ(canvas->presentParams.backBufferHeight, height);
    expectSphereFrame(*canvas, width, height);

    static_cast<GlDevice*>(canvas->device.get())->loseContext();
    expectSphereFrame(*canvas, width, height);
    EXPECT_EQ(canvas->recreations, 1);

    ASSERT_TRUE(canvas->toggleFullScreen());
    ASSERT_NE(canvas->device, nullptr);
    EXPECT_FALSE(canvas->presentParams.windowed);
    EXPECT_TRUE(desktop->isFullScreen(owner->window));
    pumpFor(300);
    const DisplayAdapter& a = services->displayAdapter;
    ASSERT_NE(canvas->device, nullptr);
    expectSphereFrame(*canvas, a.modeWidth, a.modeHeight);

    ASSERT_TRUE(canvas->toggleFullScreen());
    EXPECT_FALSE(desktop->isFullScreen(owner->window));
    // The window's size change brings the device back.
    ASSERT_TRUE(pumpUntil([&] {
        return canvas->device && canvas->presentParams.backBufferWidth == owner->clientWidth &&
               canvas->presentParams.backBufferHeight == owner->clientHeight;
    }));
    EXPECT_TRUE(canvas->presentParams.windowed);
    expectSphereFrame(*canvas, owner->clientWidth, owner->clientHeight);
    EXPECT_GE(canvas->frames, 4);
}

TEST_F(RealDesktop, TheClockTicksWithTheFrames)
{
    SphereCanvas* canvas = openCanvas();
    ASSERT_NE(canvas, nullptr);
    FrameClock& clock = canvas->devices().clock;
    canvas->render();
    const double first = clock.nowMs;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    canvas->render();
    EXPECT_GE(clock.nowMs - first, 30.0);
    EXPECT_GE(clock.frameMs, 30.0);
    EXPECT_GT(canvas->frameSeconds, 0.0f);
    Text line;
    canvas->statusText(line, false);
    EXPECT_EQ(std::string(line.c_str()).rfind("Bilder pro Sekunde:\t", 0), 0u) << line.c_str();
}

// The canvas window is made with the swap interval the global settings ask for.
TEST_F(RealDesktop, TheCanvasWindowWaitsForTheRetraceAsTheSettingsSay)
{
    for (bool vsync : {false, true}) {
        SCOPED_TRACE(vsync ? "vsync" : "no vsync");
        globalSettings().setBool(BoolSetting::gfxVsync, vsync);
        SphereCanvas* canvas = openCanvas();
        ASSERT_NE(canvas, nullptr);
        QWindow* surface = desktop->surfaceWindow(canvas->window());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->format().swapInterval(), vsync ? 1 : 0);
        EXPECT_EQ(desktop->surfaceWindow(owner->window), nullptr);
        ToplevelWindow::destroy(owner);
        pumpFor(50);
    }
}

TEST_F(RealDesktop, TheMouseDeliversMotionWheelAndClicksFromQtEvents)
{
    SphereCanvas* canvas = openCanvas();
    ASSERT_NE(canvas, nullptr);
    // The mouse is the owner window's while that window has the foreground.
    ASSERT_TRUE(pumpUntil([&] { return platform().activeWindow() == owner->window; }));
    MouseDevice& mouse = canvas->devices().mouse;
    canvas->render(); // the first poll takes the mouse

    desktop->moveMouse(canvas->window(), 100, 100);
    desktop->moveMouse(canvas->window(), 130, 90);
    desktop->turnWheel(canvas->window(), 120, 130, 90);
    pumpFor(20);
    canvas->render();
    EXPECT_EQ(mouse.dx, 30);
    EXPECT_EQ(mouse.dy, -10);
    EXPECT_EQ(mouse.wheel, 120);
    EXPECT_EQ(mouse.cursorX, 130);
    EXPECT_EQ(mouse.cursorY, 90);

    desktop->pressMouse(canvas->window(), 0, true, 50, 60);
    pumpFor(20);
    canvas->render();
    EXPECT_TRUE(mouse.leftPressed);
    EXPECT_EQ(mouse.dx, -80);
    desktop->pressMouse(canvas->window(), 0, false, 51, 62);
    pumpFor(20);
    canvas->render();
    EXPECT_TRUE(mouse.leftReleased);
    EXPECT_TRUE(mouse.leftClick);
}

// An SDL virtual controller, attached for the test.
struct VirtualStick {
    int deviceIndex = -1;
    SDL_Joystick* handle = nullptr;
    VirtualStick()
    {
        EXPECT_TRUE(joystickSubsystem());
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
        EXPECT_GE(deviceIndex, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(deviceIndex);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
    }
    void detach()
    {
        if (handle != nullptr)
            SDL_JoystickClose(handle);
        if (deviceIndex >= 0)
            SDL_JoystickDetachVirtual(deviceIndex);
        handle = nullptr;
        deviceIndex = -1;
    }
    ~VirtualStick() { detach(); }
};

TEST_F(RealDesktop, TheJoystickIsPolledThroughSdl)
{
    VirtualStick stick;
    ASSERT_NE(stick.handle, nullptr);
    globalSettings().setBool(BoolSetting::joystickOn, true);
    SphereCanvas* canvas = openCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->devices().joystick, nullptr);
    EXPECT_EQ(services->input.openControllers(), 1);

    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick.handle, 0, SDL_PRESSED), 0) << SDL_GetError();
    canvas->render();
    canvas->render();
    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick.handle, 0, SDL_HAT_RIGHT), 0) << SDL_GetError();
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick.handle, 0, 32767), 0) << SDL_GetError();
    canvas->render();
    EXPECT_EQ(canvas->actions, (std::vector<int>{1, 15}));
    EXPECT_EQ(canvas->devices().joystick->axisValue[0], 100);

    // The end of the program: the subsystem stops only once the canvas's controller is closed.
    stick.detach();
    services->input.release();
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    owner->canvas.reset();
    EXPECT_EQ(services->input.openControllers(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

} // namespace
