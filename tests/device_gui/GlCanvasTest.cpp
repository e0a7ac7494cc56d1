/*
 * Runs a canvas through a real GL device while its windows, messages and sleeps are faked, and
 * judges it by the pixels it presents. The fixture links a Qt window, the environment, the fake
 * desktop and a test canvas that draws one lit sphere. The test then takes that canvas through
 * first creation, context loss and both full-screen switches, rendering and reading back a frame
 * after each step. The environment and owner are handed to the canvas by reference, so they are
 * built before it and the canvas is torn down first.
 */
#include "support/GlFixture.h"

#include "support/CanvasDoubles.h"
#include "support/FakeCanvasOwner.h"

#include "graphics/D3DCanvas.h"
#include "graphics/DeviceResource.h"
#include "platform/FakePlatform.h"
#include "platform/device/GlDirect3D.h"

#include <memory>

namespace {

// The windows and messages come from the fake desktop; the device is the real GL one, drawing
// into a Qt window that stands for the canvas window.
class GlEnvironment : public CanvasEnvironment {
public:
    explicit GlEnvironment(QWindow* surface) : d3d([surface](uint32_t) { return surface; }) {}
    Direct3D* direct3D() override { return d3d.available() ? &d3d : nullptr; }
    int maxTextureSize() override { return 2048; }
    // Differs from the 200 x 150 window on purpose of the test: the size of the frame read back
    // tells full screen from windowed.
    DisplayMode desktopMode() override { return {320, 240, 60, D3DFMT_X8R8G8B8}; }
    bool gfxSafetyMode() override { return false; }
    bool gfxVsync() override { return false; }
    bool windowMenu() override { return true; }
    // The index is ignored, so every request gets the same bytes. The pointer refers to the
    // environment's own vector and is good only while that vector lives unchanged.
    bool iconSheetImage(int, const void*& data, uint32_t& size) override
    {
        data = icons.data();
        size = uint32_t(icons.size());
        return true;
    }
    // Only adds up the time asked for, so the test can check the waiting without spending it.
    void sleepMs(int ms) override { sleeps += ms; }
    void fatalError(const char* message) override { ADD_FAILURE() << message; }
    const TextureFiles* textureFiles() override { return &pictures; }

    QtTextureFiles pictures;
    GlDirect3D d3d;
    std::vector<unsigned char> icons = iconSheetFile(0xFF);
    int sleeps = 0;
};

class SphereView : public D3DCanvas {
public:
    using D3DCanvas::D3DCanvas;
    // Inside the destructor this call reaches this class's version, which drops the sphere before
    // the device.
    ~SphereView() override { releaseDevice(); }
    bool createDevice() override
    {
        if (!D3DCanvas::createDevice() || !createDeviceObjects())
            return false;
        SphereData s = makeSphere(3);
        // Both arrays are flat: three floats make a vertex and three indices a triangle, hence the
        // divisions.
        sphere = std::make_unique<TriMesh>(*device, uint32_t(s.positions.size() / 3), 0, uint32_t(s.faces.size() / 3));
        sphere->fill(s.positions.data(), nullptr, s.faces.data(), true);
        updateView();
        return true;
    }
    void releaseDevice() override
    {
        sphere.reset();
        D3DCanvas::releaseDevice();
    }
    void render() override
    {
        if (!device)
            return;
        beginFrame();
        startDrawing(0);
        Material m;
        // With the 0.5 ambient light, red gives 0.25 * 0.5 + 0.5 = 0.625, which is 159 of 255 in
        // the frame check.
        m.diffuse = {0.5f, 0.25f, 0.1f, 0};
        m.ambient = {0.25f, 0.5f, 0.25f, 0};
        device->setMaterial(m);
        device->setTransform(D3DTS_WORLD, IdentityMatrix);
        sphere->bind();
        sphere->draw();
        finishDrawing();
        endFrame();
        processInput();
    }
    void command(uint32_t) override {}
    void startScreenSaver(int) override {}
    void titleText(Text& text) override { text.append("Kugel"); }
    void showMapCaption() override {}
    void showMapInfo() override {}
    void showWelcome() override {}
    void processInput() override { drainKeyEvents(); }
    void joystickAction(int) override {}
    void resetScene() override {}
    void recreateDevice() override
    {
        releaseDevice();
        createDevice();
    }

