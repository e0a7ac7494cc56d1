// The system description with the display adapter's lines, as the program's services give them.

#include "app/Services.h"
#include "graphics/DisplayAdapter.h"
#include "shell/ShellServices.h"
#include "shell/SystemInfo.h"
#include "support/FakeProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Clocks close to a full hundred snap to it before the unit is chosen: 1004 becomes 1000 and shows
// as 1 GHz, while 1006 is too far off and stays 1,006. For the same reason 999 already shows as 1
// GHz. The decimal sign is a comma and trailing zeros are dropped, as in 2899 giving 2,9.
TEST(SystemInfo, ProcessorClockSnapping)
{
    struct Case {
        uint32_t mhz;
        const char* shown;
    } const cases[] = {
        {1999, "~2 GHz"},      {1015, "~1,015 GHz"}, {800, "~800 MHz"},    {1000, "~1 GHz"},
        {999, "~1 GHz"},       {733, "~733 MHz"},    {866, "~866 MHz"},    {450, "~450 MHz"},
        {2893, "~2,893 GHz"},  {2899, "~2,9 GHz"},   {3333, "~3,333 GHz"}, {3301, "~3,3 GHz"},
        {1004, "~1 GHz"},      {1006, "~1,006 GHz"}, {0, "~0 MHz"},        {12345, "~12,345 GHz"},
    };
    for (const auto& c : cases) {
        Text t;
        appendProcessorClock(t, c.mhz);
        EXPECT_STREQ(t.c_str(), c.shown) << c.mhz;
    }
}

// The four processors cover name with clock, name alone, clock alone and neither. The values
// reappear in MachineLines, so a change here needs the same change there.
SystemFacts sampleFacts()
{
    SystemFacts f;
    f.hasComputerName = true;
    f.computerName = "sternwarte";
    f.hasUserName = true;
    f.userName = "tycho";
    ProcessorFacts cpu;
    cpu.hasName = true;
    cpu.name = "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz";
    cpu.hasMhz = true;
    cpu.mhz = 1999;
    f.processors.push_back(cpu);
    ProcessorFacts nameOnly;
    nameOnly.hasName = true;
    // Only the first lower-case (tm) is taken out, giving Foo Bar(tm); the (TM) in the Intel name
    // above stays.
    nameOnly.name = "Foo(tm) Bar(tm)";
    f.processors.push_back(nameOnly);
    ProcessorFacts clockOnly;
    clockOnly.hasMhz = true;
    clockOnly.mhz = 800;
    f.processors.push_back(clockOnly);
    f.processors.push_back(ProcessorFacts{}); // neither: no line
    f.biosVersion = "American Megatrends Inc. 1.23";
    f.biosDate = "07/15/2019";
    f.osName = "Debian GNU/Linux 12 (bookworm)";
    f.kernelName = "Linux";
    f.kernelRelease = "6.1.0-18-amd64";
    return f;
}

// Expected text for sampleFacts, shared by the plain and the rich form, which must agree in this
// part byte for byte, including the padding after the BIOS label.
const char* const MachineLines =
    "Computername:\tsternwarte\n"
    "Benutzername:\ttycho\n\n"
    "Prozessor:\tIntel(R) Core(TM) i7-8550U CPU @ 1.80GHz (~2 GHz)\n"
    "Prozessor:\tFoo Bar(tm)\n"
    "Prozessor:\t~800 MHz\n"
    "BIOS:        \tAmerican Megatrends Inc. 1.23 (07/15/2019)\n"
    "Betriebssystem:\tDebian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64\n\n";

struct InfoFixture {
    DisplayAdapter adapter;
    // Not owned: the adapter holds the probe, and this pointer lets a test change its answers
    // between calls.
    FakeProbe* probe;

    InfoFixture()
    {
        auto p = std::make_unique<FakeProbe>();
        probe = p.get();
        adapter.setProbe(std::move(p));
    }
    // The text starts with a word of its own to show that the description is appended and earlier
    // content kept. Without an adapter, or when describeAdapter fails, a null description is
    // passed and the graphics lines drop out.
    std::string info(bool rich, const SystemFacts& facts, bool withAdapter = true)
    {
        Text t = "vorher:";
        AdapterDescription description;
        const bool described = withAdapter && describeAdapter(adapter, description);
        appendSystemInfo(t, rich, facts, described ? &description : nullptr);
        return t.c_str();
    }
};

TEST(SystemInfo, PlainForm)
{
    InfoFixture f;
    // The first operand is a std::string so that + joins text and not pointers. The literal breaks
    // after \xDF because a following e would be read as another hex digit. In the resolution line,
    // 24 counts the colour bits of X8R8G8B8 and 32 the stored ones.
    std::string expected = std::string("vorher:")
        + "Astrava\t\tSternkarten-Betrachter, \xA9 Velmar\n"
        + "Version:\t\t1.2.1.20 (Release 2.1) / 7-Oct-2005\n\n"
        + MachineLines
        + "Grafikkarte:\tllvmpipe (LLVM 15.0.6, 256 bits)\n"
        + "Treiber:\t\tMesa, Version 22.3.6.0\n"
        + "Aufl\xF6sung:\t1920 \xD7 1080, 24 (32) Bit (X8R8G8B8)\n"
        + "max. Texturgr\xF6\xDF" "e:\t8192\n";
    EXPECT_EQ(f.info(false, sampleFacts()), expected);
}

