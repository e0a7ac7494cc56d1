#pragma once

// Runs the built checker and captures what it prints.

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct CheckRun {
    std::string output;
    int exitCode = -1;
};

inline CheckRun runCheck(const std::string& arguments)
{
    CheckRun run;
    std::string command = std::string(ASTRAVA_BUILD_DIR) + "/astrava-check " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string fixture(const std::string& name) { return std::string(ASTRAVA_TEST_DATA) + "/" + name; }
