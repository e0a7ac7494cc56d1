// deps: graphics platform_device_fake benchmark::benchmark
// The work done once per program run (the built-in images, the geodesic spheres) and once per
// device (the viewer's shape meshes, on the fake device so only our own work is timed).

#include "foundation/Random.h"
#include "graphics/BuiltinImages.h"
#include "graphics/GeodesicCache.h"
#include "graphics/RasterGrid.h"
#include "graphics/ShapeMeshSet.h"
#include "platform/device/FakeDevice.h"

#include <benchmark/benchmark.h>

static void BM_PrepareBuiltinImages(benchmark::State& state)
{
    BuiltinImages images;
    seedRandom(1);
    for (auto _ : state) {
        images.prepare(21);
        benchmark::DoNotOptimize(images.cloudImage.buffer.get());
    }
}
BENCHMARK(BM_PrepareBuiltinImages)->Unit(benchmark::kMillisecond);

static void BM_GeodesicLevel(benchmark::State& state)
{
    for (auto _ : state) {
        GeodesicLevel level = buildGeodesicLevel(int(state.range(0)));
        benchmark::DoNotOptimize(level.faces.data());
    }
}
BENCHMARK(BM_GeodesicLevel)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);

static void BM_RasterVertices(benchmark::State& state)
{
    for (auto _ : state) {
        auto vertices = rasterVertices(int(state.range(0)));
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_RasterVertices)->Arg(32)->Arg(MaxRasterCells);

// With the spheres already cached, as for every device after the first.
static void BM_MeshSetPerDevice(benchmark::State& state)
{
    GeodesicCache cache;
    FakeDevice device;
    { ShapeMeshSet warm(device, cache, 0.03125f, 5); }
    for (auto _ : state) {
        ShapeMeshSet set(device, cache, 0.03125f, 5);
        benchmark::DoNotOptimize(set.volumeSphere.get());
    }
}
BENCHMARK(BM_MeshSetPerDevice)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
