// Running the screen saver: the lock, the viewer's command and folder.

#include "resources/DialogResource.h"
#include "saver/SaverFixture.h"

#include <string>

namespace {

std::vector<std::string> words(const std::vector<Text>& texts)
{
    std::vector<std::string> out;
    for (const Text& t : texts)
        out.push_back(t.c_str());
    return out;
}

} // namespace

TEST_F(SaverTest, TheViewerIsStartedInScreenSaverModeWithTheChosenMap)
{
    struct Case {
        const char* what;
        const char* storedMap; // null: none stored
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"a stored map", "Sol.sxmap", {"astrava", "--screensaver", "--map", "Sol.sxmap"}},
        // One word, blanks and all; nothing is quoted or split.
        {"a name with blanks", "Neue Welt.sxmap", {"astrava", "--screensaver", "--map", "Neue Welt.sxmap"}},
        // "<random>" names no file: the viewer chooses a map itself.
        {"<random>", "<random>", {"astrava", "--screensaver"}},
        {"nothing stored", nullptr, {"astrava", "--screensaver"}},
        // A name in other letter case names another file; the default is used instead.
        {"a wrong-case map", "sol.sxmap", {"astrava", "--screensaver"}},
        {"a map that is gone", "Weg.sxmap", {"astrava", "--screensaver"}},
    };
    makeInstallFolder({"Sol.sxmap", "Neue Welt.sxmap"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processes.runs.clear();
        fake.registryValues.erase("screenSaverMap");
        if (c.storedMap)
            store("screenSaverMap", c.storedMap);
        EXPECT_EQ(run({"/s"}), 0);
        ASSERT_EQ(processes.runs.size(), 1u);
        const RecordedRun& r = processes.runs.front();
        EXPECT_EQ(std::string(r.program.c_str()), install + "/astrava");
        EXPECT_EQ(std::string(r.workingFolder.c_str()), install);
        EXPECT_EQ(words(r.arguments), c.arguments);
    }
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_TRUE(dialogs.shownDialogs.empty());
}

TEST_F(SaverTest, ThePreferredMapIsTheDefaultOfTheScreenSaverToo)
{
    makeInstallFolder({"Sol.sxmap", "ZO-Rezizerez.sxmap"});
    store("screenSaverMap", "sol.sxmap");
    run({"/s"});
    ASSERT_EQ(processes.runs.size(), 1u);
    EXPECT_EQ(words(processes.runs.front().arguments),
              (std::vector<std::string>{"astrava", "--screensaver", "--map", "ZO-Rezizerez.sxmap"}));
}

TEST_F(SaverTest, TheLockIsHeldWhileTheViewerRunsAndKeepsASecondRunOut)
{
    makeInstallFolder({"Sol.sxmap"});
    bool heldWhileRunning = false;
    processes.whileRunning = [&](const RecordedRun&) { heldWhileRunning = processes.locksHeld.count("TorvoMutex") == 1; };
    run({"/s"});
    EXPECT_TRUE(heldWhileRunning);
    EXPECT_TRUE(processes.locksHeld.empty()); // released when the viewer has ended
    EXPECT_EQ(processes.lockAttempts, std::vector<std::string>{"TorvoMutex"});

    // Another launcher holds it: this one ends without a word and starts nothing.
    processes.runs.clear();
    processes.locksHeldElsewhere.insert("TorvoMutex");
    EXPECT_EQ(run({"/s"}), 0);
    EXPECT_TRUE(processes.runs.empty());
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST_F(SaverTest, WithoutAnyLockToBeHadTheScreenSaverStillRuns)
{
    makeInstallFolder({"Sol.sxmap"});
    processes.locksUnavailable = true;
    run({"/s"});
    EXPECT_EQ(processes.runs.size(), 1u);
}

TEST_F(SaverTest, AViewerThatCannotBeStartedIsNotReported)
{
    makeInstallFolder({"Sol.sxmap"});
    processes.failStart = true;
    EXPECT_EQ(run({"/s"}), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_TRUE(processes.locksHeld.empty());
}
