// deps: app_services platform_fake platform_device_fake platform_font_fake platform_sound_fake benchmark::benchmark
// The viewer's scene preparation (visibility, labels, sizes and the depth sort) for maps of
// 1 000, 10 000 and 100 000 star systems spread through the map's sphere: once with the objects
// in document order and the camera at its start, once with the objects listed by their distance
// from the centre and the camera there (keys arriving in order). Then one whole frame of the
// viewer over the fake device. Time should grow linearly with the systems.

#include "app/Services.h"
#include "config/Settings.h"
#include "foundation/Random.h"
#include "mapdoc/DocumentLoader.h"
#include "platform/FakePlatform.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/FakeTextureFiles.h"
#include "platform/font/FakeFontService.h"
#include "platform/sound/FakeSoundService.h"
#include "shell/ToplevelWindow.h"
#include "viewer/MapViewer.h"
#include "xml/XmlReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::string generateMap(int systems)
{
    unsigned seed = 20261218u + static_cast<unsigned>(systems);
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto coordinate = [&next] { return std::to_string(static_cast<int>(next() % 2000) - 1000); };
    std::string doc = "<sxmap name=\"Bench\" center=\"0,0,0\" radius=\"1000\" view=\"2000,0.7,0.3\">\n";
    for (int i = 0; i < systems; ++i)
        doc += "<system name=\"Stern " + std::to_string(i) + "\" position=\"" + coordinate() + "," + coordinate() +
               "," + coordinate() + "\" priority=\"" + std::to_string(i % 5) + "\"/>\n";
    doc += "</sxmap>\n";
    return doc;
}

std::unique_ptr<MapDocument> loadMap(int systems)
{
    const std::string text = generateMap(systems);
    XmlStringReader reader(text.c_str());
    std::unique_ptr<XmlNode> node = reader.readNode();
    Text messages;
    auto map = std::make_unique<MapDocument>(static_cast<XmlElement&>(*node), messages, Settings());
    return map->valid ? std::move(map) : nullptr;
}

void prepare(benchmark::State& state, bool byDistance)
{
    const int systems = static_cast<int>(state.range(0));
    std::unique_ptr<MapDocument> map = loadMap(systems);
    if (!map) {
        state.SkipWithError("map not loaded");
        return;
    }
    CanvasCamera camera;
    camera.clientWidth = 1280;
    camera.clientHeight = 720;
    camera.updateSizes();
    camera.nearPlane = 0.001f;
    camera.farPlane = 10.0f;
    if (byDistance) {
        std::stable_sort(map->stellarObjects.begin(), map->stellarObjects.end(),
                         [](const auto& a, const auto& b) { return length(a->position) < length(b->position); });
        camera.setCamera({0.0f, 0.0f, 0.001f}, {0.0f, 0.0f, 1.0f});
    } else {
        camera.setCamera(map->view, map->focus);
    }
    ScenePreparation scene;
    scene.bind(*map, nullptr);
    SceneOptions options;
    for (auto _ : state) {
        scene.prepare(camera, *map, nullptr, options);
        benchmark::DoNotOptimize(scene.stats.visibleObjects);
    }
    state.counters["visible"] = scene.stats.visibleObjects;
    state.SetItemsProcessed(state.iterations() * systems);
}

void BM_PrepareSceneDocumentOrder(benchmark::State& state) { prepare(state, false); }
void BM_PrepareSceneByDistanceFromTheCentre(benchmark::State& state) { prepare(state, true); }

BENCHMARK(BM_PrepareSceneDocumentOrder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareSceneByDistanceFromTheCentre)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame of the viewer in a window of the fake desktop: the passes, the calls to the fake
// device (which records them) and the input at the frame's end.
void BM_ViewerFrameOnTheFakeDevice(benchmark::State& state)
{
    const int systems = static_cast<int>(state.range(0));
    FakePlatform fake;
    std::unique_ptr<MapDocument> map = loadMap(systems);
    ServiceDrivers drivers;
    drivers.direct3D = []() -> std::unique_ptr<Direct3D> { return std::make_unique<FakeDirect3D>(); };
    drivers.textureFiles = std::make_unique<FakeTextureFiles>();
    drivers.fonts = std::make_unique<FakeFontService>();
    drivers.sound = std::make_unique<FakeSoundService>();
    drivers.fatalError = [](const char*) {};
    drivers.sleeper = [](int) {};
    {
        Services services(std::move(drivers));
        seedRandom(1);
        services.shell.prepareBuiltinImages();
        ToplevelWindow* window = ToplevelWindow::open(services.shell, false, false, EmptyText);
        fake.moveWindow(window->window, 0, 0, 1280, 720);
        DocumentLoad load;
        load.outcome = DocumentOutcome::MapLoaded;
        load.map = std::move(map);
        window->showDocument(load);
        auto* viewer = dynamic_cast<MapViewer*>(window->canvas.get());
        if (viewer == nullptr) {
            state.SkipWithError("no viewer");
        } else {
            auto& device = static_cast<FakeDevice&>(*viewer->device);
            for (auto _ : state) {
                viewer->render();
                state.PauseTiming();
                device.clearLog(); // the fake's record would grow without end
                device.clearDraws();
                state.ResumeTiming();
            }
            state.counters["drawn"] = double(viewer->drawnObjects.size());
        }
        window->canvas.reset();
        ToplevelWindow::windowClass().shutdown();
        D3DCanvas::windowClass().shutdown();
    }
}

BENCHMARK(BM_ViewerFrameOnTheFakeDevice)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
