// The built launcher with a stand-in viewer: what reaches the viewer, and the lock between runs.

#include "saver_program/SaverProcess.h"

#include <csignal>
#include <chrono>
#include <sys/wait.h>
#include <thread>

namespace {

// How often the stand-in viewer was started.
int starts(const std::string& record)
{
    int n = 0;
    for (size_t at = record.find("start\n"); at != std::string::npos; at = record.find("start\n", at + 1))
        ++n;
    return n;
}

} // namespace

TEST(SaverProgram, TheViewerGetsTheStoredMapAsOneWordOrNoneAtAll)
{
    struct Case {
        const char* what;
        std::vector<std::string> maps;
        std::string storedMap;
        std::string arguments;
    };
    const Case cases[] = {
        {"a valid map", {"Sol.sxmap", "Neue Welt.sxmap"}, "Sol.sxmap", "[--screensaver]\n[--map]\n[Sol.sxmap]\n"},
        {"a name with blanks", {"Sol.sxmap", "Neue Welt.sxmap"}, "Neue Welt.sxmap", "[--screensaver]\n[--map]\n[Neue Welt.sxmap]\n"},
        {"a wrong-case map", {"Sol.sxmap"}, "sol.sxmap", "[--screensaver]\n"},
        {"one of two names that differ in case", {"a.sxmap", "A.sxmap"}, "A.sxmap", "[--screensaver]\n[--map]\n[A.sxmap]\n"},
        {"a missing map", {"Sol.sxmap"}, "Weg.sxmap", "[--screensaver]\n"},
        {"<random>", {"Sol.sxmap"}, "<random>", "[--screensaver]\n"},
        {"nothing chosen yet", {"Sol.sxmap"}, "", "[--screensaver]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaverWorld world("maps");
        world.makeInstallFolder(c.maps);
        world.writeSettings(world.install.string(), c.storedMap);
        EXPECT_EQ(world.run({"/s"}), 0);
        EXPECT_EQ(world.record(), "start\n" + world.install.string() + "\n" + c.arguments);
    }
}

TEST(SaverProgram, ASecondRunWhileTheFirstLastsStartsNothing)
{
    SaverWorld world("twice");
    world.makeInstallFolder({"Sol.sxmap"}, true);
    world.writeSettings(world.install.string(), "Sol.sxmap");
    const pid_t first = world.start({"/s"});
    ASSERT_TRUE(world.waitForRecord(20));
    EXPECT_EQ(world.run({"-s"}, 20), 0);
    EXPECT_EQ(world.run({"/S"}, 20), 0);
    world.release();
    EXPECT_EQ(world.wait(first, 20), 0);
    EXPECT_EQ(world.record(), "start\n" + world.install.string() + "\n[--screensaver]\n[--map]\n[Sol.sxmap]\n");

    // Once the first has ended, the next run starts the viewer again.
    world.release();
    EXPECT_EQ(world.run({"/s"}), 0);
    EXPECT_EQ(starts(world.record()), 2);
}

TEST(SaverProgram, EndingTheLauncherEndsTheViewer)
{
    SaverWorld world("signal");
    world.makeInstallFolder({"Sol.sxmap"}, true);
    world.writeSettings(world.install.string(), "");
    const pid_t launcher = world.start({"/s"});
    ASSERT_TRUE(world.waitForRecord(20));
    const auto start = std::chrono::steady_clock::now();
    ::kill(launcher, SIGTERM);
    EXPECT_EQ(world.wait(launcher, 15), 0);
    // The stand-in would have waited up to 20 s for its release.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The lock went with the launcher: the next run starts the viewer at once.
    world.release();
    EXPECT_EQ(world.run({"/s"}), 0);
    EXPECT_EQ(starts(world.record()), 2);
}
