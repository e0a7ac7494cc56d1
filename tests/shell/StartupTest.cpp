// Start-up: install folder, recorded path, settings file, command line, first window.

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "foundation/Random.h"
#include "shell/ShellFixture.h"
#include "shell/Startup.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const notFound = "Das Installationsverzeichnis konnte\nnicht gefunden werden.\nAbbruch!";

// A start runs to its very end before it returns, so each test prepares folders, registry values
// and switches of the fake first. What can be seen only while the program is up is copied into the
// saw members from inside the message loop.
class Startup : public ShellTest {
protected:
    // Runs the program; while it waits for the first time, what the tests want to see is noted,
    // then the program is ended through its menu command.
    int run(std::vector<Text> arguments = {})
    {
        // Must be queued before runAstrava, which returns only after the message loop has ended.
        fake.idleActions.push_back([this] {
            sawWindows = windows().size();
            if (!windows().empty()) {
                ToplevelWindow* w = windows().front();
                sawMenuBar = fake.windowMenu(w->window) != 0;
                sawFullScreen = !w->windowed;
                sawDocument = w->document.c_str();
                sawVisible = fake.isVisible(w->window);
                // 40004 is the quit command of the menu. It is posted, not handled on the spot, so
                // the rest of this action still runs before the program begins to end.
                fake.postMessage(w->window, WM_COMMAND, 40004, 0);
            }
            sawDirectory = fs::current_path().string();
        });
        return runAstrava(services, arguments);
    }

    size_t sawWindows = 0;
    bool sawMenuBar = false;
    bool sawFullScreen = false;
    bool sawVisible = false;
    std::string sawDocument;
    std::string sawDirectory;
};

} // namespace

TEST_F(Startup, FromItsInstallFolderItRecordsTheFolder)
{
    // The test records no path beforehand and offers the install folder as the current directory,
    // so the registry value checked below has to come from the start itself.
    fs::current_path(installPath());
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(sawWindows, 1u);
    EXPECT_TRUE(sawVisible);
    EXPECT_TRUE(sawMenuBar);
    EXPECT_FALSE(sawFullScreen);
    EXPECT_STREQ(fake.registryValues["path"].c_str(), installPath().c_str());
    EXPECT_STREQ(InstallDir.c_str(), installPath().c_str());
    EXPECT_EQ(imagesPrepared, 1);
    EXPECT_EQ(inputReleased, 1);
    EXPECT_FALSE(fake.starved); // it ended by the menu command
}