TEST(SystemInfo, RichForm)
{
    InfoFixture f;
    // Differs from the plain form by the extra bytes before the machine lines and by one tab
    // instead of two after Astrava, Version and Treiber.
    std::string expected = std::string("vorher:")
        + "\x81" "Astrava\tSternkarten-Betrachter, \xA9 Velmar\n"
        + "\x80" "Version:\t1.2.1.20 (Release 2.1) / 7-Oct-2005\n\n"
        + "\x87\n\x85\n\x86*"
        + MachineLines
        + "Grafikkarte:\tllvmpipe (LLVM 15.0.6, 256 bits)\n"
        + "Treiber:\tMesa, Version 22.3.6.0\n"
        + "Aufl\xF6sung:\t1920 \xD7 1080, 24 (32) Bit (X8R8G8B8)\n"
        + "max. Texturgr\xF6\xDF" "e:\t8192\n";
    EXPECT_EQ(f.info(true, sampleFacts()), expected);
}

TEST(SystemInfo, MissingFactsLeaveTheirLinesOut)
{
    InfoFixture f;
    SystemFacts facts; // nothing could be read
    // Computer and user keep their labels with an empty value, the operating system falls back to
    // unbekannt, and the processor and BIOS lines vanish.
    std::string expected = std::string("vorher:")
        + "Astrava\t\tSternkarten-Betrachter, \xA9 Velmar\n"
        + "Version:\t\t1.2.1.20 (Release 2.1) / 7-Oct-2005\n\n"
        + "Computername:\t\n"
        + "Benutzername:\t\n\n"
        + "Betriebssystem:\tunbekannt\n\n";
    EXPECT_EQ(f.info(false, facts, false), expected);
}

TEST(SystemInfo, GraphicsLinesOnlyWithAnAdapter)
{
    InfoFixture f;
    f.probe->createOk = false;
    std::string noGraphics = f.info(false, sampleFacts());
    EXPECT_EQ(noGraphics.find("Grafikkarte"), std::string::npos);
    EXPECT_EQ(noGraphics.substr(noGraphics.size() - 2), "\n\n");

    // An adapter that was created but is unusable is still described.
    f.probe->createOk = true;
    // The same adapter is asked again after its failure, so that failure must not be remembered.
    f.probe->modeOk = false;
    std::string unusable = f.info(false, sampleFacts());
    EXPECT_NE(unusable.find("Aufl\xF6sung:\t\n"), std::string::npos);
}

TEST(SystemInfo, VideoBiosWhenKnown)
{
    InfoFixture f;
    SystemFacts facts = sampleFacts();
    facts.videoBiosVersion = "VGA 1.0";
    facts.videoBiosDate = "01/02/03";
    std::string s = f.info(false, facts);
    EXPECT_NE(s.find("Grafikkarte:\tllvmpipe (LLVM 15.0.6, 256 bits)\nVideo-BIOS:  \tVGA 1.0 (01/02/03)\nTreiber:"),
              std::string::npos);
}

TEST(SystemInfo, OperatingSystemLine)
{
    struct Case {
        const char* osName;
        const char* kernelName;
        const char* release;
        const char* line;
    } const cases[] = {
        {"Debian GNU/Linux 12 (bookworm)", "Linux", "6.1.0", "Debian GNU/Linux 12 (bookworm) Linux 6.1.0"},
        {"", "Linux", "6.1.0", "Linux 6.1.0"},
        {"Fedora Linux 39", "", "", "Fedora Linux 39"},
        {"", "", "", "unbekannt"},
    };
    for (const auto& c : cases) {
        InfoFixture f;
        SystemFacts facts;
        facts.osName = c.osName;
        facts.kernelName = c.kernelName;
        facts.kernelRelease = c.release;
        std::string s = f.info(false, facts, false);
        // Label, tab and closing blank line are part of the search, so a stray space left by an
        // empty part would make it fail.
        EXPECT_NE(s.find(std::string("Betriebssystem:\t") + c.line + "\n\n"), std::string::npos) << c.line;
    }
}

TEST(SystemInfo, AtMostTenProcessors)
{
    InfoFixture f;
    SystemFacts facts;
    for (int i = 0; i < 12; ++i) {
        ProcessorFacts p;
        p.hasMhz = true;
        p.mhz = 800;
        facts.processors.push_back(p);
    }
    std::string s = f.info(false, facts, false);
    size_t count = 0;
    // The next search starts one past the last hit; starting at the hit itself would find it again
    // without end.
    for (size_t at = s.find("Prozessor:"); at != std::string::npos; at = s.find("Prozessor:", at + 1))
        ++count;
    EXPECT_EQ(count, 10u);
}

TEST(SystemInfo, OfThisMachine)
{
    // The real gathering: the fixed parts and the lines that are always there.
    Text t;
    ShellServices services;
    systemInfo(t, false, services);
    std::string s = t.c_str();
    // Real values differ from machine to machine, so only labels are checked. rfind with position
    // 0 can match nowhere but at the very start.
    EXPECT_EQ(s.rfind("Astrava\t\t", 0), 0u);
    EXPECT_NE(s.find("\nComputername:\t"), std::string::npos);
    EXPECT_NE(s.find("\nBenutzername:\t"), std::string::npos);
    EXPECT_NE(s.find("\nBetriebssystem:\t"), std::string::npos);
}

} // namespace
