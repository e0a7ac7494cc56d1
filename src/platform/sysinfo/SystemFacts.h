#pragma once

// What the system information says about the machine, gathered from Linux: the host name, the
// login, the processors from /proc/cpuinfo, the BIOS from /sys/class/dmi/id, the operating
// system from /etc/os-release and uname. Texts are in the program's code page; a fact that
// cannot be read stays empty (or absent), and its line is left out.

#include "foundation/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct ProcessorFacts {
    bool hasName = false;
    Text name;
    bool hasMhz = false;
    uint32_t mhz = 0; // nearest whole MHz
};

struct SystemFacts {
    bool hasComputerName = false;
    Text computerName;
    bool hasUserName = false;
    Text userName;
    // The first MaxProcessors processors in kernel order, also those without name and clock.
    std::vector<ProcessorFacts> processors;
    Text biosVersion;                       // vendor and version, joined by a space
    Text biosDate;
    Text videoBiosVersion; // Linux has no source for these; they stay empty
    Text videoBiosDate;
    Text osName;        // the distribution's pretty name
    Text kernelName;    // uname: "Linux"
    Text kernelRelease; // uname: "6.1.0-18-amd64"

    static constexpr int MaxProcessors = 10;
};

// Where the files are read; tests point these at fixtures.
struct SystemFactPaths {
    const char* cpuInfo = "/proc/cpuinfo";
    const char* dmiFolder = "/sys/class/dmi/id";
    const char* osRelease = "/etc/os-release";
    const char* osReleaseFallback = "/usr/lib/os-release";
};

void gatherSystemFacts(SystemFacts& facts, const SystemFactPaths& paths = {});

// The parts, for tests. Input is the file contents as the kernel writes them (UTF-8).
std::vector<ProcessorFacts> parseCpuInfo(std::string_view text);
// PRETTY_NAME, else NAME and VERSION; empty when the file names neither.
Text parseOsRelease(std::string_view text);
// Vendor + ' ' + version and the date from the DMI folder; missing files leave their part out.
void readBios(const char* dmiFolder, Text& version, Text& date);
