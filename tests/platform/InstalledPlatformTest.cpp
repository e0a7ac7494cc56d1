// Which platform is installed while fakes come and go, as in a test that makes a second fake
// beside its fixture's.

#include "platform/FakePlatform.h"

#include <gtest/gtest.h>

#include <memory>

TEST(InstalledPlatform, ANewerFakeThatGoesFirstLeavesNoneAndTheOlderOneEndsCleanly)
{
    auto older = std::make_unique<FakePlatform>();
    EXPECT_EQ(installedPlatform(), older.get());
    {
        FakePlatform newer;
        EXPECT_EQ(installedPlatform(), &newer);
        EXPECT_EQ(&platform(), &newer);
    }
    EXPECT_EQ(installedPlatform(), nullptr);
    // Going while no platform is installed must not look at the missing one (the sanitized
    // build stops here if it does) nor install anything.
    older.reset();
    EXPECT_EQ(installedPlatform(), nullptr);

    FakePlatform only;
    EXPECT_EQ(installedPlatform(), &only);
}
