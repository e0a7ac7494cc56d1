#include "platform/process/PosixProcessControl.h"

#include "foundation/Encoding.h"
#include "platform/process/ArgumentVector.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class FileLock final : public NamedLock {
public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); } // closing the last descriptor drops the flock

private:
    int fd_;
};

bool isOwnPrivateFolder(const std::string& path, bool privateWanted)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return !privateWanted || (st.st_mode & 077) == 0;
}

// The program being waited for; the signal handler passes signals on to it. A signal handler
// can reach nothing but a process-wide value.
std::atomic<pid_t> runningChild{0};

extern "C" void passSignalOn(int signal)
{
    const pid_t child = runningChild.load();
    if (child > 0)
        ::kill(child, signal);
}

constexpr int passedSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

} // namespace

std::string PosixProcessControl::lockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && isOwnPrivateFolder(runtime, false))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    folder += "/astrava-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700); // may exist already; checked below either way
    return isOwnPrivateFolder(folder, true) ? folder : std::string();
}

LockAttempt PosixProcessControl::tryLock(const char* name)
{
    LockAttempt attempt;
    const std::string folder = lockFolder();
    if (folder.empty())
        return attempt;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return attempt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        attempt.heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return attempt;
    }
    attempt.lock = std::make_unique<FileLock>(fd);
    return attempt;
}

bool PosixProcessControl::runAndWait(const Text& programPath, const std::vector<Text>& arguments, const Text& workingFolder)
{
    const std::string program = cp1252ToUtf8(programPath.c_str());
    const std::string folder = cp1252ToUtf8(workingFolder.c_str());
    ArgumentVector argv(program, arguments);

    // The signals to pass on are blocked from before the start until the child's id is known,
    // so none can slip by in between; the pending ones arrive when the mask is restored.
    sigset_t passed;
    sigemptyset(&passed);
    struct sigaction previous[std::size(passedSignals)];
    for (size_t i = 0; i < std::size(passedSignals); ++i) {
        ::sigaction(passedSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN) // a signal ignored here (nohup) stays ignored
            sigaddset(&passed, passedSignals[i]);
    }
    sigset_t original;
    ::sigprocmask(SIG_BLOCK, &passed, &original);
    struct sigaction handler = {};
    handler.sa_handler = passSignalOn;
    handler.sa_mask = passed;
    for (int signal : passedSignals) {
        if (sigismember(&passed, signal))
            ::sigaction(signal, &handler, nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&attributes, &original);
    posix_spawnattr_setsigdefault(&attributes, &passed);

    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.argv(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (started)
        runningChild.store(pid);
    ::sigprocmask(SIG_SETMASK, &original, nullptr);

    if (started) {
        // Waited for without collecting it first: until it is collected its process id cannot be
        // given to another process, so a late signal cannot reach a stranger.
        siginfo_t info;
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        runningChild.store(0);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (size_t i = 0; i < std::size(passedSignals); ++i) {
        if (sigismember(&passed, passedSignals[i]))
            ::sigaction(passedSignals[i], &previous[i], nullptr);
    }
    return started;
}
