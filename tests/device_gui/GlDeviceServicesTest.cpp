#include "support/GlFixture.h"

#include "graphics/DeviceResource.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/GlDirect3D.h"
#include "platform/device/TextureLoader.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr float Pi = 3.14159265f;

// Draws a grid of small spheres, each with its own world matrix and colour.
void drawStarField(GlDevice& device, TriMesh& mesh, int count)
{
    device.clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device.beginScene();
    device.setTransform(D3DTS_VIEW, matrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0}));
    device.setTransform(D3DTS_PROJECTION, matrixPerspectiveFovLH(Pi / 4, 160.0f / 120.0f, 0.1f, 100));
    Light l;
    l.direction = {0.5f, -2, 1};
    l.diffuse = l.ambient = {0.8f, 0.8f, 0.8f, 1};
    device.setLight(0, l);
    device.lightEnable(0, true);
    mesh.bind();
    for (int i = 0; i < count; ++i) {
        float x = float(i % 10) * 0.3f - 1.35f, y = float(i / 10) * 0.3f - 0.6f;
        device.setTransform(D3DTS_WORLD, makeScaleTranslate(0.1f + 0.005f * float(i % 7), {x, y, float(i % 3) * 0.2f}));
        Material m;
        m.diffuse = {float(i % 5) * 0.2f, 0.5f, 0.3f, 0};
        m.ambient = {0.3f, float(i % 4) * 0.25f, 0.6f, 0};
        device.setMaterial(m);
        mesh.draw();
    }
    device.endScene();
}

} // namespace

