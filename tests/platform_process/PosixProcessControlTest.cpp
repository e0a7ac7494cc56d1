// Named locks in the runtime folder and programs run to their end, on the real system.

#include "platform/process/PosixProcessControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a folder tree of its own, and both environment variables that steer the lock
// folder point into it, so the user's real runtime folder is never touched.
class ProcessControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("astrava-process-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "runtime");
        // The XDG specification wants this folder open to its owner alone. create_directories
        // leaves the mode to the umask, so it is set outright.
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(root / "tmp");
        // Saving has to come before the setenv calls below, or TearDown would put back the test's
        // own paths.
        saveVariable("XDG_RUNTIME_DIR");
        saveVariable("TMPDIR");
        ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved) {
            if (value.first)
                ::setenv(name.c_str(), value.second.c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    void saveVariable(const char* name)
    {
        const char* v = std::getenv(name);
        saved.push_back({name, {v != nullptr, v ? v : ""}});
    }
    // A stand-in program that notes its folder and its arguments, one per line in brackets.
    std::string recorder(const std::string& extra = "")
    {
        // The first redirection empties the file, so every run starts afresh, and the loop then
        // appends. Quoting "$@" keeps an argument with spaces, or an empty one, on a line of its
        // own.
        const fs::path script = root / "record";
        std::ofstream(script) << "#!/bin/sh\npwd > '" << (root / "out").string() << "'\n"
                              << "for a in \"$@\"; do echo \"[$a]\"; done >> '" << (root / "out").string() << "'\n"
                              << extra;
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }
    std::string output() const
    {
        // A program that never ran leaves no file, and the result is then an empty string.
        std::ifstream in(root / "out");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path root;
    // Name, then whether it was set, then its value. The flag lets TearDown unset a variable that
    // was missing instead of leaving it empty.
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
    PosixProcessControl control;
};

} // namespace

TEST_F(ProcessControlTest, ALockIsHeldUntilItsHolderLetsGo)
{
    LockAttempt first = control.tryLock("TorvoMutex");
    ASSERT_NE(first.lock, nullptr);
    EXPECT_TRUE(fs::exists(root / "runtime" / "TorvoMutex"));
    // The second attempt comes from the same process. POSIX record locks belong to a process and
    // would let it through, so the lock must also exclude its own holder.
    LockAttempt second = control.tryLock("TorvoMutex");
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_NE(control.tryLock("OtherLock").lock, nullptr); // names are separate locks
    first.lock.reset();
    EXPECT_NE(control.tryLock("TorvoMutex").lock, nullptr);
}

TEST_F(ProcessControlTest, AHolderThatCrashedLeavesNoStaleLock)
{
    // The child reports through this pipe once it has tried the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The lock stays in scope during pause, and SIGKILL runs no destructor, so only the end of
        // the process can free it.
        LockAttempt held = PosixProcessControl().tryLock("TorvoMutex");
        const char ok = held.lock ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has reported; without this the parent could take the lock first.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_TRUE(control.tryLock("TorvoMutex").heldElsewhere);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned by now, so the holder is really gone and this attempt does not race
    // with the kill.
    EXPECT_NE(control.tryLock("TorvoMutex").lock, nullptr);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(ProcessControlTest, WithoutAUsableRuntimeFolderAPrivateFolderInTheTemporaryOneServes)
{
    const std::string own = (root / "tmp" / ("astrava-" + std::to_string(::getuid()))).string();
    // Unset, relative and missing paths must all lead to the same fallback. The cast is needed
    // because a bare nullptr would keep the list from having one element type.
    for (const char* runtime : {static_cast<const char*>(nullptr), "relative/runtime", "/no/such/folder"}) {
        SCOPED_TRACE(runtime ? runtime : "unset");
        if (runtime)
            ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(PosixProcessControl::lockFolder(), own);
        LockAttempt attempt = control.tryLock("TorvoMutex");
        EXPECT_NE(attempt.lock, nullptr);
        struct stat st;
        ASSERT_EQ(::stat(own.c_str(), &st), 0);
        // The mask drops the file type bits, leaving the permissions to compare. From the second
        // round on the folder already exists, so reuse is covered as well as creation.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(ProcessControlTest, AFallbackFolderOthersCouldReachIsRefused)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    const fs::path own = root / "tmp" / ("astrava-" + std::to_string(::getuid()));
    // Open to the group: somebody else could put a file of their own in it.
    fs::create_directories(own);
    // Set explicitly because the umask could strip the group's rights at creation and the case
    // would test nothing.
    fs::permissions(own, fs::perms::owner_all | fs::perms::group_all, fs::perm_options::replace);
    EXPECT_EQ(PosixProcessControl::lockFolder(), "");
    LockAttempt attempt = control.tryLock("TorvoMutex");
    EXPECT_EQ(attempt.lock, nullptr);
    // Tells "no lock could be tried" apart from "somebody else holds it".
    EXPECT_FALSE(attempt.heldElsewhere);

    // A link in its place, even to a private folder.
    fs::remove_all(own);
    fs::create_directories(root / "elsewhere");
    fs::permissions(root / "elsewhere", fs::perms::owner_all, fs::perm_options::replace);
    // The target is itself private, so a check that follows the link would find nothing wrong; the
    // link itself has to be noticed.
    fs::create_directory_symlink(root / "elsewhere", own);
    EXPECT_EQ(PosixProcessControl::lockFolder(), "");
}

TEST_F(ProcessControlTest, TheProgramGetsItsArgumentsWordForWordInItsFolder)
{
    fs::create_directories(root / "Install Folder");
    // The first entry is argv[0], which "$@" leaves out, so the output starts at --screensaver. A
    // shell in between would expand $HOME, trip over the quotes or lose the empty last argument.
    const std::vector<Text> arguments = {"astrava", "--screensaver", "--map", "Neue Welt.sxmap", "$HOME", "a\"b'c", ""};
    EXPECT_TRUE(control.runAndWait(recorder().c_str(), arguments, (root / "Install Folder").c_str()));
    EXPECT_EQ(output(), (root / "Install Folder").string() + "\n[--screensaver]\n[--map]\n[Neue Welt.sxmap]\n[$HOME]\n[a\"b'c]\n[]\n");
}

TEST_F(ProcessControlTest, ItWaitsUntilTheProgramHasEnded)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(control.runAndWait(recorder("sleep 0.3\necho done >> '" + (root / "out").string() + "'\n").c_str(),
                                   {"record"}, root.c_str()));
    // Only a lower bound, since a loaded machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_NE(output().find("done"), std::string::npos);
}

TEST_F(ProcessControlTest, AProgramThatCannotStartIsReported)
{
    EXPECT_FALSE(control.runAndWait((root / "missing").c_str(), {"missing"}, root.c_str()));
    // The script itself can run here, so only the missing folder can cause the failure.
    EXPECT_FALSE(control.runAndWait(recorder().c_str(), {"record"}, (root / "no folder").c_str()));
    fs::path plain = root / "plain";
    // A new file gets no execute permission from the stream.
    std::ofstream(plain) << "not a program";
    EXPECT_FALSE(control.runAndWait(plain.c_str(), {"plain"}, root.c_str()));
}

// Three processes take part: the test signals the waiter, and the waiter has to end and collect
// the program before runAndWait returns.
TEST_F(ProcessControlTest, ASignalThatEndsTheWaiterEndsTheProgramFirst)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A process id left from the previous round would end the polling below too early.
        fs::remove(root / "pid");
        // The program notes its process id and then would sleep for a minute.
        const fs::path script = root / "sleeper";
        // The rename makes the id appear complete or not at all. exec keeps the process id, so the
        // noted one is that of the sleep itself.
        std::ofstream(script) << "#!/bin/sh\necho $$ > '" << (root / "pid.tmp").string() << "'\nmv '"
                              << (root / "pid.tmp").string() << "' '" << (root / "pid").string() << "'\nexec sleep 60\n";
        fs::permissions(script, fs::perms::owner_all);
        const pid_t waiter = ::fork();
        ASSERT_GE(waiter, 0);
        if (waiter == 0) {
            PosixProcessControl own;
            own.runAndWait(script.c_str(), {"sleeper"}, root.c_str());
            ::_exit(7); // reached only after the program ended
        }
        pid_t program = 0;
        // Polls for about five seconds at most; a missing file leaves the id at 0.
        for (int i = 0; i < 500 && program == 0; ++i) {
            std::ifstream in(root / "pid");
            in >> program;
            if (program == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(program, 0);
        const auto start = std::chrono::steady_clock::now();
        ::kill(waiter, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
        // Far below the minute of sleep, so the program cannot simply have run out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // Status 7 shows that runAndWait returned; a waiter killed by the signal would fail
        // WIFEXITED.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
        // Signal 0 only asks whether the process exists. An uncollected zombie still does, so this
        // also proves the waiter reaped it.
        EXPECT_NE(::kill(program, 0), 0); // gone, and collected by the waiter
    }
}
