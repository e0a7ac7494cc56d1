#include "MapdocFixtures.h"

#include "mapdoc/DocumentLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(DocumentLoader, RootDispatch)
{
    FixtureInstallDir install;
    Settings settings;
    struct Case {
        const char* name; // as the user gives it: found in Maps
        DocumentOutcome outcome;
        const char* tail;
    };
    const Case cases[] = {
        {"verb.sxmap", DocumentOutcome::MapLoaded, ""},
        {"bad.sxmap", DocumentOutcome::MapInvalid,
         "<system> (Sol, Zeile 2): fehlendes notwendiges Attribut position\n"
         "<sxmap> (Zeile 1): center-Objekt Nirgends nicht gefunden\n\nKarte wurde *nicht* geladen."},
        {"lib_a.sxlib", DocumentOutcome::NotShowable, "library-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"sys.sxsys", DocumentOutcome::NotShowable, "system-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"KRAM.XML", DocumentOutcome::UnknownRoot, "unbekanntes Root-Tag <kram>\n"},
        {"pi.sxmap", DocumentOutcome::NotAnElement, "Zeile 2: Warnung, Instruktion <?seltsam?> ignoriert\nXML-Fehler!"},
    };
    for (const Case& c : cases) {
        DocumentLoad load = loadDocumentFile(c.name, settings);
        EXPECT_EQ(load.outcome, c.outcome) << c.name;
        EXPECT_EQ(load.map != nullptr, c.outcome == DocumentOutcome::MapLoaded) << c.name;
        std::string path = str(load.path);
        EXPECT_EQ(path.rfind(testInstallDir() + "/Maps/", 0), 0u) << path;
        EXPECT_EQ(str(load.messages), "\xD6" "ffne " + path + "...\n\n" + c.tail) << c.name;
    }

    // A name that is found nowhere leaves an empty path and no document.
    DocumentLoad missing = loadDocumentFile("fehlt.sxmap", settings);
    EXPECT_EQ(missing.outcome, DocumentOutcome::NoDocument);
    EXPECT_EQ(str(missing.messages), "\xD6" "ffne ...\n\n");

    // The root name is compared exactly.
    auto root = parseElement("<Sxmap/>");
    Text messages;
    std::unique_ptr<MapDocument> map;
    EXPECT_EQ(dispatchDocumentRoot(*root, messages, settings, map), DocumentOutcome::UnknownRoot);
    EXPECT_EQ(str(messages), "unbekanntes Root-Tag <Sxmap>\n");
    EXPECT_EQ(map, nullptr);
}

TEST(DocumentLoader, BuiltinEmptyMap)
{
    EXPECT_EQ(std::strlen(BuiltinMapText), 206u);
    DocumentLoad load = loadBuiltinMap(Settings());
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << str(load.messages);
    EXPECT_TRUE(load.messages.isEmpty());
    const MapDocument& map = *load.map;
    EXPECT_EQ(str(map.name), "keine Karte geladen");
    EXPECT_EQ(map.kind, MapDocument::KindUniverse);
    EXPECT_FLOAT_EQ(map.radius, 100.0f);
    EXPECT_NEAR(map.rasterWidth, 0.03125f, 1e-7);
    ASSERT_EQ(map.stellarObjects.size(), 1u);
    EXPECT_STREQ(map.stellarObjects[0]->displayName(), "\xA0");
    EXPECT_EQ(str(map.stellarObjects[0]->comment), "Zentrum des Koordinatensystems");
    EXPECT_EQ(map.homeObject, map.stellarObjects[0].get());
    // The camera 100 light years (1 scene unit) out at azimuth 1.5 and elevation 0.3.
    EXPECT_NEAR(map.view.y, std::sin(0.3f), 1e-6);
    EXPECT_NEAR(map.view.x, std::cos(0.3f) * std::cos(1.5f), 1e-6);
}

namespace {

// A map far larger than the memory a child process is then given.
std::string writeLargeMap(int systems)
{
    const std::string path = testing::TempDir() + "astrava_large.sxmap";
    std::string text = "<sxmap name=\"Gross\" center=\"0,0,0\" radius=\"1000\">\n";
    for (int i = 0; i < systems; ++i) {
        const std::string n = std::to_string(i);
        text += "<system name=\"Stern " + n + ", HD " + n + "\" position=\"" + std::to_string(i % 1000) + "," +
                std::to_string(i / 1000) + ",0\" affiliation=\"Reich " + std::to_string(i % 30) + "\">"
                "<sun name=\"Stern " + n + " A\" type=\"G2\" mass=\"1\"/>"
                "<planet name=\"Stern " + n + " b\" distance=\"150\" diameter=\"12700\"/></system>\n";
    }
    text += "</sxmap>\n";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

// The address space the process uses now, in bytes.
rlim_t addressSpaceInUse()
{
    long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f != nullptr) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

struct LimitedLoad {
    int outcome = -1;     // the large map's outcome, -1 when the child did not report
    bool hadMap = true;   // the large map's load handed a map over
    std::string messages; // the large map's messages
    int laterOutcome = -1; // a small map loaded after the limit was lifted again
};

// Loads `path` in a child whose address space may grow by `headroom` bytes only, then lifts the
// limit and loads a small map. The child reports through a pipe; a child that aborts reports
// nothing.
LimitedLoad loadUnderLimit(const std::string& path, rlim_t headroom)
{
    LimitedLoad result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        FixtureInstallDir install;
        Settings settings;
        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        rlimit limit = saved;
        limit.rlim_cur = addressSpaceInUse() + headroom;
        setrlimit(RLIMIT_AS, &limit);
        std::string report;
        try {
            DocumentLoad load = loadDocumentFile(Text(path.c_str()), settings);
            report = std::to_string(static_cast<int>(load.outcome)) + (load.map ? " 1\n" : " 0\n");
            report += str(load.messages);
        } catch (...) {
            _exit(3); // the failure escaped the load
        }
        setrlimit(RLIMIT_AS, &saved);
        DocumentLoad later = loadDocumentFile("verb.sxmap", settings);
        report = std::to_string(static_cast<int>(later.outcome)) + " " + report;
        if (write(fds[1], report.data(), report.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    int hadMap = 1;
    int used = 0;
    if (std::sscanf(report.c_str(), "%d %d %d%n", &result.laterOutcome, &result.outcome, &hadMap, &used) == 3) {
        result.hadMap = hadMap != 0;
        result.messages = report.substr(static_cast<size_t>(used) + 1);
    }
    return result;
}

} // namespace

// Running out of memory while a map is read or built ends that load with "Speichermangel" as an
// invalid map (the window keeps the map it shows), not the process; the next load works. The
// limits hit the reader and the map building at different points.
TEST(DocumentLoader, OutOfMemoryEndsTheLoadAndTheNextOneWorks)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    const std::string path = writeLargeMap(60000);
    for (rlim_t headroom : {rlim_t{4} << 20, rlim_t{24} << 20, rlim_t{48} << 20}) {
        const LimitedLoad load = loadUnderLimit(path, headroom);
        EXPECT_EQ(load.outcome, static_cast<int>(DocumentOutcome::MapInvalid)) << headroom;
        EXPECT_FALSE(load.hadMap) << headroom;
        EXPECT_EQ(load.messages, "\xD6" "ffne " + path + "...\n\nSpeichermangel\n\nKarte wurde *nicht* geladen.")
            << headroom;
        EXPECT_EQ(load.laterOutcome, static_cast<int>(DocumentOutcome::MapLoaded)) << headroom;
    }
    std::remove(path.c_str());
}
