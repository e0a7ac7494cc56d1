/*
 * Feeds literal text to the parsers for processor, distribution and BIOS facts, then gathers the
 * facts from files, and last starts a real program and queries files and environment variables.
 * Tests that need files build them in a TempFolder. When all facts are gathered, the input paths
 * point into such a folder, so only the host, user and kernel facts come from the running machine.
 * The process tests judge a start by its return value and by the file the program leaves behind,
 * which they have to wait for.
 */
#include "platform/sysinfo/ProcessStart.h"
#include "platform/sysinfo/SystemFacts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns a new folder for one test and removes it with its content when the scope ends, also after a
// failed ASSERT has returned early. Keep it as a local variable: a copy would name the same
// folder, and the first destructor would delete it for both.
struct TempFolder {
    fs::path path;
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "astrava-sysinfo-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so the pattern must be a
        // writable buffer and path may be set only afterwards. ASSERT_NE cannot be used here,
        // because its return statement does not fit a constructor.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~TempFolder() { fs::remove_all(path); }
    // The name may contain subfolders: "dmi/bios_version" first creates "dmi". The temporary
    // stream is closed at the end of its statement, so the content is complete before the code
    // under test opens the file.
    void write(const char* name, const std::string& content) const
    {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << content;
    }
};

// The two clocks lie on either side of the half: 1992.002 rounds down to 1992, 799.6 up to 800.
// GatheredFromGivenFiles counts these blocks too, so adding one changes the result of both tests.
const char* const X86CpuInfo =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n"
    "cpu MHz\t\t: 1992.002\n"
    "cache size\t: 8192 KB\n"
    "\n"
    "processor\t: 1\n"
    "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n"
    "cpu MHz\t\t: 799.6\n"
    "\n";

TEST(CpuInfo, NamesAndClocks)
{
    auto cpus = parseCpuInfo(X86CpuInfo);
    ASSERT_EQ(cpus.size(), 2u);
    EXPECT_TRUE(cpus[0].hasName);
    EXPECT_STREQ(cpus[0].name.c_str(), "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");
    EXPECT_TRUE(cpus[0].hasMhz);
    EXPECT_EQ(cpus[0].mhz, 1992u);
    EXPECT_EQ(cpus[1].mhz, 800u); // nearest whole MHz
}

// Only a lower-case "processor" line opens an entry. A "Processor" line ahead of it has no entry
// to name, while one inside the block does name it. "model name" beats "cpu" even when it comes
// later, and the powerpc "clock" line does not count as a clock.
TEST(CpuInfo, OtherArchitectures)
{
    // The count covers the whole text; the name and clock fields describe the first processor
    // only.
    struct Case {
        const char* name;
        const char* text;
        size_t count;
        bool hasName;
        const char* cpuName;
        bool hasMhz;
    } const cases[] = {
        // arm64: no name and no clock in the file
        {"arm64", "processor\t: 0\nBogoMIPS\t: 48.00\nCPU part\t: 0xd08\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\n",
         2, false, "", false},
        // old ARM kernels name the processor in a "Processor" line
        {"old arm", "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\nBogoMIPS\t: 38.40\n", 1, false, "", false},
        {"old arm in block", "processor\t: 0\nProcessor\t: ARMv7 Processor rev 4 (v7l)\n", 1, true,
         "ARMv7 Processor rev 4 (v7l)", false},
        {"mips", "processor\t\t: 0\ncpu model\t\t: MIPS 24Kc V7.4\n", 1, true, "MIPS 24Kc V7.4", false},
        {"powerpc", "processor\t: 0\ncpu\t\t: POWER9 (raw), altivec supported\nclock\t\t: 2166.000000MHz\n", 1, true,
         "POWER9 (raw), altivec supported", false},
        {"model name wins", "processor : 0\ncpu : generic\nmodel name : Real Name\n", 1, true, "Real Name", false},
        {"unreadable clock", "processor : 0\nmodel name : A\ncpu MHz : unknown\n", 1, true, "A", false},
        {"no trailing newline", "processor : 0\nmodel name : A\ncpu MHz : 3000.4", 1, true, "A", true},
        {"empty", "", 0, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cpus = parseCpuInfo(c.text);
        ASSERT_EQ(cpus.size(), c.count);
        // Without an entry, cpus[0] below would read past the end of the list.
        if (c.count == 0)
            continue;
        EXPECT_EQ(cpus[0].hasName, c.hasName);
        // Compared even when hasName is false: the name must then be empty.
        EXPECT_STREQ(cpus[0].name.c_str(), c.cpuName);
        EXPECT_EQ(cpus[0].hasMhz, c.hasMhz);
    }
}

// Sixteen blocks go in and ten come out. The name at index 9 shows that the first ten are kept and
// the rest dropped.
TEST(CpuInfo, AtMostTenProcessors)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += "processor : " + std::to_string(i) + "\nmodel name : CPU " + std::to_string(i) + "\n\n";
    auto cpus = parseCpuInfo(text);
    ASSERT_EQ(cpus.size(), 10u);
    EXPECT_STREQ(cpus[9].name.c_str(), "CPU 9");
}

