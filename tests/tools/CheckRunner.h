#pragma once

// Runs the built checker and captures what it prints.

#include <gtest/gtest.h>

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

// Runs the checker with `arguments` and expects its exit code and its whole output.
inline void expectCheck(const std::string& arguments, int exitCode, const std::string& output)
{
    CheckRun run = runCheck(arguments);
    EXPECT_EQ(run.exitCode, exitCode) << arguments;
    EXPECT_EQ(run.output, output) << arguments;
}

inline std::string fixture(const std::string& name) { return std::string(ASTRAVA_TEST_DATA) + "/" + name; }
