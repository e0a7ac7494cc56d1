// The shell on the real desktop (an X server; under Xvfb in the test suite).

#include "platform/QtPlatform.h"
#include "resources/MenuResource.h"
#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "shell/ShellServices.h"
#include "shell/Startup.h"
#include "shell/ToplevelWindow.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int qtKeyN = 0x4E;        // Qt::Key_N
constexpr int qtKeyF4 = 0x01000033; // Qt::Key_F4
constexpr uint32_t qtAlt = 0x08000000; // Qt::AltModifier

// A fresh install folder and settings store for each test.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name together give each test a folder of its own, also
        // when several run at once.
        root = fs::temp_directory_path() / ("astrava_gui_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root);
        for (const char* folder : {"Install/Maps", "Install/Audio", "Install/Pix", "Config"})
            fs::create_directories(root / folder);
        std::ofstream(root / "Install" / "astrava") << "x";
        ::setenv("XDG_CONFIG_HOME", (root / "Config").c_str(), 1);
        saved = fs::current_path();
        fs::current_path(root / "Install");
    }

    void TearDown() override
    {
        // The working folder must be left before it is removed.
        fs::current_path(saved);
        fs::remove_all(root);
    }

    fs::path root;
    fs::path saved;
};

class InProcess : public Desktop {
protected:
    void SetUp() override
    {
        // The folders and the environment variable have to be in place before the platform is
        // created.
        Desktop::SetUp();
        desktop = std::make_unique<QtPlatform>(argc, argv);
        // The settings are global to the process, so each test starts from the defaults and not
        // from what the one before it left.
        globalSettings() = Settings();
        // Whatever happens, the program ends.
        desktop->runLater(15000, [this] {
            // The flag tells a program that ended as intended from one that this timer had to
            // stop; the exit code is 0 in both cases.
            timedOut = true;
            platform().postQuitMessage(0);
        });
    }

    void TearDown() override
    {
        // Windows first, then the platform under them; the base class removes the folders last.
        ToplevelWindow::windowClass().shutdown();
        desktop.reset();
        InstallDir.clear();
        Desktop::TearDown();
    }

    static double processSeconds()
    {
        // Processor time of the whole process with all its threads, not time on the clock, so
        // waiting adds nothing.
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    int argc = 1;
    char name[16] = "test_shell_gui";
    // The argument list ends with a null pointer, as main's does. It is declared before desktop
    // because Qt goes on using it.
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QtPlatform> desktop;
    ShellServices services; // no viewer, no manual
    bool timedOut = false;
};

} // namespace