TEST_F(Startup, FromElsewhereItUsesTheRecordedFolderAndMovesIntoIt)
{
    // The fake keeps the presence of the key apart from its values, so a recorded path needs both.
    fake.registryKeyPresent = true;
    fake.registryValues["path"] = installText();
    makeMap("Maps/Sol.sxmap", "Sol");
    fs::current_path(root / "Elsewhere");
    // A decoy: if "-m Sol" were looked up before the move into the install folder, this file would
    // be found, and its content is no valid map.
    std::ofstream(root / "Elsewhere" / "Sol.sxmap") << "not this one";
    EXPECT_EQ(run({"-m", "Sol"}), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(sawDirectory, installPath());
    EXPECT_EQ(sawDocument, installPath("Maps/Sol.sxmap")); // looked up below the install folder
    EXPECT_EQ(fake.registryValues.size(), 1u);
}

TEST_F(Startup, TheProgramFolderCountsAsInstallFolder)
{
    // No path is recorded by the test and the current directory is no install folder, which leaves
    // the folder of the executable as the one to be found.
    fake.executableFolderPath = installText();
    fs::current_path(root / "Elsewhere");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(sawWindows, 1u);
    EXPECT_EQ(sawDirectory, installPath());
    EXPECT_STREQ(fake.registryValues["path"].c_str(), installPath().c_str());
}

TEST_F(Startup, AnInstalledProgramFindsItsInstallFolderUnderItsPrefix)
{
    // <prefix>/bin/astrava, and <prefix>/share/astrava holding the data and a link to it.
    const fs::path prefix = root / "Prefix with blank";
    fs::create_directories(prefix / "bin");
    std::ofstream(prefix / "bin" / "astrava") << "x";
    for (const char* folder : {"Maps", "Audio", "Pix"})
        fs::create_directories(prefix / "share" / "astrava" / folder);
    // A relative link target counts from the folder that holds the link:
    // share/astrava/../../bin/astrava is <prefix>/bin/astrava. The link gives the data folder an
    // entry named astrava, without which a folder is refused (see the case "without the program"
    // below).
    fs::create_symlink("../../bin/astrava", prefix / "share" / "astrava" / "astrava");
    // The bin folder itself has no Maps, Audio or Pix, so the start has to go on from <prefix>/bin
    // to <prefix>/share/astrava.
    fake.executableFolderPath = (prefix / "bin").c_str();
    fs::current_path(root / "Elsewhere");
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(sawWindows, 1u);
    const std::string folder = (prefix / "share" / "astrava").string();
    EXPECT_EQ(sawDirectory, folder);
    EXPECT_STREQ(InstallDir.c_str(), folder.c_str());
    EXPECT_STREQ(fake.registryValues["path"].c_str(), folder.c_str()); // found by the launcher from now on
}

TEST_F(Startup, WithoutAnInstallFolderItEndsAfterTheMessage)
{
    // An empty stored path also means that the registry key is absent. removeFolder may name a
    // plain file too, as "astrava" does, since remove_all takes both. The last row adds 304
    // characters to the path of a complete install folder; read as text it leads back there, yet
    // it has to be refused.
    struct Case {
        const char* what;
        std::string stored; // empty: nothing recorded
        std::string removeFolder;
    } cases[] = {
        {"nothing recorded", "", ""},
        {"recorded folder gone", (root / "Gone").string(), ""},
        {"recorded folder without Audio", installPath(), "Audio"},
        {"recorded folder without Pix", installPath(), "Pix"},
        {"recorded folder without the program", installPath(), "astrava"},
        {"recorded path too long", installPath() + "/" + std::string(300, 'x') + "/..", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back what the row before took away, so that each row fails for its own reason
        // alone. Maps is not made again because no row removes it.
        fs::create_directories(root / "Install" / "Audio");
        fs::create_directories(root / "Install" / "Pix");
        makeFile("astrava");
        if (!c.removeFolder.empty())
            fs::remove_all(root / "Install" / c.removeFolder);
        fake.messageBoxes.clear();
        fake.registryValues.clear();
        fake.registryKeyPresent = !c.stored.empty();
        if (!c.stored.empty())
            fake.registryValues["path"] = c.stored.c_str();
        fs::current_path(root / "Elsewhere");
        fake.idleActions.clear();
        // Called directly and not through run(), which would queue an action for a message loop
        // that must not begin here.
        EXPECT_EQ(runAstrava(services, {}), StartFailed);
        ASSERT_EQ(fake.messageBoxes.size(), 1u);
        EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), notFound);
        EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Meldung");
        EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);
        EXPECT_EQ(fake.messageBoxes[0].owner, 0u);
        EXPECT_TRUE(fake.windows().empty());
        EXPECT_EQ(fake.waits, 0); // no message loop
    }
}

TEST_F(Startup, AStoreThatCannotBeWrittenIsIgnored)
{
    fake.failRegistryWrites = true;
    fs::current_path(installPath());
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(sawWindows, 1u);
}

TEST_F(Startup, TheSettingsFileIsReadWhenThereIsOne)
{
    fs::current_path(installPath());
    EXPECT_EQ(run(), 0); // absent: defaults, no message
    EXPECT_TRUE(fake.messageBoxes.empty());
    // Shows that the default of windowMenu is true, so the missing bar after the second run can
    // come only from the file.
    EXPECT_TRUE(sawMenuBar);

    makeFile("astrava.sxcfg", "<?xml version=\"1.0\"?>\n<config>\n<bool name=\"windowMenu\">false</bool>\n</config>\n");
    // run() adds its own action; one left over from the first run must not come before it.
    fake.idleActions.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_FALSE(sawMenuBar);
    EXPECT_FALSE(globalSettings().getBool(BoolSetting::windowMenu));
}

