// deps: mapdoc benchmark::benchmark
// Generating the scenery of a map with ten scenery objects (disks, ellipsoids, spheres and two
// point lists, default densities) at the scenery levels 1, 16 and 256: the whole star field as
// the viewer builds it (stars as stellar objects, cloud points), and the bare point generation.
// Time and memory should grow linearly with the number of points. The memory counters come from
// this binary's own operator new: the peak of live heap bytes during one generation, and that
// peak per star. Levels 64 and 128 lie on both sides of the size (32 MB) above which the C
// library hands every star array fresh pages from the kernel, whose first touch costs extra.

#include "config/Settings.h"
#include "foundation/Random.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/SceneryStarField.h"
#include "xml/XmlReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

// Heap accounting for the whole process: bytes in use and their peak.
namespace {

size_t liveBytes = 0;
size_t peakBytes = 0;

void* counted(size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    liveBytes += malloc_usable_size(p);
    if (liveBytes > peakBytes)
        peakBytes = liveBytes;
    return p;
}

void uncounted(void* p)
{
    if (p == nullptr)
        return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

namespace {

const char* const tenObjects =
    "<sxmap name=\"Bank\" center=\"0,0,0\" radius=\"100\" cloudGiants=\"0.1\">"
    "<scenery class=\"disk\" center=\"0,0,0\" axes=\"60,60,6\"/>"
    "<scenery class=\"disk\" center=\"20,10,0\" axes=\"30,30,3\" rotation=\"0.3,0,0.2\" kernel=\"5 0.3\"/>"
    "<scenery class=\"disk\" center=\"-40,0,5\" axes=\"10,10,1\" orientation=\"0,1,1\"/>"
    "<scenery class=\"ellipsoid\" center=\"0,30,0\" axes=\"10,20,30\"/>"
    "<scenery class=\"ellipsoid\" center=\"30,-30,0\" axes=\"5,5,15\" rotation=\"1,1,1\"/>"
    "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"80\"/>"
    "<scenery class=\"sphere\" center=\"50,50,0\" radius=\"10\" clouds=\"no\"/>"
    "<scenery class=\"sphere\" center=\"-50,50,0\" radius=\"20\"/>"
    "<scenery class=\"discrete\" variation=\"2,2,2\">10,0,0 20,0,0 30,0,0 40,0,0</scenery>"
    "<scenery class=\"discrete\" variation=\"1,3,1\">0,10,0 0,20,0 0,30,0 0,40,0 5,5,5 6,6,6 7,7,7 8,8,8</scenery>"
    "</sxmap>";

std::unique_ptr<MapDocument> loadTenObjects()
{
    XmlStringReader reader(tenObjects);
    std::unique_ptr<XmlNode> root = reader.readNode();
    Text messages;
    auto map = std::make_unique<MapDocument>(static_cast<XmlElement&>(*root), messages, Settings());
    if (!map->valid || map->sceneryObjects.size() != 10)
        std::abort();
    return map;
}

// The star field as the viewer builds it.
void starField(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<MapDocument> map = loadTenObjects();
    seedRandom(1);
    SceneryStarField field;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.clear();
        const size_t before = liveBytes;
        peakBytes = liveBytes;
        state.ResumeTiming();
        if (!field.generate(*map, level))
            state.SkipWithError("not generated");
        benchmark::DoNotOptimize(field.starCount());
        peak = peakBytes - before;
    }
    const double points = static_cast<double>(field.starCount() + field.clouds().size());
    state.counters["stars"] = static_cast<double>(field.starCount());
    state.counters["clouds"] = static_cast<double>(field.clouds().size());
    state.counters["peakBytes"] = static_cast<double>(peak);
    state.counters["bytesPerStar"] = static_cast<double>(peak) / static_cast<double>(field.starCount());
    state.counters["points/s"] = benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(static_cast<int64_t>(points));
}
BENCHMARK(starField)->Arg(1)->Arg(16)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Only the points, each handed to a callback that keeps a sum.
void points(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<MapDocument> map = loadTenObjects();
    seedRandom(1);
    uint64_t count = 0;
    for (auto _ : state) {
        count = 0;
        float sum = 0.0f;
        for (const auto& scenery : map->sceneryObjects) {
            scenery->generatePoints(
                [&](const Vec3& p) {
                    sum += p.x;
                    ++count;
                },
                level);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["points"] = static_cast<double>(count);
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(static_cast<int64_t>(count));
}
BENCHMARK(points)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
