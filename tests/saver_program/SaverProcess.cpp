/*
 * Runs the built launcher as a separate process inside a temporary folder tree and lets tests see
 * what it passed on. The constructor lays out the tree, makeInstallFolder and writeSettings fill
 * it, start spawns the launcher with an environment that points there, and wait collects its exit
 * code. The viewer is a shell script that appends to a record file. The tree goes away with the
 * object, so processes should have ended by then.
 */
#include "saver_program/SaverProcess.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

extern char** environ;

// A file that cannot be opened gives an empty string, which waitForRecord relies on while the
// viewer has not yet written anything.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

SaverWorld::SaverWorld(const std::string& name, const std::string& display) : display_(display)
{
    root = fs::temp_directory_path() / ("astrava-saver-run-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    fs::create_directories(root / "config");
    fs::create_directories(root / "runtime");
    // The XDG base directory specification requires a runtime folder that only its owner can
    // access.
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    install = root / "Astrava Install";
}

SaverWorld::~SaverWorld()
{
    fs::remove_all(root);
}

void SaverWorld::makeInstallFolder(const std::vector<std::string>& maps, bool lingers)
{
    fs::create_directories(install / "Maps");
    const std::string record = (root / "record").string();
    std::ofstream script(install / "astrava");
    // The quoted "$@" keeps an argument with blanks whole: "Neue Welt.sxmap" is recorded as one
    // bracketed line, not two.
    script << "#!/bin/sh\n"
           << "{ echo start; pwd; for a in \"$@\"; do echo \"[$a]\"; done; } >> '" << record << "'\n";
    // The script looks for the release file in its working folder, so it finds it only when
    // started in the install folder. Without a release it gives up after 400 sleeps of 0.05 s,
    // about 20 s.
    if (lingers)
        script << "i=0; while [ ! -e release ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n";
    // Closing flushes the text and ends the write access; Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    fs::permissions(install / "astrava", fs::perms::owner_all);
    for (const std::string& map : maps)
        std::ofstream(install / "Maps" / map) << "<sxmap/>";
}

std::string SaverWorld::settingsFile() const
{
    return (root / "config" / "Velmar" / "Astrava.conf").string();
}

void SaverWorld::writeSettings(const std::string& path, const std::string& map)
{
    fs::create_directories(root / "config" / "Velmar");
    std::ofstream out(settingsFile());
    out << "[General]\n";
    if (!path.empty())
        out << "path=" << path << "\n";
    if (!map.empty())
        out << "screenSaverMap=" << map << "\n";
}

pid_t SaverWorld::start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // rfind at position 0 is a prefix test. Inherited values are dropped so that each name
        // occurs once, with the value added below.
        if (v.rfind("XDG_CONFIG_HOME=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
            v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
    if (display_.empty())
        env.push_back("QT_QPA_PLATFORM=offscreen");
    else
        env.push_back("DISPLAY=" + display_);
    // The pointers lead into the strings of env, so they are taken only once env is complete;
    // growing it could move the strings.
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    std::string program = std::string(ASTRAVA_BUILD_DIR) + "/AstravaSaver";
    std::vector<std::string> words = {"AstravaSaver"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

int SaverWorld::wait(pid_t pid, int seconds)
{
    // start returns -1 on failure, and waitpid would take -1 to mean any child.
    if (pid <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // SIGKILL cannot be caught, so the blocking waitpid after it returns and leaves no zombie.
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SaverWorld::record() const
{
    return readFile(root / "record");
}

bool SaverWorld::waitForRecord(int seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Returns at the first output, when the folder and the arguments may not be recorded yet.
    while (record().empty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void SaverWorld::release() const
{
    // The file stays in place, so a lingering viewer started later ends at once.
    std::ofstream(install / "release") << "go";
}
