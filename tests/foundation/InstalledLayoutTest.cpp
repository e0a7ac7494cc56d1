// The install folder of an installed program, found from the programs' folder.

#include "foundation/InstalledLayout.h"

#include <gtest/gtest.h>

TEST(InstalledLayout, TheInstallFolderLiesBesideTheProgramsUnderAnyPrefix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin", "/usr/share/astrava"},
        {"/usr/local/bin", "/usr/local/share/astrava"},
        {"/tmp/my prefix/bin", "/tmp/my prefix/share/astrava"},
        {"/opt/astrava/./bin", "/opt/astrava/share/astrava"},
        {"/bin", "/share/astrava"},
        {"/", "/share/astrava"}, // nothing above the root
    };
    for (const auto& [programs, folder] : cases)
        EXPECT_STREQ(installedDataFolder(programs).c_str(), folder) << programs;
    EXPECT_TRUE(installedDataFolder("").isEmpty());
}
