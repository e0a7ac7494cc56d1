// deps: mapdoc benchmark::benchmark
// Loads generated maps of 1 000, 10 000 and 100 000 star systems: read (document reader),
// build and finish (MapDocument construction, which finishes the map), and the heap in use
// when tree and map both exist, the peak of the load. Each system has one or two suns and three planets with one or
// two moons, names and aliases, an affiliation; a few hundred unplaced objects, lines and volumes
// go to systems by name, and the map's centre, focus and home name systems too, so the name
// lookups are part of the load. Size 0 is the real catalogue map of 100 000 stars, when the
// package kstars-data is installed.

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "mapdoc/MapDocument.h"
#include "xml/XmlReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>

// Heap in use, malloc and operator new alike (texts allocate with malloc directly); large blocks
// that the allocator maps on their own count too.
namespace {
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}
} // namespace

namespace {

std::string generateMap(int systems)
{
    unsigned seed = 20240601u + static_cast<unsigned>(systems);
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto coordinate = [&next] { return std::to_string(static_cast<int>(next() % 2000) - 1000) + "." + std::to_string(next() % 10); };
    std::string last = "Stern " + std::to_string(systems - 1);
    std::string doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                      "<sxmap name=\"Bench\" center=\"" + last + "\" focus=\"Stern 0\" home=\"" + last +
                      " A\" radius=\"1000\" colors=\"red green blue\" distances=\"Stern 1, Stern 2\">\n";
    for (int i = 0; i < systems; ++i) {
        std::string n = "Stern " + std::to_string(i);
        doc += "  <system name=\"" + n + ", HD " + std::to_string(100000 + i) + "\" position=\"" + coordinate() + "," +
               coordinate() + "," + coordinate() + "\" affiliation=\"Reich " + std::to_string(i % 40) +
               "\" races=\"Volk " + std::to_string(i % 7) + "\">\n";
        doc += "    <sun name=\"" + n + " A\" type=\"G2\" mass=\"1.02\" temperature=\"5800 K\" diameter=\"1.39\"/>\n";
        if (i % 3 == 0)
            doc += "    <sun name=\"" + n + " B\" type=\"M5\" mass=\"0.2\"/>\n";
        for (int p = 0; p < 3; ++p) {
            std::string planet = n + " " + static_cast<char>('b' + p);
            doc += "    <planet name=\"" + planet + "\" number=\"" + std::to_string(p + 1) + "\" distance=\"" +
                   std::to_string(60 + p * 50) + "\" diameter=\"12700\">\n";
            if (p == 0)
                doc += "      <comment>Eine Welt mit Ozeanen &amp; Kontinenten.</comment>\n";
            doc += "      <moon name=\"" + planet + " I\" number=\"1\" distance=\"0.38\"/>\n";
            if (p == 2)
                doc += "      <moon name=\"" + planet + " II\" number=\"2\" distance=\"0.6\"/>\n";
            doc += "    </planet>\n";
        }
        doc += "  </system>\n";
    }
    // Unplaced objects that stand in for systems all over the map.
    for (int u = 0; u < 300; ++u) {
        doc += "  <system name=\"Fern " + std::to_string(u) + "\" position=\"*\" goto=\"Stern " +
               std::to_string(static_cast<int>(next() % static_cast<unsigned>(systems))) + "\"/>\n";
    }
    auto someSystem = [&] { return "Stern " + std::to_string(static_cast<int>(next() % static_cast<unsigned>(systems))); };
    // Lines between systems, and regions of influence around systems.
    for (int l = 0; l < 200; ++l)
        doc += "  <line from=\"" + someSystem() + "\" to=\"" + someSystem() + "\" color=\"#80c0ff\"/>\n";
    for (int v = 0; v < 100; ++v) {
        if (v % 2 == 0)
            doc += "  <sphere name=\"Zone " + std::to_string(v) + "\" center=\"" + someSystem() +
                   "\" radius=\"40\" color=\"green\" status=\"true\"/>\n";
        else
            doc += "  <ellipsoid name=\"Gebiet " + std::to_string(v) + "\" center=\"" + someSystem() +
                   "\" axes=\"60,25\" color=\"#ff8040\" status=\"true\"/>\n";
    }
    doc += "</sxmap>\n";
    return doc;
}

// The catalogue map: the 100 000 stars nearest to the Sun from the star catalogue of the Debian
// package kstars-data, built by tools/catalogue-map once per run. Empty when the package (or
// python3) is missing; the benchmark then leaves it out.
const std::string& catalogueFile()
{
    static const std::string path = [] {
        const char* catalogue = "/usr/share/kstars/stars.dat";
        std::string out = (std::filesystem::temp_directory_path() / "astrava_bench_catalogue.sxmap").string();
        if (!std::filesystem::exists(catalogue))
            return std::string();
        std::string command = "python3 '" ASTRAVA_SOURCE_DIR "/tools/catalogue-map/catalogue_map.py' --count 100000 '" + out +
                              "' > /dev/null";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out))
            return std::string();
        return out;
    }();
    return path;
}

// One generated file per size, kept for the whole run.
const std::string& mapFile(int systems)
{
    static std::map<int, std::string> files;
    auto found = files.find(systems);
    if (found != files.end())
        return found->second;
    std::string path = (std::filesystem::temp_directory_path() / ("astrava_bench_map_" + std::to_string(systems) + ".sxmap")).string();
    std::ofstream(path, std::ios::binary) << generateMap(systems);
    return files[systems] = path;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_MapLoad(benchmark::State& state)
{
    const int systems = static_cast<int>(state.range(0));
    // Size 0 stands for the catalogue map.
    const std::string& path = systems == 0 ? catalogueFile() : mapFile(systems);
    if (path.empty()) {
        state.SkipWithError("kstars-data not installed: no catalogue map");
        return;
    }
    InstallDir = Text(std::filesystem::temp_directory_path().string().c_str());
    Settings settings;
    double readTime = 0, buildTime = 0;
    long long peakBytes = 0;
    size_t placed = 0;
    for (auto _ : state) {
        long long before = heapInUse();
        auto t0 = std::chrono::steady_clock::now();
        XmlFileReader reader(Text(path.c_str()));
        std::unique_ptr<XmlNode> root = reader.readNode();
        auto t1 = std::chrono::steady_clock::now();
        long long withTree = heapInUse();
        if (root == nullptr || !root->isElement()) {
            state.SkipWithError("generated map not readable");
            return;
        }
        Text messages;
        MapDocument map(*static_cast<XmlElement*>(root.get()), messages, settings);
        auto t2 = std::chrono::steady_clock::now();
        // The tree and the map live side by side until the load ends: that is the peak.
        long long withMap = heapInUse();
        if (!map.valid) {
            std::fprintf(stderr, "%.2000s\n", messages.c_str());
            state.SkipWithError("generated map not valid");
            return;
        }
        readTime += seconds(t1 - t0);
        buildTime += seconds(t2 - t1);
        peakBytes = std::max(peakBytes, std::max(withTree, withMap) - before);
        placed = map.stellarObjects.size();
        benchmark::DoNotOptimize(map.homeObject);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readTime / n * 1000.0;
    state.counters["build_finish_ms"] = buildTime / n * 1000.0;
    state.counters["peak_MB"] = static_cast<double>(peakBytes) / (1024.0 * 1024.0);
    state.counters["systems"] = static_cast<double>(placed);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_MapLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
