// deps: graphics_text platform_font_fake platform_font_qt platform_device_fake Qt6::Gui benchmark::benchmark
// A panel lays its text out once per build: wrapping a long marked-up text with a table costs
// time linear in its length. Making a font set over Qt and rasterising a glyph atlas is paid once
// per device for every font; the label renderer makes twelve sets.

#include "graphics/text/FontSet.h"
#include "graphics/text/TextLayout.h"
#include "platform/device/FakeDevice.h"
#include "platform/font/FakeFontService.h"
#include "platform/font/QtFontService.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A planet description: paragraphs of words and a table of orbits, `n` times.
Text sampleText(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "\x81Planet " + std::to_string(i) + "\x80 umkreist seine Sonne in einem weiten Bogen, "
             "die Umlaufzeit betr\xE4gt -12 Tage und mehr.\x84";
        s += "\x86*Name\t~Abstand\t~Masse\nErster Mond\t~1,2 Mio. km\t~0,3\nZweiter\t~380.000 km\t~1,0\x87";
        s += "Weitere Angaben folgen im n\xE4" "chsten Abschnitt.\x85";
    }
    Text t;
    t.appendRange(s.data(), int(s.size()));
    return t;
}

void wrapMarkedUpText(benchmark::State& state)
{
    FakeFontService service;
    FakeDevice device;
    FontSet fonts;
    fonts.createFontSet(service, device, "Arial", "Arial", 15);
    Text text = sampleText(int(state.range(0)));
    for (auto _ : state) {
        int width = 400, height = 0;
        Text out = wrapText(fonts, text, width, height);
        benchmark::DoNotOptimize(out.c_str());
    }
    state.SetBytesProcessed(state.iterations() * text.length());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(wrapMarkedUpText)->RangeMultiplier(8)->Range(1, 512)->Complexity(benchmark::oN);

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_text_layout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Four styles of one face and height, each with its atlas rasterised.
void qtFontSetWithAtlases(benchmark::State& state)
{
    application();
    auto service = createQtFontService();
    FakeDevice device;
    int height = int(state.range(0));
    for (auto _ : state) {
        FontSet fonts;
        fonts.createFontSet(*service, device, "Arial", "Arial", height);
        for (int s = 0; s < 4; ++s)
            benchmark::DoNotOptimize(fonts.font(s)->face().atlas().coverage.data());
    }
}
BENCHMARK(qtFontSetWithAtlases)->Arg(13)->Arg(31)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