// PRETTY_NAME wins; without it NAME and VERSION are joined by a blank, and NAME may stand alone.
// Either kind of quote is removed and backslash escapes are resolved. The UTF-8 pair C3 BC comes
// out as the single byte FC.
TEST(OsRelease, Names)
{
    struct Case {
        const char* text;
        const char* name;
    } const cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION='39 (Workstation)'\n", "Fedora 39 (Workstation)"},
        {"NAME=Arch\n", "Arch"},
        {"# comment\n\n  PRETTY_NAME=\"A \\\"quoted\\\" \\\\ name\"  \n", "A \"quoted\" \\ name"},
        {"PRETTY_NAME=\"Linux f\xC3\xBCr alle\"\n", "Linux f\xFCr alle"},
        {"ID=debian\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Text name = parseOsRelease(c.text);
        EXPECT_STREQ(name.c_str(), c.name) << c.text;
    }
}

TEST(Bios, FromTheDmiFolder)
{
    // A null input means that the file is not written at all. Vendor and version are joined by one
    // blank, which is left out when either is missing, and a file holding only blanks counts as
    // missing.
    struct Case {
        const char* vendor;
        const char* version;
        const char* date;
        const char* shownVersion;
        const char* shownDate;
    } const cases[] = {
        {"American Megatrends Inc.\n", "1.23\n", "07/15/2019\n", "American Megatrends Inc. 1.23", "07/15/2019"},
        {nullptr, "1.23\n", nullptr, "1.23", ""},
        {"SeaBIOS\n", nullptr, "04/01/2014\n", "SeaBIOS", "04/01/2014"},
        {"  \n", "  \n", nullptr, "", ""},
        {nullptr, nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        TempFolder dmi;
        if (c.vendor)
            dmi.write("bios_vendor", c.vendor);
        if (c.version)
            dmi.write("bios_version", c.version);
        if (c.date)
            dmi.write("bios_date", c.date);
        // Filled beforehand to show that readBios replaces both outputs even if it finds no file.
        Text version = "old", date = "old";
        readBios(dmi.path.c_str(), version, date);
        EXPECT_STREQ(version.c_str(), c.shownVersion);
        EXPECT_STREQ(date.c_str(), c.shownDate);
    }
}

TEST(SystemFacts, GatheredFromGivenFiles)
{
    TempFolder root;
    root.write("cpuinfo", X86CpuInfo);
    root.write("dmi/bios_version", "2.0\n");
    root.write("os-release", "PRETTY_NAME=\"Testix 1\"\n");
    // Named strings keep the c_str() pointers below valid until the facts are gathered; a
    // temporary would be gone after its own statement.
    std::string cpu = (root.path / "cpuinfo").string();
    std::string dmi = (root.path / "dmi").string();
    std::string os = (root.path / "os-release").string();
    // This file is never written, so the name "Testix 1" can only come from the fallback path.
    std::string none = (root.path / "none").string();
    SystemFactPaths paths;
    paths.cpuInfo = cpu.c_str();
    paths.dmiFolder = dmi.c_str();
    paths.osRelease = none.c_str();
    paths.osReleaseFallback = os.c_str();
    SystemFacts facts;
    gatherSystemFacts(facts, paths);
    EXPECT_EQ(facts.processors.size(), 2u);
    EXPECT_STREQ(facts.biosVersion.c_str(), "2.0");
    EXPECT_STREQ(facts.osName.c_str(), "Testix 1");
    // One byte less than the buffer is offered, so the last zero stays and ends even a name that
    // was cut off.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_TRUE(facts.hasComputerName);
    EXPECT_STREQ(facts.computerName.c_str(), host);
    EXPECT_TRUE(facts.hasUserName);
    EXPECT_FALSE(facts.userName.isEmpty());
    EXPECT_FALSE(facts.kernelName.isEmpty());
    EXPECT_FALSE(facts.kernelRelease.isEmpty());
}

TEST(SystemFacts, UnreadableFilesLeaveFactsEmpty)
{
    SystemFactPaths paths;
    paths.cpuInfo = "/nonexistent/cpuinfo";
    paths.dmiFolder = "/nonexistent";
    paths.osRelease = "/nonexistent/os-release";
    paths.osReleaseFallback = "/nonexistent/os-release";
    SystemFacts facts;
    // Gathering into a used object must clear what it cannot read, or the old name would survive.
    facts.osName = "stale";
    gatherSystemFacts(facts, paths);
    EXPECT_TRUE(facts.processors.empty());
    EXPECT_TRUE(facts.biosVersion.isEmpty());
    EXPECT_TRUE(facts.osName.isEmpty());
}

// Returns as soon as the file exists and gives up after 500 waits of 10 ms, about 5 seconds. It
// tells nothing about the content, which may still be unwritten.
bool waitForFile(const fs::path& p)
{
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(p))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ProcessStart, ArgumentsReachTheProgramAsOneWordEach)
{
    // A name a shell would split and act on: with no shell in between it is one file name.
    TempFolder dir;
    fs::path target = dir.path / "a b; touch injected $(x) 'q'.html";
    Text touchProgram;
    ASSERT_TRUE(isRegularFile("/usr/bin/touch") || isRegularFile("/bin/touch"));
    touchProgram = isRegularFile("/usr/bin/touch") ? "/usr/bin/touch" : "/bin/touch";
    // The first word is the program's own name, the second its one real argument. The temporary
    // string behind c_str() lives until the whole expression has ended, thus through the call.
    ASSERT_TRUE(startDetachedProcess(touchProgram, {"touch", target.string().c_str()}));
    EXPECT_TRUE(waitForFile(target));
    EXPECT_FALSE(fs::exists(dir.path / "injected"));
    // A relative name made by a shell would land in the working directory, so that is checked as
    // well as the temporary folder. Both checks follow the wait, when touch has already done its
    // work.
    EXPECT_FALSE(fs::exists("injected"));
}

