// Folders and file lists, found without regard to letter case.

#include "platform/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test its own small install tree with mixed-case names; the process id in the folder
// name keeps test processes running at the same time apart.
struct Files : ::testing::Test {
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("astrava_files_" + std::to_string(::getpid()));
        // Leftovers of an earlier run with the same process id would change the listings.
        fs::remove_all(root);
        fs::create_directories(root / "Install" / "maps");
        for (const char* name : {"Sol.SXMAP", "b.sxmap", "notes.txt", "c.sxmap.bak"})
            std::ofstream(root / "Install" / "maps" / name) << "x";
        // A folder whose name ends in the extension, which the file listing has to leave out.
        fs::create_directories(root / "Install" / "maps" / "folder.sxmap");
        // The current directory belongs to the whole process, so it is kept here and put back in
        // TearDown.
        saved = fs::current_path();
    }
    void TearDown() override
    {
        // Leaves the tree before removing it, since a test may have made a folder inside it the
        // current one.
        fs::current_path(saved);
        fs::remove_all(root);
    }
    Text rootText() const { return Text(root.string().c_str()); }

    FakePlatform fake;
    fs::path root;
    fs::path saved;
};

} // namespace

TEST_F(Files, MapFilesAreListedWhateverTheCaseOfFolderAndExtension)
{
    Text folder = rootText();
    folder.append("/INSTALL/Maps");
    std::vector<Text> names = fake.listFiles(folder, ".sxmap");
    std::vector<std::string> got;
    for (const Text& n : names)
        got.push_back(n.c_str());
    // The order of listFiles is not under test; sorting by bytes puts the capital S before b.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Sol.SXMAP", "b.sxmap"}));
    Text missing = rootText();
    missing.append("/nowhere");
    EXPECT_TRUE(fake.listFiles(missing, ".sxmap").empty());
}

TEST_F(Files, TheCurrentDirectoryIsFoundWithoutRegardToCase)
{
    Text folder = rootText();
    folder.append("\\install\\MAPS"); // backslashes separate too
    ASSERT_TRUE(fake.setCurrentDirectory(folder));
    EXPECT_EQ(fs::current_path(), root / "Install" / "maps");
    Text now = fake.currentDirectory();
    EXPECT_STREQ(now.c_str(), (root / "Install" / "maps").string().c_str());
    Text missing = rootText();
    missing.append("/Install/Pix");
    EXPECT_FALSE(fake.setCurrentDirectory(missing));
    EXPECT_FALSE(fake.setCurrentDirectory(""));
}
