#pragma once

// A window with a GL device under the test's X server, and the few helpers the rendering tests
// share: the frame read back as pixels, and a geodesic unit sphere.

#include "graphics/MatrixMath.h"
#include "platform/device/GlDevice.h"
#include "platform/device/QtTextureFiles.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb rgbOf(uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ") within " << tolerance;
}

// The Qt application the windows need, made once for the whole test program.
inline void ensureGuiApplication()
{
    if (QGuiApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "test_device_gui";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
}

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t Width = 160;
    static constexpr uint32_t Height = 120;

    static void SetUpTestSuite() { ensureGuiApplication(); }

    void SetUp() override
    {
        window = std::make_unique<QWindow>();
        window->setSurfaceType(QSurface::OpenGLSurface);
        window->resize(int(Width), int(Height));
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
        device->setTextureFiles(&pictures);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        device.reset();
        window.reset();
    }

    // Presents the frame and reads it back.
    void presentAndRead()
    {
        ASSERT_EQ(device->present(), D3D_OK);
        uint32_t w = 0, h = 0;
        ASSERT_EQ(device->getFrontBufferData(frame, w, h), D3D_OK);
        ASSERT_EQ(w, Width);
        ASSERT_EQ(h, Height);
    }

    Rgb pixel(uint32_t x, uint32_t y) const { return rgbOf(frame[size_t(y) * Width + x]); }

    std::unique_ptr<QWindow> window;
    QtTextureFiles pictures;
    std::unique_ptr<GlDevice> device;
    std::vector<uint32_t> frame;
};

// A geodesic sphere: the icosahedron subdivided `levels` times, every face clockwise when seen
// from outside (the device's front faces).
struct SphereData {
    std::vector<float> positions; // 3 per vertex
    std::vector<uint16_t> faces;  // 3 per face
    std::vector<uint16_t> edges;  // 2 per edge
};

inline SphereData makeSphere(int levels)
{
    const float t = 0.52573f, u = 0.85065f;
    std::vector<Vec3> v = {{-t, u, 0}, {t, u, 0}, {-t, -u, 0}, {t, -u, 0}, {0, -t, u}, {0, t, u},
                           {0, -t, -u}, {0, t, -u}, {u, 0, -t}, {u, 0, t}, {-u, 0, -t}, {-u, 0, t}};
    for (Vec3& p : v)
        normalize(p);
    std::vector<int> f = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6,
                          7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7,
                          9, 8, 1};
    for (int l = 0; l < levels; ++l) {
        std::map<std::pair<int, int>, int> mid;
        auto m = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end())
                return it->second;
            Vec3 p = v[size_t(a)] + v[size_t(b)];
            normalize(p);
            v.push_back(p);
            return mid[key] = int(v.size()) - 1;
        };
        std::vector<int> g;
        for (size_t i = 0; i < f.size(); i += 3) {
            int a = f[i], b = f[i + 1], c = f[i + 2];
            int ab = m(a, b), bc = m(b, c), ca = m(c, a);
            int n[12] = {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca};
            g.insert(g.end(), n, n + 12);
        }
        f = g;
    }
    SphereData s;
    for (const Vec3& p : v)
        s.positions.insert(s.positions.end(), {p.x, p.y, p.z});
    for (size_t i = 0; i < f.size(); i += 3) {
        Vec3 a = v[size_t(f[i])], b = v[size_t(f[i + 1])], c = v[size_t(f[i + 2])];
        // Clockwise as seen from outside in the left-handed frame: the cross product of the two
        // edges from the first corner points outwards.
        bool outwards = dot(cross(b - a, c - a), a + b + c) > 0.0f;
        s.faces.push_back(uint16_t(f[i]));
        s.faces.push_back(uint16_t(outwards ? f[i + 1] : f[i + 2]));
        s.faces.push_back(uint16_t(outwards ? f[i + 2] : f[i + 1]));
        s.edges.push_back(uint16_t(f[i]));
        s.edges.push_back(uint16_t(f[i + 1]));
    }
    return s;
}
