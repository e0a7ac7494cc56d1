// deps: app_desktop benchmark::benchmark
// Frames of the real viewer on the GL device at 1280 x 720 (run under Xvfb with Mesa's llvmpipe),
// for the shipped demo map and a generated map of 100 000 systems; compare with bench_device,
// the device's own ideal for the same star count (one instanced draw per mesh kind). The
// retrace wait is off. Run from the build folder (an install folder):
//
//   cd build && xvfb-run -a -s "-screen 0 1920x1080x24" bench/bench_viewer_frame_gl

#include "app/Services.h"
#include "app/wiring/DesktopDrivers.h"
#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "foundation/Random.h"
#include "mapdoc/DocumentLoader.h"
#include "platform/QtPlatform.h"
#include "shell/ToplevelWindow.h"
#include "viewer/MapViewer.h"
#include "xml/XmlReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

int argc = 1;
char name[] = "bench_viewer_frame_gl";
char* argv[] = {name, nullptr};

std::unique_ptr<MapDocument> generatedMap(int systems)
{
    unsigned seed = 20261218u;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto coordinate = [&next] { return std::to_string(static_cast<int>(next() % 2000) - 1000); };
    std::string doc = "<sxmap name=\"Bench\" center=\"0,0,0\" radius=\"1000\" view=\"2000,0.7,0.3\">\n";
    for (int i = 0; i < systems; ++i)
        doc += "<system name=\"Stern " + std::to_string(i) + "\" position=\"" + coordinate() + "," + coordinate() +
               "," + coordinate() + "\"/>\n";
    doc += "</sxmap>\n";
    XmlStringReader reader(doc.c_str());
    std::unique_ptr<XmlNode> node = reader.readNode();
    Text messages;
    auto map = std::make_unique<MapDocument>(static_cast<XmlElement&>(*node), messages, globalSettings());
    return map->valid ? std::move(map) : nullptr;
}

void frames(benchmark::State& state, bool demo)
{
    QtPlatform desktop(argc, argv);
    globalSettings() = Settings();
    globalSettings().setBool(BoolSetting::gfxVsync, false);
    InstallDir = std::filesystem::current_path().string().c_str();
    {
        Services services(desktopDrivers(desktop));
        seedRandom(1);
        services.shell.prepareBuiltinImages();
        ToplevelWindow* window = ToplevelWindow::open(services.shell, false, false, EmptyText);
        platform().moveWindow(window->window, 0, 0, 1280, 720);
        for (int i = 0; i < 50; ++i) {
            Message m;
            while (platform().peekMessage(m))
                platform().dispatchMessage(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (demo) {
            window->openDocument("Sonnenumgebung.sxmap");
        } else {
            DocumentLoad load;
            load.outcome = DocumentOutcome::MapLoaded;
            load.map = generatedMap(100000);
            window->showDocument(load);
        }
        auto* viewer = dynamic_cast<MapViewer*>(window->canvas.get());
        if (viewer == nullptr || !viewer->device) {
            state.SkipWithError("no viewer on a GL device");
        } else {
            for (auto _ : state)
                viewer->render();
            state.counters["drawn"] = double(viewer->drawnObjects.size());
            state.counters["width"] = viewer->clientWidth;
            state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        }
        window->canvas.reset();
        ToplevelWindow::windowClass().shutdown();
        D3DCanvas::windowClass().shutdown();
    }
}

void BM_DemoMapFrame(benchmark::State& state) { frames(state, true); }
void BM_HundredThousandSystemsFrame(benchmark::State& state) { frames(state, false); }

BENCHMARK(BM_DemoMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredThousandSystemsFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
