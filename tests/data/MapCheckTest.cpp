// Every shipped map loads through the checker exactly as the viewer loads it, without a single
// message: the only lines before the map information are the "Öffne" line and the lines that
// announce the libraries and system files being read. Every library and system file of the
// Maps folder is read by at least one map, so its content is checked the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DataDir = fs::path(ASTRAVA_SOURCE_DIR) / "data";
const fs::path Checker = fs::path(ASTRAVA_BUILD_DIR) / "astrava-check";

struct CheckRun {
    std::string output;
    int status = -1;
};

// The checker prints UTF-8; the paths of this repository are plain ASCII.
CheckRun runChecker(const std::vector<std::string>& args)
{
    std::string command = "'" + Checker.string() + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<fs::path> filesWith(const std::string& extension)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(DataDir / "Maps"))
        if (entry.path().extension() == extension)
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The file name at the end of a "*** Lese ..." line: "*** Lese System-Datei Sol.sxsys..." gives
// Sol.sxsys, "*** Lese Library /x/Maps/Nahsterne.sxlib..." gives Nahsterne.sxlib.
std::string announcedFile(const std::string& line)
{
    std::string rest = line.substr(line.rfind(' ') + 1);
    if (rest.size() >= 3 && rest.compare(rest.size() - 3, 3, "...") == 0)
        rest.resize(rest.size() - 3);
    return fs::path(rest).filename().string();
}

TEST(MapCheck, EveryShippedMapLoadsWithoutAMessage)
{
    ASSERT_TRUE(fs::exists(Checker)) << Checker;
    std::set<std::string> read;
    auto maps = filesWith(".sxmap");
    ASSERT_GE(maps.size(), 6u);
    for (const fs::path& map : maps) {
        CheckRun run = runChecker({"map", map.string()});
        EXPECT_EQ(run.status, 0) << map << "\n" << run.output;
        auto out = lines(run.output);
        ASSERT_GE(out.size(), 3u) << map << "\n" << run.output;
        EXPECT_EQ(out[0], "\xC3\x96" "ffne " + fs::absolute(map).lexically_normal().string() + "...");
        EXPECT_EQ(out[1], "");
        size_t i = 2;
        for (; i < out.size() && out[i] != "=== info"; ++i) {
            const std::string& l = out[i];
            bool announcement = startsWith(l, "*** Lese Library ") || startsWith(l, "*** Ende Library ") ||
                                startsWith(l, "*** Lese System-Datei ") ||
                                startsWith(l, "*** Ende System-Datei ");
            EXPECT_TRUE(announcement && l.find("(Fehler)") == std::string::npos)
                << map.filename() << ": " << l;
            if (startsWith(l, "*** Lese "))
                read.insert(announcedFile(l));
        }
        EXPECT_LT(i, out.size()) << map.filename() << " has no map information:\n" << run.output;
    }
    for (const char* extension : {".sxlib", ".sxsys"})
        for (const fs::path& file : filesWith(extension))
            EXPECT_TRUE(read.count(file.filename().string())) << file.filename() << " is read by no map";
}

// The information the viewer shows for a few objects of every kind: each is found and described.
TEST(MapCheck, ObjectsOfEveryKindAreFoundAndDescribed)
{
    struct Case {
        const char* map;
        const char* object;
        const char* expected; // a piece of the description
    };
    const Case cases[] = {
        {"Sonnenumgebung.sxmap", "Sol", "Planeten: \\x808"},
        {"Sonnenumgebung.sxmap", "Erde", "Planeten: \\x808"},
        {"Sonnenumgebung.sxmap", "Sirius B", "Doppelsternsystem"},
        {"Sonnenumgebung.sxmap", "Proxima Centauri b", "Zentaur"},
        {"Sonnenumgebung.sxmap", "Tau Ceti", "Planeten: \\x804"},
        {"Nahbereich.sxmap", "Ran", "Epsilon Eridani"},
        {"Geheimroute.sxmap", "Station Nebelhorn", "Raumknoten"},
        {"Milchstrasse.sxmap", "M 13", "kugelf\xC3\xB6rmiger Sternhaufen Typ E0"},
        {"Milchstrasse.sxmap", "NGC 1976", "Orionnebel"},
        {"LokaleGruppe.sxmap", "M 31", "Spiralgalaxis Typ Sb"},
    };
    for (const Case& c : cases) {
        CheckRun run = runChecker({"map", (DataDir / "Maps" / c.map).string(), "--object", c.object});
        EXPECT_EQ(run.status, 0) << c.map;
        EXPECT_NE(run.output.find(std::string("=== object ") + c.object + "\n"), std::string::npos)
            << c.map << " " << c.object;
        EXPECT_EQ(run.output.find("nicht gefunden"), std::string::npos) << c.map << " " << c.object;
        EXPECT_NE(run.output.find(c.expected), std::string::npos)
            << c.map << " " << c.object << ": no '" << c.expected << "' in\n" << run.output;
    }
}

} // namespace