TEST_F(Startup, ASettingsFileWithErrorsIsReportedAndStartGoesOn)
{
    makeFile("astrava.sxcfg", "<?xml version=\"1.0\"?>\n<config>\n<bool name=\"windowMenu\">false</bool>\n"
                              "<Bool name=\"showSkybox\">true</Bool>\n<bool name=\"showHalos\">false</bool>\n</config>\n");
    fs::current_path(installPath());
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(),
                 "Die Konfigurationsdatei 'astrava.sxcfg'\nkonnte nicht korrekt gelesen werden.\n\n"
                 "ung\xFCltiges Tag <Bool>\n");
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Meldung");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(fake.messageBoxes[0].owner, 0u);
    EXPECT_EQ(sawWindows, 1u);
    // What was read before the error counts; what came after keeps its default.
    EXPECT_FALSE(sawMenuBar);
    // The file says false for showHalos, but after the faulty tag. True, the default, therefore
    // proves that reading stopped at the error.
    EXPECT_TRUE(globalSettings().getBool(BoolSetting::showHalos));
}

TEST_F(Startup, ASettingsFileFullOfErrorsComesInPages)
{
    std::string file = "<?xml version=\"1.0\"?>\n<config>\n";
    for (int i = 1; i <= 30; ++i)
        file += "<?x" + std::to_string(i) + "?>\n"; // each one a warning of the reader
    file += "<Bool name=\"x\">1</Bool>\n</config>\n";
    makeFile("astrava.sxcfg", file);
    fs::current_path(installPath());
    EXPECT_EQ(run(), 0);
    // 3 heading lines, 30 warnings, the error and the empty last line: 35 lines in pages of
    // 12, 12 and 11.
    ASSERT_EQ(fake.messageBoxes.size(), 3u);
    // A page with more to follow offers OK and Cancel; the last one has the icon flag alone, which
    // means a single OK button.
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING | MB_OKCANCEL);
    // Line breaks stand only between the lines of a page: 12 lines give 11 of them.
    EXPECT_EQ(fake.messageBoxes[0].text.count('\n'), 11);
    EXPECT_EQ(fake.messageBoxes[1].type, MB_ICONWARNING | MB_OKCANCEL);
    EXPECT_EQ(fake.messageBoxes[2].type, MB_ICONWARNING);
    EXPECT_EQ(sawWindows, 1u);
}

TEST_F(Startup, TheRandomNumbersAreSeededFromTheClock)
{
    fake.clockMilliseconds = 987654321u;
    fs::current_path(installPath());
    int drawn = -1;
    fake.idleActions.push_back([&] {
        drawn = nextInt();
        fake.postQuitMessage(0);
    });
    runAstrava(services, {});
    // Seeding again with the clock value restarts the sequence, so nextInt() gives its first
    // number. It equals the one drawn in the loop only if the start used the same seed and drew
    // nothing before the loop became idle.
    seedRandom(987654321u);
    EXPECT_EQ(drawn, nextInt());
}

TEST_F(Startup, CommandLineMistakesEndBeforeAnyWindow)
{
    fs::current_path(installPath());
    // The long form needs two dashes and the short one is -m, so -map is neither.
    EXPECT_EQ(runAstrava(services, {"-map", "Sol"}), StartFailed);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Warnung: Unbekannte Option -map in der Kommandozeile\nAbbruch.");
    EXPECT_TRUE(fake.windows().empty());

    fake.messageBoxes.clear();
    EXPECT_EQ(runAstrava(services, {"Sol.sxmap"}), StartFailed);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Warnung: Unbekannte Option Sol.sxmap in der Kommandozeile\nAbbruch.");

    fake.messageBoxes.clear();
    EXPECT_EQ(runAstrava(services, {"-s"}), StartFailed); // no map in Maps: silent
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_TRUE(fake.windows().empty());
}

