/*
 * Starts programs without waiting for them, and answers small questions about the environment and
 * files. Each started child's pid goes into one shared list, which the next start sweeps before it
 * spawns. Paths are converted from the program's code page to UTF-8 for the system calls, and
 * environment values the other way.
 */
#include "platform/sysinfo/ProcessStart.h"

#include "foundation/Encoding.h"
#include "platform/process/ArgumentVector.h"

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Started children that may not have ended yet; each is collected once it has, so that none is
// left behind as a zombie while the program runs.
std::vector<pid_t>& startedChildren()
{
    static std::vector<pid_t> children;
    return children;
}

void collectEndedChildren()
{
    auto& children = startedChildren();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid returns 0 for a child still running, which stays listed; an error means there is
        // nothing left to collect for that pid.
        return r == pid || r < 0;
    });
}

} // namespace

bool startDetachedProcess(const Text& programPath, const std::vector<Text>& arguments)
{
    collectEndedChildren();
    if (programPath.isEmpty())
        return false;

    std::string program = cp1252ToUtf8(programPath.c_str());
    ArgumentVector argv(program, arguments);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.argv(), environ) != 0)
        return false;
    startedChildren().push_back(pid);
    return true;
}

bool environmentVariable(const char* name, Text& value)
{
    // A variable that is set but empty still counts as found.
    const char* v = std::getenv(name);
    if (v == nullptr)
        return false;
    value = utf8ToCp1252(v);
    return true;
}

bool isRegularFile(const Text& path)
{
    struct stat st;
    std::string p = cp1252ToUtf8(path.c_str());
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