// Batching identical draws into instanced runs changes nothing on the screen, and it is what
// collapses the calls: one run for the whole field.
TEST_F(GlDeviceTest, InstancedRunsDrawTheSameFrameAsSeparateDraws)
{
    SphereData s = makeSphere(1);
    TriMesh mesh(*device, uint32_t(s.positions.size() / 3), 0, uint32_t(s.faces.size() / 3));
    mesh.fill(s.positions.data(), nullptr, s.faces.data(), true);

    device->setInstancing(false);
    uint64_t before = device->glDrawCalls();
    drawStarField(*device, mesh, 50);
    presentAndRead();
    EXPECT_EQ(device->glDrawCalls() - before, 50u);
    std::vector<uint32_t> separate = frame;

    device->setInstancing(true);
    before = device->glDrawCalls();
    drawStarField(*device, mesh, 50);
    presentAndRead();
    EXPECT_EQ(device->glDrawCalls() - before, 1u);
    int differing = 0;
    for (size_t i = 0; i < frame.size(); ++i)
        differing += frame[i] != separate[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    int lit = 0;
    for (uint32_t p : frame)
        lit += p != 0xFF000000u ? 1 : 0;
    EXPECT_GT(lit, 1000); // the field was drawn
}

// Rendering into a texture with a sprite (as the overlay panels do), then reading the texture
// back and drawing it onto the back buffer with the panel's alpha.
TEST_F(GlDeviceTest, RenderTargetTextureTakesSpritesAndIsReadBack)
{
    std::unique_ptr<Texture> sheet;
    ASSERT_EQ(createTexture(*device, 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, sheet), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(sheet->lockRect(0, locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            static_cast<uint32_t*>(locked.bits)[y * locked.pitch / 4 + x] = x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
    sheet->unlockRect(0);

    std::unique_ptr<Texture> panel;
    ASSERT_EQ(createTexture(*device, 64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, panel),
              D3D_OK);
    Surface* panelSurface = nullptr;
    ASSERT_EQ(panel->getSurfaceLevel(0, &panelSurface), D3D_OK);
    Surface* savedTarget = nullptr;
    Surface* savedDepth = nullptr;
    device->getRenderTarget(&savedTarget);
    device->getDepthStencilSurface(&savedDepth);
    std::unique_ptr<Sprite> sprite;
    ASSERT_EQ(device->createSprite(sprite), D3D_OK);

    ASSERT_EQ(device->setRenderTarget(panelSurface, nullptr), D3D_OK);
    device->clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    device->beginScene();
    sprite->begin();
    Rect green{8, 0, 16, 16};
    Rect red{0, 0, 8, 16};
    const float at[2] = {10, 4};
    const float stretchedAt[2] = {30, 4};
    const float stretch[2] = {2, 1};
    sprite->draw(sheet.get(), &green, nullptr, nullptr, 0, at, 0xFFFFFFFFu);        // 8 x 16 at (10, 4)
    sprite->draw(sheet.get(), &red, stretch, nullptr, 0, stretchedAt, 0xFFFFFFFFu); // 16 x 16 at (30, 4)
    sprite->end();
    device->endScene();
    ASSERT_EQ(device->setRenderTarget(savedTarget, savedDepth), D3D_OK);

    ASSERT_EQ(panel->lockRect(0, locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto texel = [&](int x, int y) { return static_cast<uint32_t*>(locked.bits)[y * locked.pitch / 4 + x]; };
    // Unscaled, texels land on pixels one to one.
    EXPECT_EQ(texel(10, 4), 0xFF00FF00u);
    EXPECT_EQ(texel(17, 19), 0xFF00FF00u);
    EXPECT_EQ(texel(18, 19), 0x00000000u);
    EXPECT_EQ(texel(9, 4), 0x00000000u);
    EXPECT_EQ(texel(10, 3), 0x00000000u);
    EXPECT_EQ(texel(10, 20), 0x00000000u);
    // Stretched twice as wide: 16 pixels, filtered across the rectangle's own texels.
    EXPECT_EQ(texel(31, 10), 0xFFFF0000u);
    EXPECT_EQ(texel(44, 10), 0xFFFF0000u);
    EXPECT_EQ(texel(29, 10), 0x00000000u);
    EXPECT_EQ(texel(46, 10), 0x00000000u);
    panel->unlockRect(0);

    device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    device->beginScene();
    sprite->begin();
    const float origin[2] = {20, 30};
    sprite->draw(panel.get(), nullptr, nullptr, nullptr, 0, origin, 0x80FFFFFFu); // half alpha
    sprite->end();
    device->endScene();
    presentAndRead();
    EXPECT_TRUE(near(pixel(32, 40), {0, 128, 127}, 2)); // green over blue at half alpha
    EXPECT_TRUE(near(pixel(25, 40), {0, 0, 255}, 0));   // transparent panel pixel
}

// Textures from image files are rounded up to powers of two and scaled to that size; the level
// description tells the texture's size.
TEST_F(GlDeviceTest, TextureFromFileIsRoundedUpToPowersOfTwo)
{
    QTemporaryDir dir;
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(QColor(255, 128, 0));
    QString path = dir.filePath("picture.png");
    ASSERT_TRUE(image.save(path));
    std::unique_ptr<Texture> texture;
    ImageInfo info;
    ASSERT_EQ(createTextureFromFileEx(*device, Text(path.toUtf8().constData()), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER,
                                      D3DX_FILTER_BOX, 0, &info, texture),
              D3D_OK);
    EXPECT_EQ(info.width, 100u);
    EXPECT_EQ(info.height, 50u);
    EXPECT_EQ(info.format, D3DFMT_X8R8G8B8);
    SurfaceDesc desc;
    ASSERT_EQ(texture->getLevelDesc(0, desc), D3D_OK);
    EXPECT_EQ(desc.width, 128u);
    EXPECT_EQ(desc.height, 64u);
    EXPECT_EQ(texture->levelCount(), 8u);
    LockedRect locked;
    ASSERT_EQ(texture->lockRect(3, locked, nullptr, D3DLOCK_READONLY), D3D_OK); // 16 x 8
    EXPECT_EQ(static_cast<uint32_t*>(locked.bits)[8 * 0 + 5], 0xFFFF8000u);
    texture->unlockRect(3);
}

// A device whose GL context goes away reports itself lost; the resources still held are released
// without harm.
TEST_F(GlDeviceTest, LostContextIsReportedAndResourcesReleaseSafely)
{
    SphereData s = makeSphere(0);
    auto mesh = std::make_unique<TriMesh>(*device, uint32_t(s.positions.size() / 3), 0, uint32_t(s.faces.size() / 3));
    mesh->fill(s.positions.data(), nullptr, s.faces.data(), true);
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device->createTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);
    EXPECT_EQ(device->testCooperativeLevel(), D3D_OK);
    device->loseContext();
    EXPECT_EQ(device->testCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->present(), D3DERR_DEVICELOST);
    mesh.reset();
    texture.reset();
    device.reset(); // and a device released before its resources leaves them inert
}

TEST_F(GlDeviceTest, ResourcesOutlivingTheirDeviceAreInert)
{
    std::unique_ptr<VertexBuffer> vb;
    ASSERT_EQ(device->createVertexBuffer(120, 0, FvfPosition, D3DPOOL_DEFAULT, vb), D3D_OK);
    device.reset();
    void* data = nullptr;
    ASSERT_EQ(vb->lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(vb->unlock(), D3DERR_DEVICELOST);
}

// A lock must lie within its buffer, also when offset and size wrap around 32 bits together; the
// fake device refuses the same locks as the GL device.
TEST_F(GlDeviceTest, BufferLocksOutsideTheBufferAreRefused)
{
    struct Case {
        uint32_t offset, size;
        HResult expected;
    };
    const Case cases[] = {
        {0, 0, D3D_OK},
        {0, 120, D3D_OK},
        {100, 20, D3D_OK},
        {120, 0, D3D_OK},
        {100, 21, D3DERR_INVALIDCALL},
        {121, 0, D3DERR_INVALIDCALL},
        {8, 0xFFFFFFFCu, D3DERR_INVALIDCALL},  // 8 + size wraps to 4
        {0xFFFFFFFFu, 2, D3DERR_INVALIDCALL},
    };
    FakeDevice fake;
    for (Device* d : {static_cast<Device*>(device.get()), static_cast<Device*>(&fake)}) {
        std::unique_ptr<VertexBuffer> vb;
        std::unique_ptr<IndexBuffer> ib;
        ASSERT_EQ(d->createVertexBuffer(120, 0, FvfPosition, D3DPOOL_DEFAULT, vb), D3D_OK);
        ASSERT_EQ(d->createIndexBuffer(120, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, ib), D3D_OK);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d == &fake ? "fake" : "GL") + " offset " + std::to_string(c.offset) + " size " +
                         std::to_string(c.size));
            void* data = nullptr;
            EXPECT_EQ(vb->lock(c.offset, c.size, &data, 0), c.expected);
            EXPECT_EQ(ib->lock(c.offset, c.size, &data, 0), c.expected);
            if (c.expected == D3D_OK) {
                EXPECT_EQ(vb->unlock(), D3D_OK);
                EXPECT_EQ(ib->unlock(), D3D_OK);
            }
        }
    }
    EXPECT_TRUE(fake.errors().empty());
}

// The Direct3D object answers from GL: 24-bit depth formats, A8R8G8B8 textures, the GL maximum
// texture size; its devices present into the window its resolver names.
TEST_F(GlDeviceTest, Direct3DAnswersFromGl)
{
    GlDirect3D d3d([this](uint32_t handle) { return handle == 7 ? window.get() : nullptr; });
    ASSERT_TRUE(d3d.available());
    EXPECT_EQ(d3d.checkDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                    D3DFMT_D16),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d.checkDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                    D3DFMT_D24X8),
              D3D_OK);
    EXPECT_EQ(d3d.checkDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                    D3DFMT_A8R8G8B8),
              D3D_OK);
    DeviceCaps caps;
    ASSERT_EQ(d3d.getDeviceCaps(0, D3DDEVTYPE_HAL, caps), D3D_OK);
    EXPECT_GE(caps.maxTextureWidth, 2048u);
    EXPECT_NE(caps.devCaps & D3DDEVCAPS_HWRASTERIZATION, 0u);
    DisplayMode mode;
    ASSERT_EQ(d3d.getAdapterDisplayMode(0, mode), D3D_OK);
    EXPECT_GT(mode.width, 0u);
    EXPECT_EQ(mode.format, D3DFMT_X8R8G8B8);
    AdapterIdentifier id;
    ASSERT_EQ(d3d.getAdapterIdentifier(0, id), D3D_OK);
    EXPECT_GT(std::strlen(id.description), 0u);

    PresentParameters p = device->presentParameters();
    device.reset();
    std::unique_ptr<Device> made;
    p.deviceWindow = 8;
    EXPECT_EQ(d3d.createDevice(0, D3DDEVTYPE_HAL, 8, D3DCREATE_HARDWARE_VERTEXPROCESSING, p, made), D3DERR_INVALIDCALL);
    p.deviceWindow = 7;
    ASSERT_EQ(d3d.createDevice(0, D3DDEVTYPE_HAL, 7, D3DCREATE_HARDWARE_VERTEXPROCESSING, p, made), D3D_OK);
    EXPECT_EQ(made->testCooperativeLevel(), D3D_OK);
}