TEST_F(Startup, DoubleDashMapOpensTheFirstWindowWithTheDocument)
{
    // File name and map name differ on purpose: "Sonne" can be shown only if the content of
    // Sol.sxmap was read.
    makeMap("Maps/Sol.sxmap", "Sonne");
    fs::current_path(installPath());
    // Filled inside the loop, because the view is already destroyed when runAstrava returns.
    std::string shown;
    fake.idleActions.push_back([&] {
        shown = canvasOf(windows().front())->mapName();
        fake.postQuitMessage(0);
    });
    EXPECT_EQ(runAstrava(services, {"--map", "Sol"}), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(shown, "Sonne");
    EXPECT_EQ(TestCanvas::destroyed, 1); // the view lived until the end
}

TEST_F(Startup, StartingFullScreenShowsTheEmptyMap)
{
    makeFile("astrava.sxcfg", "<?xml version=\"1.0\"?>\n<config><bool name=\"gfxStartFullScreen\">true</bool></config>\n");
    fs::current_path(installPath());
    std::string shown;
    fake.idleActions.push_back([&] {
        shown = canvasOf(windows().front())->mapName();
        sawFullScreen = !windows().front()->windowed;
        fake.postQuitMessage(0);
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_TRUE(sawFullScreen);
    EXPECT_EQ(shown, "keine Karte geladen");
}

TEST_F(Startup, TheScreenSaverCoversTheDesktopWithARandomMap)
{
    // With a single map in the folder the random choice has only one possible result.
    makeMap("Maps/Eins.sxmap", "Eins");
    fs::current_path(installPath());
    WindowRect rect;
    std::vector<int> starts;
    bool cursorHidden = false;
    fake.idleActions.push_back([&] {
        ToplevelWindow* w = windows().front();
        rect = fake.windowRect(w->window);
        starts = canvasOf(w)->screenSaverStarts;
        cursorHidden = fake.isCursorHidden(w->window);
        fake.postQuitMessage(0);
    });
    EXPECT_EQ(runAstrava(services, {"-s"}), 0);
    EXPECT_EQ(rect.width(), 1920);
    EXPECT_EQ(rect.height(), 1080);
    // The whole list is compared, so a second call or another mode would fail as well.
    EXPECT_EQ(starts, std::vector<int>{1});
    EXPECT_TRUE(cursorHidden);
}

TEST_F(Startup, AFirstWindowThatCannotBeMadeEndsTheProgram)
{
    fake.failWindowCreation = true;
    fs::current_path(installPath());
    EXPECT_EQ(runAstrava(services, {}), StartFailed);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Astrava Toplevel Window Class: CreateWindow failed");
    EXPECT_EQ(fake.waits, 0);
}

// A start that ends with its message (or, for the screen saver without maps, quietly) ends with
// a status other than 0, so that scripts and launchers can tell; a program that ran ends with 0.
TEST_F(Startup, AFailedStartEndsWithANonZeroStatus)
{
    makeMap("Maps/Sol.sxmap", "Sonne");
    fs::current_path(installPath());
    // The first row also shows that the extension is added to a bare name: "Nirgends" is reported
    // as 'Nirgends.sxmap'.
    const struct {
        std::vector<Text> arguments;
        const char* message; // the one box, empty for none
        int status;
    } cases[] = {
        {{"-m", "Nirgends"}, "Datei 'Nirgends.sxmap' nicht gefunden\nAbbruch.", StartFailed},
        {{"--map"}, "Fehlender Dateiname\nAbbruch.", StartFailed},
        {{"-x"}, "Warnung: Unbekannte Option -x in der Kommandozeile\nAbbruch.", StartFailed},
        {{"-m", "Sol"}, "", 0},
        {{}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fake.messageBoxes.clear();
        // A row that fails at the start never uses its action. Without this the leftover would
        // still be queued when a later row reaches its loop.
        fake.idleActions.clear();
        fake.idleActions.push_back([this] { fake.postQuitMessage(0); });
        EXPECT_EQ(runAstrava(services, c.arguments), c.status);
        if (*c.message == '\0') {
            EXPECT_TRUE(fake.messageBoxes.empty());
        } else {
            ASSERT_EQ(fake.messageBoxes.size(), 1u);
            EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), c.message);
        }
    }
}