TEST_F(InProcess, StartsWithAWindowAndItsMenuBar)
{
    size_t windows = 0;
    bool visible = false;
    std::vector<Text> titles;
    std::vector<Text> project;
    // The start values are the opposite of what is expected, so a callback that did not run makes
    // the test fail.
    bool infoEnabled = true, infoChecked = false, newEnabled = false;
    // Scheduled before runAstrava, which runs the message loop and returns after the quit message.
    // The callback therefore only collects values; they are checked once the loop has ended.
    desktop->runLater(500, [&] {
        windows = ToplevelWindow::all().size();
        // Without a window, front() would have nothing to return, so the program is ended here and
        // the count of 0 fails the test below.
        if (windows == 0)
            return platform().postQuitMessage(0);
        const WindowHandle w = ToplevelWindow::all().front()->window;
        visible = platform().isVisible(w);
        titles = desktop->menuBarTitles(w);
        project = desktop->menuBarEntries(w, 0);
        infoEnabled = desktop->menuEntryEnabled(w, 40021);
        infoChecked = desktop->menuEntryChecked(w, 40021);
        newEnabled = desktop->menuEntryEnabled(w, 40001);
        platform().postQuitMessage(0);
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(windows, 1u);
    EXPECT_TRUE(visible);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_STREQ(titles[0].c_str(), "Projekt");
    EXPECT_STREQ(titles[1].c_str(), "Einstellungen");
    EXPECT_STREQ(titles[2].c_str(), "Aktionen");
    EXPECT_STREQ(titles[3].c_str(), "Spezial");
    ASSERT_EQ(project.size(), 5u);
    EXPECT_STREQ(project[0].c_str(), "Neues Fenster\tN");
    EXPECT_TRUE(project[2].isEmpty()); // the separator
    EXPECT_STREQ(project[3].c_str(), "Fenster schlie\xDF" "en");
    EXPECT_FALSE(infoEnabled);
    EXPECT_TRUE(infoChecked);
    EXPECT_TRUE(newEnabled);
    Text stored;
    // Starting the program has recorded its install folder in the settings store.
    EXPECT_TRUE(platform().registryRead("path", stored));
    EXPECT_STREQ(stored.c_str(), (root / "Install").c_str());
}

TEST_F(InProcess, TheKeyNOpensASecondWindowAndTheMenuEndsTheProgram)
{
    size_t afterKey = 0;
    bool chosen = false;
    desktop->runLater(500, [&] {
        if (!ToplevelWindow::all().empty())
            desktop->typeKey(ToplevelWindow::all().front()->window, qtKeyN, 0, "n");
    });
    // 700 ms after the key, which gives the second window time to open.
    desktop->runLater(1200, [&] {
        afterKey = ToplevelWindow::all().size();
        // No quit message is posted in this test, so the menu command alone has to end the program
        // with both windows open. If it does not, the timer sets timedOut.
        if (!ToplevelWindow::all().empty())
            chosen = desktop->chooseMenuCommand(ToplevelWindow::all().back()->window, 40004); // "Astrava beenden"
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(afterKey, 2u);
    EXPECT_TRUE(chosen);
}

TEST_F(InProcess, ClosingOneOfTwoWindowsKeepsTheProgramAndClosingTheLastEndsIt)
{
    size_t afterFirst = 0;
    // The start itself opens one window, so this makes two.
    desktop->runLater(500, [&] { ToplevelWindow::open(services, false, false, EmptyText); });
    desktop->runLater(1000, [&] { desktop->requestClose(ToplevelWindow::all().front()->window); });
    desktop->runLater(1500, [&] {
        afterFirst = ToplevelWindow::all().size();
        // The count is taken before this close. Ending the program is left to the closing of the
        // last window, as the test posts no quit message itself.
        if (afterFirst > 0)
            desktop->requestClose(ToplevelWindow::all().front()->window);
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(afterFirst, 1u); // and the end came with the last one
}

TEST_F(InProcess, AltF4EndsTheProgramWithTwoWindowsOpen)
{
    size_t open = 0;
    desktop->runLater(500, [&] { ToplevelWindow::open(services, false, false, EmptyText); });
    desktop->runLater(1000, [&] {
        // Counted just before the key is sent, to prove that two windows were open when the
        // program ended.
        open = ToplevelWindow::all().size();
        desktop->typeKey(ToplevelWindow::all().front()->window, qtKeyF4, qtAlt, "");
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_FALSE(timedOut); // ended by the key, with both windows still open
    EXPECT_EQ(open, 2u);
}

TEST_F(InProcess, TwoDroppedFilesAreRefused)
{
    std::ofstream(root / "Install" / "Maps" / "a.sxmap") << "x";
    std::ofstream(root / "Install" / "Maps" / "b.sxmap") << "x";
    // The refusal is a message box, which waits for its answer: it is answered from here.
    std::string boxTitle;
    desktop->runLater(500, [&] {
        desktop->dropFiles(ToplevelWindow::all().front()->window,
                           {(root / "Install" / "Maps" / "a.sxmap").string(), (root / "Install" / "Maps" / "b.sxmap").string()});
    });
    // A slow start (a cold font cache, a busy machine) can put the box up late: look for it
    // every 100 ms until it is there.
    int looks = 0;
    // The function schedules itself again, so it needs a name and is held by reference; it
    // outlives the message loop that calls it.
    std::function<void()> answer = [&] {
        boxTitle = desktop->closeMessageBox();
        // 100 looks at 100 ms take about 10 seconds, which together with the first 600 ms stays
        // below the 15 seconds of the fixture's timer.
        if (boxTitle.empty() && ++looks < 100) {
            desktop->runLater(100, answer);
            return;
        }
        // Reached with the box answered or after giving up. In the second case the title is still
        // empty and the comparison at the end fails.
        platform().postQuitMessage(0);
    };
    desktop->runLater(600, answer);
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_FALSE(timedOut);
    // The helper returns the title and the text of the box joined by a bar.
    EXPECT_EQ(boxTitle, "Astrava-Meldung|Bitte immer nur eine Datei in das Fenster ziehen!");
}

TEST_F(InProcess, MenuStatesFollowTheModel)
{
    bool enabledAfter = false, checkedAfter = true, checkedAgain = false, greyCommandChosen = true;
    desktop->runLater(500, [&] {
        ToplevelWindow* w = ToplevelWindow::all().front();
        // The changes go through the window's menu model, and the results are read from the real
        // menu bar. That shows the model's changes reach the desktop.
        w->menu.setEnabled(40025, true);
        w->menu.setTicked(40025, true);
        // Ticked and unticked before the first look, then ticked again, so the mark is seen to go
        // away and to come back.
        w->menu.setTicked(40025, false);
        enabledAfter = desktop->menuEntryEnabled(w->window, 40025);
        checkedAfter = desktop->menuEntryChecked(w->window, 40025);
        w->menu.setTicked(40025, true);
        checkedAgain = desktop->menuEntryChecked(w->window, 40025);
        // Starts out as true and must become false: the grey entry has to refuse the command.
        greyCommandChosen = desktop->chooseMenuCommand(w->window, 40010); // grey: cannot be chosen
        platform().postQuitMessage(0);
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_TRUE(enabledAfter);
    EXPECT_FALSE(checkedAfter);
    EXPECT_TRUE(checkedAgain);
    EXPECT_FALSE(greyCommandChosen);
}

TEST_F(InProcess, WaitingWithoutAViewUsesNoProcessorTime)
{
    double start = 0, end = 0;
    // The first sample is taken a second after the start, so the work of starting up is not
    // counted.
    desktop->runLater(1000, [&] { start = processSeconds(); });
    desktop->runLater(3000, [&] {
        end = processSeconds();
        platform().postQuitMessage(0);
    });
    EXPECT_EQ(runAstrava(services, {}), 0);
    EXPECT_FALSE(timedOut);
    // Still 0 if the first callback did not run, in which case the difference below would mean
    // nothing.
    EXPECT_GT(start, 0.0);
    // Two idle seconds; a busy loop would use all of them.
    EXPECT_LT(end - start, 0.05);
}

TEST_F(InProcess, TheSettingsStoreKeepsAndForgetsItsValues)
{
    // The fresh folder has no store yet, and deleting what is not there reports false.
    EXPECT_FALSE(platform().registryKeyExists());
    EXPECT_FALSE(platform().registryDeleteKey());
    // The name holds a character outside ASCII, which must come back as the same single byte.
    ASSERT_TRUE(platform().registryWrite("screenSaverMap", "Gr\xFC" "ne Sterne.sxmap"));
    EXPECT_TRUE(platform().registryKeyExists());
    Text value;
    ASSERT_TRUE(platform().registryRead("screenSaverMap", value));
    EXPECT_STREQ(value.c_str(), "Gr\xFC" "ne Sterne.sxmap");
    // Reading a name that was not written fails, although the store itself exists.
    EXPECT_FALSE(platform().registryRead("path", value));
    // Reads the file while the platform is still running, so the value must have reached the disk
    // by now. Only the name is looked for, not the way the value is written.
    std::ifstream file(root / "Config" / "Velmar" / "Astrava.conf");
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_NE(content.str().find("screenSaverMap="), std::string::npos);
    EXPECT_TRUE(platform().registryDeleteKey());
    EXPECT_FALSE(platform().registryKeyExists());
}

// The program itself, as a user starts it.
TEST_F(Desktop, TheProgramStartsAndIdlesWithoutProcessorTime)
{
    const std::string program = std::string(ASTRAVA_BUILD_DIR) + "/astrava";
    ASSERT_TRUE(fs::exists(program));
    // The child inherits the working folder and the environment variable set by the fixture, so it
    // finds the test's install folder and store.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(program.c_str(), "astrava", static_cast<char*>(nullptr));
        // Reached only if the program could not be started. The child must end at once, or it
        // would go on running the tests as a second copy.
        std::_Exit(127);
    }
    auto ticks = [child]() -> long {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may itself contain spaces, so the text is cut
        // behind the last one. Adding 2 skips the parenthesis and the space, and the next field is
        // number 3.
        std::istringstream fields(content.substr(content.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        // Counting starts at 3 to match the numbering of the fields: 14 is time in user mode, 15
        // time in the kernel, both in clock ticks.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stol(field);
            if (i == 15)
                stime = std::stol(field);
        }
        return utime + stime;
    };
    // Started: it has found its install folder and recorded it.
    const fs::path store = root / "Config" / "Velmar" / "Astrava.conf";
    // Waits up to 10 seconds, but goes on as soon as the file exists.
    for (int i = 0; i < 100 && !fs::exists(store); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(store));
    // Lets the rest of the start finish before measuring.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    // With WNOHANG, 0 means that the child is still running; an ended child would give its process
    // id.
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the program ended by itself";
    // Only the difference between two readings counts, so the cost of starting up drops out.
    const long before = ticks();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long after = ticks();
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
    // Clock ticks are hundredths of a second; two idle seconds may cost a tick or two at most.
    EXPECT_LE(after - before, 2);
}

namespace {

// The first line a shell command prints, without its line feed.
std::string firstLineOf(const std::string& command)
{
    std::string line;
    // If the command cannot be run or prints nothing, the result is an empty string, which callers
    // take as not found.
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[128];
        if (std::fgets(buffer, sizeof buffer, out) != nullptr)
            line = buffer;
        ::pclose(out);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

// The program itself, started with a map that is not there: after its message, answered as a
// user answers it, it ends with a status other than 0, so that scripts and launchers can tell.
TEST_F(Desktop, AFailedStartEndsTheProgramWithANonZeroStatus)
{
    const std::string program = std::string(ASTRAVA_BUILD_DIR) + "/astrava";
    ASSERT_TRUE(fs::exists(program));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(program.c_str(), "astrava", "-m", "Nirgends", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // The program's own message box, found by its process and title.
    const std::string search = "xdotool search --pid " + std::to_string(child) + " --name Astrava-Meldung 2>/dev/null";
    std::string box;
    // Up to 100 searches, 100 ms apart. The pause is skipped as soon as a window has been found.
    for (int i = 0; i < 100 && box.empty(); ++i) {
        box = firstLineOf(search);
        if (box.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The assertion below leaves the test at once, so the child has to be stopped before it.
    if (box.empty())
        ::kill(child, SIGTERM);
    ASSERT_FALSE(box.empty()) << "no message box appeared";
    // A box that has just been mapped may not take the key yet: answer again every 2 s.
    const std::string answer = "xdotool windowfocus --sync " + box + " key Return";
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        // 20 rounds of 100 ms make the 2 seconds between answers; the first answer is sent at
        // once, with i = 0.
        if (i % 20 == 0) {
            const int answered = std::system(answer.c_str());
            if (i == 0) // later tries may find the box already gone
                EXPECT_EQ(answered, 0);
        }
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The program is stopped and waited for before FAIL leaves the test, so that no process is
    // left behind.
    if (ended == 0) {
        ::kill(child, SIGTERM);
        ::waitpid(child, &status, 0);
        FAIL() << "the program did not end after its message";
    }
    // An exit status has a meaning only if the program ended by itself and not by a signal, so
    // this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), StartFailed);
}
