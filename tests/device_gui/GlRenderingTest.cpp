#include "support/GlFixture.h"

#include "graphics/DeviceResource.h"
#include "platform/device/TextureLoader.h"

#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;

void lookFrom(Device& device, Vec3 eye, float aspect, float nearPlane = 0.1f, float farPlane = 100.0f)
{
    device.setTransform(D3DTS_VIEW, matrixLookAtLH(eye, {0, 0, 0}, {0, 1, 0}));
    device.setTransform(D3DTS_PROJECTION, matrixPerspectiveFovLH(Pi / 4, aspect, nearPlane, farPlane));
}

Material material(ColourValue diffuse, ColourValue ambient)
{
    Material m;
    m.diffuse = diffuse;
    m.ambient = ambient;
    return m;
}

Light directional(Vector3 direction, ColourValue diffuse, ColourValue ambient)
{
    Light l;
    l.type = D3DLIGHT_DIRECTIONAL;
    l.direction = direction;
    l.diffuse = diffuse;
    l.ambient = ambient;
    return l;
}

// A quad in clip space (identity transforms) at depth z covering [x0, x1] x [y0, y1].
std::unique_ptr<TexturedStrip> quad(Device& device, float x0, float y0, float x1, float y1, float z)
{
    auto strip = std::make_unique<TexturedStrip>(device);
    const float v[20] = {x0, y1, z, 0, 0, x1, y1, z, 1, 0, x0, y0, z, 0, 1, x1, y0, z, 1, 1};
    strip->fill(v, nullptr);
    return strip;
}

uint32_t rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// A managed A8R8G8B8 texture of size x size texels, all of them `colour`.
void makeSolidTexture(Device& device, uint32_t size, uint32_t colour, std::unique_ptr<Texture>& texture)
{
    ASSERT_EQ(device.createTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            static_cast<uint32_t*>(locked.bits)[y * locked.pitch / 4 + x] = colour;
    texture->unlockRect(0);
}

} // namespace

// The lit sphere shows ambient + diffuse at its centre, where the normal faces the light, and the
// clear colour in the corners. Seen from the inside (faces culled the wrong way) the centre would
// only have the ambient term.
TEST_F(GlDeviceTest, LitSphereShowsAmbientPlusDiffuseAtItsCentreAndTheClearColourAround)
{
    SphereData s = makeSphere(3);
    uint32_t n = uint32_t(s.positions.size() / 3);
    TriMesh mesh(*device, n, uint32_t(s.edges.size() / 2), uint32_t(s.faces.size() / 3));
    mesh.fill(s.positions.data(), s.edges.data(), s.faces.data(), true);

    device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0x10, 0x20, 0x30), 1.0f, 0);
    device->beginScene();
    lookFrom(*device, {0, 0, -3}, float(Width) / Height);
    device->setRenderState(D3DRS_LIGHTING, 1);
    device->setLight(0, directional({0, 0, 2}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}));
    device->lightEnable(0, true);
    device->setMaterial(material({0.5f, 0.25f, 0.1f, 0}, {0.2f, 0.4f, 0.2f, 0}));
    device->setTransform(D3DTS_WORLD, IdentityMatrix);
    mesh.bind();
    mesh.draw();
    device->endScene();
    presentAndRead();

    // 0.2 * 0.5 + 0.5 = 0.6, 0.4 * 0.5 + 0.25 = 0.45, 0.2 * 0.5 + 0.1 = 0.2
    EXPECT_TRUE(near(pixel(Width / 2, Height / 2), {153, 115, 51}, 3));
    for (auto [x, y] : {std::pair{0u, 0u}, {Width - 1, 0u}, {0u, Height - 1}, {Width - 1, Height - 1}})
        EXPECT_TRUE(near(pixel(x, y), {0x10, 0x20, 0x30}, 0)) << x << "," << y;
    // Towards the rim the normal turns away from the light: darker, but still lit.
    Rgb rim = pixel(Width / 2 + 30, Height / 2);
    EXPECT_LT(rim.r, 150);
    EXPECT_GT(rim.r, 60);
}

// Normals follow the inverse transpose of the world matrix and are not normalised again, so a
// sphere scaled by one half reflects twice the diffuse light.
TEST_F(GlDeviceTest, ScaledWorldScalesTheNormalsInversely)
{
    SphereData s = makeSphere(3);
    TriMesh mesh(*device, uint32_t(s.positions.size() / 3), 0, uint32_t(s.faces.size() / 3));
    mesh.fill(s.positions.data(), nullptr, s.faces.data(), true);
    device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0, 0, 0), 1.0f, 0);
    device->beginScene();
    lookFrom(*device, {0, 0, -3}, float(Width) / Height);
    device->setLight(0, directional({0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}));
    device->lightEnable(0, true);
    device->setMaterial(material({0.25f, 0.1f, 0.05f, 0}, {0, 0, 0, 0}));
    device->setTransform(D3DTS_WORLD, makeScaling(0.5f, 0.5f, 0.5f));
    mesh.bind();
    mesh.draw();
    device->endScene();
    presentAndRead();
    EXPECT_TRUE(near(pixel(Width / 2, Height / 2), {128, 51, 26}, 3));
}

