// deps: platform_device_gl graphics benchmark::benchmark
// Frames of many small meshes, as the star pass draws them: one tetrahedron (the mesh of stars a
// few pixels across) per star with its own world matrix and material, at 1280 x 720 into a window (run under Xvfb with Mesa's llvmpipe),
// first drawn one call per star, then with the device batching runs of identical draws into
// instanced draws. Reports frames per second, the main thread's processor time per frame
// ("CPU") and the whole process's, llvmpipe's rasteriser threads included ("process_ms").
//
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_device

#include "graphics/DeviceResource.h"
#include "graphics/MatrixMath.h"
#include "platform/device/GlDevice.h"

#include <QGuiApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint32_t Width = 1280;
constexpr uint32_t Height = 720;

const float TetrahedronVertices[] = {0.8165f, -0.33333f, -0.4714f, -0.8165f, -0.33333f, -0.4714f,
                                     0,       -0.33333f, 0.9428f,  0,        1,         0};
const uint16_t TetrahedronFaces[] = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};

struct Star {
    Matrix world;
    Material material;
};

struct Scene {
    std::unique_ptr<QWindow> window;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<TriMesh> mesh;
    std::vector<Star> stars;
};

Scene& scene()
{
    static Scene s;
    if (!s.device) {
        s.window = std::make_unique<QWindow>();
        s.window->setSurfaceType(QSurface::OpenGLSurface);
        s.window->resize(int(Width), int(Height));
        s.window->show();
        QCoreApplication::processEvents();
        PresentParameters p;
        p.backBufferWidth = Width;
        p.backBufferHeight = Height;
        p.backBufferFormat = D3DFMT_X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = D3DFMT_D24X8;
        if (failed(GlDevice::create(s.window.get(), p, s.device)))
            return s;
        s.mesh = std::make_unique<TriMesh>(*s.device, 4, 0, 4);
        s.mesh->fill(TetrahedronVertices, nullptr, TetrahedronFaces, true);
        std::mt19937 random(42);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < 100000; ++i) {
            Star star;
            star.world = makeScaleTranslate(0.004f + 0.002f * (u(random) + 1.0f), {u(random), u(random), u(random)});
            Vec3 c{0.6f + 0.4f * u(random), 0.6f + 0.4f * u(random), 0.6f + 0.4f * u(random)};
            star.material.diffuse = {c.x * 0.0005f, c.y * 0.0005f, c.z * 0.0005f, 0};
            star.material.ambient = {c.x * 0.9f, c.y * 0.9f, c.z * 0.9f, 0};
            s.stars.push_back(star);
        }
    }
    return s;
}

void drawFrame(Scene& s, int count)
{
    GlDevice& d = *s.device;
    d.testCooperativeLevel();
    d.clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    d.beginScene();
    d.setTransform(D3DTS_VIEW, matrixLookAtLH({0.3f, 0.8f, -2.6f}, {0, 0, 0}, {0, 1, 0}));
    d.setTransform(D3DTS_PROJECTION, matrixPerspectiveFovLH(3.14159265f / 4, float(Width) / Height, 0.01f, 100));
    Light light;
    light.direction = {0.5f, -2, 1};
    light.diffuse = light.ambient = {0.8f, 0.8f, 0.8f, 1};
    d.setLight(0, light);
    d.lightEnable(0, true);
    d.setRenderState(D3DRS_LIGHTING, 1);
    d.setRenderState(D3DRS_ZENABLE, 1);
    d.setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    s.mesh->bind();
    for (int i = 0; i < count; ++i) {
        const Star& star = s.stars[size_t(i)];
        d.setTransform(D3DTS_WORLD, star.world);
        d.setMaterial(star.material);
        s.mesh->draw();
    }
    d.endScene();
    d.present();
    d.finish();
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void frames(benchmark::State& state, bool batched)
{
    Scene& s = scene();
    if (!s.device) {
        state.SkipWithError("no GL device");
        return;
    }
    s.device->setInstancing(batched);
    int count = int(state.range(0));
    drawFrame(s, count); // warm up
    double processStart = processSeconds();
    for (auto _ : state)
        drawFrame(s, count);
    double process = processSeconds() - processStart;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["process_ms"] = process * 1000.0 / double(state.iterations());
    state.counters["meshes"] = count;
}

void separateDraws(benchmark::State& state) { frames(state, false); }
void batchedDraws(benchmark::State& state) { frames(state, true); }

} // namespace

BENCHMARK(separateDraws)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(batchedDraws)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Scene& s = scene();
    s.mesh.reset();
    s.device.reset();
    s.window.reset();
    return 0;
}
