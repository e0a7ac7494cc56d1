/*
 * Gives each test its own temporary folder, named after the process and the test, and removes it
 * afterwards. The install folder is only a path until makeInstallFolder fills it; that call also
 * stores the path, so a later run can find it.
 */
#include "saver/SaverFixture.h"

#include "saver/AstravaSaver.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

void SaverTest::SetUp()
{
    root = fs::temp_directory_path() / ("astrava-saver-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left behind by a test that crashed under the same process id would bring its old
    // map files into this one.
    fs::remove_all(root);
    fs::create_directories(root);
    install = (root / "Astrava").string();
}

void SaverTest::TearDown()
{
    fs::remove_all(root);
}

void SaverTest::makeInstallFolder(const std::vector<std::string>& maps)
{
    fs::create_directories(fs::path(install) / "Maps");
    std::ofstream(fs::path(install) / "astrava") << "viewer";
    for (const std::string& map : maps)
        std::ofstream(fs::path(install) / "Maps" / map) << "<sxmap/>";
    store("path", install);
}

void SaverTest::store(const char* name, const std::string& value)
{
    fake.registryKeyPresent = true;
    fake.registryValues[name] = value.c_str();
}

int SaverTest::run(const std::vector<Text>& arguments)
{
    return runAstravaSaver(services, arguments);
}

std::vector<std::string> SaverTest::boxes() const
{
    std::vector<std::string> seen;
    for (const RecordedMessageBox& box : fake.messageBoxes)
        seen.push_back(std::string(box.title.c_str()) + "|" + box.text.c_str() + "|" + std::to_string(box.icon()));
    return seen;
}