// With the viewer's convention (source factor inverse source alpha, destination factor source
// alpha) a texel alpha of 0.25 keeps three quarters of the texture and a quarter of the
// background; the texture colour is modulated with the lit material colour, its alpha is the
// texture's own.
TEST_F(GlDeviceTest, TexturedQuadBlendsWithTheInverseSourceAlphaConvention)
{
    std::unique_ptr<Texture> texture;
    ASSERT_NO_FATAL_FAILURE(makeSolidTexture(*device, 4, 0x40FF0000u, texture));
    auto left = quad(*device, -1, -1, 0, 1, 0.5f);
    auto right = quad(*device, 0, -1, 1, 1, 0.5f);

    device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0, 0, 255), 1.0f, 0);
    device->beginScene();
    device->setTransform(D3DTS_WORLD, IdentityMatrix);
    device->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->setRenderState(D3DRS_SRCBLEND, D3DBLEND_INVSRCALPHA);
    device->setRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->setTexture(0, texture.get());
    // Left: unlit, white times the texture. Right: lit by ambient light only, material 0.5 grey
    // with an alpha that the texture stage ignores.
    device->setRenderState(D3DRS_LIGHTING, 0);
    left->bind();
    left->draw();
    device->setRenderState(D3DRS_LIGHTING, 1);
    device->setLight(0, directional({0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}));
    device->lightEnable(0, true);
    device->setMaterial(material({0, 0, 0, 0.9f}, {0.5f, 0.5f, 0.5f, 0}));
    right->bind();
    right->draw();
    device->endScene();
    presentAndRead();

    EXPECT_TRUE(near(pixel(Width / 4, Height / 2), {191, 0, 64}, 2));
    EXPECT_TRUE(near(pixel(3 * Width / 4, Height / 2), {96, 0, 64}, 2));
}

// Point sprites are squares of Vh * size * sqrt(1 / (A + B d + C d^2)) pixels, d the distance
// from the eye, clamped to the size limits.
TEST_F(GlDeviceTest, PointSpritesFollowThePointScaleFormula)
{
    std::unique_ptr<Texture> white;
    ASSERT_NO_FATAL_FAILURE(makeSolidTexture(*device, 8, 0xFFFFFFFFu, white));

    struct Case {
        float a, b, c, size, maxSize;
        float distance;
        float expected; // pixels across
    };
    const Case cases[] = {
        {0, 0, 1, 0.1f, 64, 1.0f, 12.0f},     // 120 * 0.1 / 1
        {0, 0, 1, 0.1f, 64, 2.0f, 6.0f},      // 120 * 0.1 / 2
        {1, 0, 0, 0.05f, 64, 3.0f, 6.0f},     // 120 * 0.05, whatever the distance
        {0, 1, 0, 0.1f, 64, 4.0f, 6.0f},      // 120 * 0.1 / sqrt(4)
        {0, 0, 1, 0.4f, 10, 1.0f, 10.0f},     // 48 clamped to the maximum 10
        {0.01f, 0.1f, 0.5f, 0.0575f, 1000, 2.0f, 0.0575f * 120 / std::sqrt(0.01f + 0.2f + 2.0f)},
    };
    for (const Case& c : cases) {
        struct Owner : PointBatchOwner {
            explicit Owner(Device& d) : device(d) {}
            void drawPointBatch(PointBatch& b) override { device.drawPrimitive(D3DPT_POINTLIST, 0, b.capacity); }
            Device& device;
        } owner(*device);
        PointBatch batch(*device, 256, owner);
        device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0, 0, 0), 1.0f, 0);
        device->beginScene();
        device->setTransform(D3DTS_VIEW, IdentityMatrix);
        device->setTransform(D3DTS_PROJECTION, matrixPerspectiveFovLH(Pi / 4, float(Width) / Height, 0.1f, 100));
        device->setTransform(D3DTS_WORLD, IdentityMatrix);
        device->setRenderState(D3DRS_LIGHTING, 0);
        device->setTexture(0, white.get());
        device->setRenderState(D3DRS_POINTSPRITEENABLE, 1);
        device->setRenderState(D3DRS_POINTSCALEENABLE, 1);
        device->setRenderState(D3DRS_POINTSIZE, floatBits(c.size));
        device->setRenderState(D3DRS_POINTSIZE_MIN, floatBits(0.001f));
        device->setRenderState(D3DRS_POINTSIZE_MAX, floatBits(c.maxSize));
        device->setRenderState(D3DRS_POINTSCALE_A, floatBits(c.a));
        device->setRenderState(D3DRS_POINTSCALE_B, floatBits(c.b));
        device->setRenderState(D3DRS_POINTSCALE_C, floatBits(c.c));
        batch.bind();
        batch.begin();
        batch.add({0, 0, c.distance});
        batch.finish();
        device->endScene();
        presentAndRead();
        int across = 0;
        int down = 0;
        for (uint32_t x = 0; x < Width; ++x)
            across += pixel(x, Height / 2).r > 128 ? 1 : 0;
        for (uint32_t y = 0; y < Height; ++y)
            down += pixel(Width / 2, y).r > 128 ? 1 : 0;
        EXPECT_NEAR(across, c.expected, 1.01) << c.a << " " << c.b << " " << c.c << " at " << c.distance;
        EXPECT_NEAR(down, c.expected, 1.01) << c.a << " " << c.b << " " << c.c << " at " << c.distance;
    }
}

