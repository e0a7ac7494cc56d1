#include "foundation/InstallDir.h"

#include "foundation/Encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A small install folder in the temporary directory:
//   astrava  astrava.sxcfg  Foo.bar  Maps/  maps2/  Audio/  Pix/  Systems/
//   Maps/Sol.sxmap  Maps/Foo.bar  Maps/Gruße.sxmap (UTF-8 on disk)  Maps/Unterordner/
//   Systems/sol.sxsys  Systems/Deep/Inner/x.sxsys
//   Twins/a.txt  Twins/A.TXT
class InstallDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("astrava-install-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* d : {"Maps/Unterordner", "Audio", "Pix", "Systems/Deep/Inner", "Twins"})
            fs::create_directories(root / d);
        for (const char* f : {"astrava", "astrava.sxcfg", "Foo.bar", "Maps/Sol.sxmap", "Maps/Foo.bar",
                              "Maps/Gr\xC3\xBC\xC3\x9F" "e.sxmap", "Systems/sol.sxsys",
                              "Systems/Deep/Inner/x.sxsys", "Twins/a.txt", "Twins/A.TXT"})
            std::ofstream(root / f) << "x";
        saved = InstallDir;
        InstallDir = utf8ToCp1252(root.string());
    }
    void TearDown() override
    {
        InstallDir = saved;
        fs::remove_all(root);
    }

    // The expected result: the install folder, '/', the rest (in the program's code page).
    std::string under(const char* rest) const { return std::string(InstallDir.c_str()) + "/" + rest; }

    fs::path root;
    Text saved;
};

} // namespace

TEST_F(InstallDirTest, FindDataFile)
{
    struct Case {
        const char* name;
        const char* folder;
        const char* extension;
        const char* expected; // below the install folder; nullptr: not found
    };
    const Case cases[] = {
        {"Sol", "Maps", "sxmap", "Maps/Sol.sxmap"},
        // Letter case does not matter, component by component; the result has the real case.
        {"sOL", "maps", "SXMAP", "Maps/Sol.sxmap"},
        {"Sol.SXSYS", "systems", nullptr, "Systems/sol.sxsys"},
        // Backslashes from documents are separators.
        {"Systems\\Sol.SXSYS", nullptr, nullptr, "Systems/sol.sxsys"},
        {"systems\\deep\\INNER\\X.sxsys", nullptr, nullptr, "Systems/Deep/Inner/x.sxsys"},
        {"Deep/Inner/x", "Systems", "sxsys", "Systems/Deep/Inner/x.sxsys"},
        // With folder and extension first, then the bare name in the install folder.
        {"Foo.bar", "Maps", nullptr, "Maps/Foo.bar"},
        {"foo.BAR", "Audio", nullptr, "Foo.bar"},
        {"astrava.sxcfg", ".", nullptr, "astrava.sxcfg"},
        {"Sol.sxmap", "Pix", "", nullptr},
        // Names in the program's code page match the UTF-8 names on disk.
        {"GR\xDC\xDF" "E", "Maps", "sxmap", "Maps/Gr\xFC\xDF" "e.sxmap"},
        // Folders and missing files are not data files.
        {"Maps", nullptr, nullptr, nullptr},
        {"Unterordner", "Maps", nullptr, nullptr},
        {"Nichts", "Maps", "sxmap", nullptr},
        {"Sol.sxmap/x", nullptr, nullptr, nullptr},
        {"", "Maps", nullptr, nullptr},
        // An exact match wins over one that differs in case; else the smallest name.
        {"a.txt", "Twins", nullptr, "Twins/a.txt"},
        {"A.TXT", "Twins", nullptr, "Twins/A.TXT"},
        {"a.Txt", "Twins", nullptr, "Twins/A.TXT"},
    };
    for (const Case& c : cases) {
        Text found = findDataFile(c.name, c.folder, c.extension);
        std::string label = std::string(c.name) + " | " + (c.folder ? c.folder : "-") + " | " +
                            (c.extension ? c.extension : "-");
        if (c.expected == nullptr) {
            EXPECT_TRUE(found.isEmpty()) << label << " gave " << found.c_str();
        } else {
            EXPECT_EQ(std::string(found.c_str()), under(c.expected)) << label;
            EXPECT_TRUE(fs::is_regular_file(cp1252ToUtf8(found.c_str()))) << label;
        }
    }

    // An absolute path is taken as it is, without looking.
    EXPECT_STREQ(findDataFile("/gibt/es/nicht.sxmap", "Maps", "sxmap").c_str(), "/gibt/es/nicht.sxmap");
    EXPECT_STREQ(findDataFile("/a\\b", nullptr, nullptr).c_str(), "/a\\b");
    // A leading backslash is no absolute path: it stays below the install folder.
    EXPECT_EQ(std::string(findDataFile("\\Maps\\Sol.sxmap").c_str()), under("Maps/Sol.sxmap"));
}

TEST_F(InstallDirTest, PathExistsAndResolvePath)
{
    struct Case {
        const char* rest;
        bool directoryWanted;
        bool exists;
    };
    const Case cases[] = {
        {"astrava", false, true},  {"ASTRAVA", false, true}, {"astrava", true, false},
        {"maps", true, true},      {"MAPS", false, false},    {"Audio", true, true},
        {"pix", true, true},       {"Maps/Sol.sxmap", false, true}, {"maps\\sol.SXMAP", false, true},
        {"Nichts", true, false},   {"Nichts", false, false},  {"Maps/Sol.sxmap/x", false, false},
        {"Maps/", true, true},     {"Maps/./Unterordner", true, true},
        {"Maps/Unterordner/../Sol.sxmap", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathExists(Text(under(c.rest).c_str()), c.directoryWanted), c.exists)
            << c.rest << " dir=" << c.directoryWanted;

    EXPECT_EQ(std::string(resolvePath(Text(under("maps/unterordner").c_str())).c_str()), under("Maps/Unterordner"));
    EXPECT_EQ(std::string(resolvePath(Text(under("SYSTEMS//Sol.sxsys").c_str())).c_str()),
              under("Systems/sol.sxsys"));
    EXPECT_TRUE(resolvePath(Text(under("maps/keine").c_str())).isEmpty());
    EXPECT_TRUE(resolvePath("").isEmpty());

    // Relative paths are resolved against the current directory and stay relative.
    fs::path before = fs::current_path();
    fs::current_path(root);
    EXPECT_STREQ(resolvePath("maps\\SOL.sxmap").c_str(), "Maps/Sol.sxmap");
    EXPECT_TRUE(pathExists("astrava", false));
    EXPECT_TRUE(pathExists("MAPS", true));
    EXPECT_FALSE(pathExists("Docs", true));
    EXPECT_STREQ(resolvePath(".").c_str(), ".");
    fs::current_path(before);
}