TEST(ProcessStart, FailuresAreReported)
{
    EXPECT_FALSE(startDetachedProcess("/nonexistent/program", {"program"}));
    EXPECT_FALSE(startDetachedProcess("", {"x"}));
    TempFolder dir;
    // A file made by ofstream gets no execute permission, so the start fails although the script
    // line is valid.
    dir.write("not-executable", "#!/bin/sh\n");
    EXPECT_FALSE(startDetachedProcess((dir.path / "not-executable").string().c_str(), {"x"}));
}

TEST(ProcessStart, RegularFilesAndEnvironment)
{
    TempFolder dir;
    dir.write("f", "x");
    EXPECT_TRUE(isRegularFile((dir.path / "f").string().c_str()));
    EXPECT_FALSE(isRegularFile(dir.path.string().c_str()));
    EXPECT_FALSE(isRegularFile((dir.path / "g").string().c_str()));
    ASSERT_EQ(setenv("ASTRAVA_TEST_VARIABLE", "wert", 1), 0);
    Text value;
    EXPECT_TRUE(environmentVariable("ASTRAVA_TEST_VARIABLE", value));
    EXPECT_STREQ(value.c_str(), "wert");
    // The environment belongs to the whole test process, so the variable must not stay behind for
    // later tests.
    unsetenv("ASTRAVA_TEST_VARIABLE");
    EXPECT_FALSE(environmentVariable("ASTRAVA_TEST_VARIABLE", value));
}

} // namespace