// With depth writes off a near object leaves the depth buffer as it was, so a farther one drawn
// afterwards still shows; with depth writes on it is hidden.
TEST_F(GlDeviceTest, DepthWriteOffLetsAFartherObjectShowThrough)
{
    auto nearQuad = quad(*device, -0.5f, -0.5f, 0.5f, 0.5f, 0.3f);
    auto farQuad = quad(*device, -1, -1, 1, 1, 0.7f);
    for (bool depthWrite : {false, true}) {
        device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0, 0, 0), 1.0f, 0);
        device->beginScene();
        device->setTransform(D3DTS_WORLD, IdentityMatrix);
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->setLight(0, directional({0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}));
        device->lightEnable(0, true);
        device->setRenderState(D3DRS_ZWRITEENABLE, depthWrite ? 1 : 0);
        device->setMaterial(material({0, 0, 0, 0}, {1, 0, 0, 0}));
        nearQuad->bind();
        nearQuad->draw();
        device->setRenderState(D3DRS_ZWRITEENABLE, 1);
        device->setMaterial(material({0, 0, 0, 0}, {0, 1, 0, 0}));
        farQuad->bind();
        farQuad->draw();
        device->endScene();
        presentAndRead();
        EXPECT_TRUE(near(pixel(Width / 2, Height / 2), depthWrite ? Rgb{255, 0, 0} : Rgb{0, 255, 0}, 0));
        EXPECT_TRUE(near(pixel(2, 2), {0, 255, 0}, 0));
    }
}

// Depth comparison less-than rejects a second surface at exactly the same depth; less-or-equal
// lets it through.
TEST_F(GlDeviceTest, DepthComparisonLessRejectsEqualDepth)
{
    auto first = quad(*device, -1, -1, 1, 1, 0.5f);
    for (uint32_t func : {uint32_t(D3DCMP_LESS), uint32_t(D3DCMP_LESSEQUAL)}) {
        device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0, 0, 0), 1.0f, 0);
        device->beginScene();
        device->setTransform(D3DTS_WORLD, IdentityMatrix);
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->setRenderState(D3DRS_ZFUNC, func);
        device->setLight(0, directional({0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}));
        device->lightEnable(0, true);
        first->bind();
        device->setMaterial(material({0, 0, 0, 0}, {1, 0, 0, 0}));
        first->draw();
        device->setMaterial(material({0, 0, 0, 0}, {0, 0, 1, 0}));
        first->draw();
        device->endScene();
        presentAndRead();
        EXPECT_TRUE(near(pixel(Width / 2, Height / 2), func == D3DCMP_LESS ? Rgb{255, 0, 0} : Rgb{0, 0, 255}, 0));
    }
}

// Culling clockwise faces hides a sphere's outside and shows its inside; no culling shows the
// nearest faces.
TEST_F(GlDeviceTest, CullModesSelectTheFacesDrawn)
{
    SphereData s = makeSphere(2);
    TriMesh mesh(*device, uint32_t(s.positions.size() / 3), 0, uint32_t(s.faces.size() / 3));
    mesh.fill(s.positions.data(), nullptr, s.faces.data(), true);
    struct Case {
        uint32_t cull;
        Rgb centre;
    };
    // Light from the eye's side: the outside facing the eye is lit fully, the inside not at all.
    for (Case c : {Case{D3DCULL_CCW, {255, 0, 0}}, Case{D3DCULL_CW, {0, 0, 0}}, Case{D3DCULL_NONE, {255, 0, 0}}}) {
        device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rgb(0, 0, 40), 1.0f, 0);
        device->beginScene();
        lookFrom(*device, {0, 0, -3}, float(Width) / Height);
        device->setRenderState(D3DRS_CULLMODE, c.cull);
        device->setLight(0, directional({0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}));
        device->lightEnable(0, true);
        device->setMaterial(material({1, 0, 0, 0}, {0, 0, 0, 0}));
        device->setTransform(D3DTS_WORLD, IdentityMatrix);
        mesh.bind();
        mesh.draw();
        device->endScene();
        presentAndRead();
        EXPECT_TRUE(near(pixel(Width / 2, Height / 2), c.centre, 3)) << c.cull;
    }
}