    std::unique_ptr<TriMesh> sphere;
};

class GlCanvasTest : public ::testing::Test {
protected:
    // A QWindow needs the GUI application to exist, so this runs before any SetUp.
    static void SetUpTestSuite() { ensureGuiApplication(); }
    void SetUp() override
    {
        surface = std::make_unique<QWindow>();
        surface->setSurfaceType(QSurface::OpenGLSurface);
        surface->resize(200, 150);
        surface->show();
        environment = std::make_unique<GlEnvironment>(surface.get());
        setPlatform(&platform_);
        owner = std::make_unique<FakeCanvasOwner>(200, 150);
        pump();
        auto v = std::make_unique<SphereView>(*owner, *environment, CanvasSettings{}, true,
                                              std::make_unique<QuietInput>());
        // The raw pointer keeps access to the derived type; canvas takes ownership below, and view
        // dangles once canvas is reset.
        view = v.get();
        owner->canvasWindow = view->window();
        canvas = std::move(v);
        view->light0.type = D3DLIGHT_DIRECTIONAL;
        // Points along +z, away from the eye at z = -3, so the sphere's centre is lit head-on and
        // gets the full diffuse share.
        view->light0.direction = {0, 0, 1};
        view->light0.diffuse = {1, 1, 1, 1};
        view->light0.ambient = {0.5f, 0.5f, 0.5f, 1};
        view->clearColour = 0xFF102030u;
        view->nearPlane = 0.1f;
        view->farPlane = 100.0f;
        view->eye = {0, 0, -3};
    }
    void TearDown() override
    {
        canvas.reset();
        owner.reset();
        D3DCanvas::windowClass().shutdown();
    }
    void pump()
    {
        Message m;
        while (platform_.peekMessage(m) && m.message != WM_QUIT)
            platform_.dispatchMessage(m);
    }
    // Renders a frame and checks the sphere's centre and a corner of what was presented.
    void expectSphereFrame(uint32_t width, uint32_t height)
    {
        view->render();
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep the
        // pixel indexing below from using wrong sizes.
        ASSERT_EQ(view->device->getFrontBufferData(pixels, w, h), D3D_OK);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        // Ambient times the ambient light plus the full diffuse: (0.625, 0.5, 0.225).
        EXPECT_TRUE(near(rgbOf(pixels[size_t(h / 2) * w + w / 2]), {159, 128, 57}, 3));
        EXPECT_TRUE(near(rgbOf(pixels[0]), {0x10, 0x20, 0x30}, 0));
        EXPECT_TRUE(near(rgbOf(pixels[size_t(h) * w - 1]), {0x10, 0x20, 0x30}, 0));
    }

    std::unique_ptr<QWindow> surface;
    std::unique_ptr<GlEnvironment> environment;
    FakePlatform platform_;
    std::unique_ptr<FakeCanvasOwner> owner;
    std::unique_ptr<D3DCanvas> canvas;
    SphereView* view = nullptr;
};

} // namespace

// The canvas makes its GL device, draws through its frame protocol, comes back from a lost
// context with everything made anew, and survives a full-screen round trip.
TEST_F(GlCanvasTest, RendersRecoversFromLossAndSurvivesFullScreen)
{
    ASSERT_TRUE(view->createDevice());
    expectSphereFrame(200, 150);

    static_cast<GlDevice*>(view->device.get())->loseContext();
    expectSphereFrame(200, 150);
    // The frame above rendered just once, so recovery fits into a single render call. The sum
    // counts every sleep since SetUp.
    EXPECT_EQ(environment->sleeps, 500);

    ASSERT_TRUE(view->toggleFullScreen());
    pump();
    ASSERT_NE(view->device, nullptr);
    expectSphereFrame(320, 240);

    ASSERT_TRUE(view->toggleFullScreen());
    pump();
    ASSERT_NE(view->device, nullptr);
    EXPECT_TRUE(view->presentParams.windowed);
    expectSphereFrame(200, 150);
}
