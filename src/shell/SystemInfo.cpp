/*
 * Builds the system description as one tab-separated text. systemInfo gathers the facts and asks
 * the services for the adapter, then hands both to appendSystemInfo, which writes the sections in
 * a fixed order and leaves the formatting of processors and operating system to helpers. The same
 * code serves the plain and the rich form: rich adds control bytes, plain adds extra tabs after
 * some labels.
 */
#include "shell/SystemInfo.h"

#include "foundation/NumberFormat.h"
#include "shell/ShellServices.h"

#include <cmath>

namespace {

// These control bytes share the text with Latin-1 characters such as \xA9 and \xF6. They lie below
// \xA0, where Latin-1 has no printable characters, so the two cannot be confused.
constexpr char StyleRegular = '\x80';
constexpr char StyleBold = '\x81';
constexpr char Rule = '\x85';
constexpr char TableStart = '\x86';
constexpr char TableEnd = '\x87';

// The operating system: the distribution's name, then the kernel's name and release.
void appendOperatingSystem(Text& t, const SystemFacts& facts)
{
    bool haveKernel = !facts.kernelName.isEmpty();
    if (facts.osName.isEmpty() && !haveKernel) {
        t.append("unbekannt");
        return;
    }
    t.append(facts.osName);
    if (haveKernel) {
        if (!facts.osName.isEmpty())
            t.append(' ');
        t.append(facts.kernelName);
        if (!facts.kernelRelease.isEmpty()) {
            t.append(' ');
            t.append(facts.kernelRelease);
        }
    }
}

// Gives "Name (~2.4 GHz)", "Name" or "~2.4 GHz", depending on which facts are there; the brackets
// appear only when both are. The caller skips a processor with neither.
void appendProcessor(Text& t, const ProcessorFacts& p)
{
    t.append("Prozessor:\t");
    if (p.hasName) {
        Text name = p.name;
        int tm = name.find("(tm)");
        if (tm >= 0)
            name.replace(tm, 4, "");
        t.append(name);
        if (p.hasMhz)
            t.append(" (");
    }
    if (p.hasMhz) {
        appendProcessorClock(t, p.mhz);
        if (p.hasName)
            t.append(')');
    }
    t.append('\n');
}

} // namespace

uint32_t snapProcessorMhz(uint32_t mhz)
{
    // One step of x is 33 1/3 MHz, so 0.15 is 5 MHz. 2396 gives 71.88, rounds to 72 and becomes
    // 2400; 2390 gives 71.7 and stays as it is. The factor is slightly above 33 1/3 so that 72
    // steps truncate to 2400, not 2399.
    double x = mhz * 0.03;
    double f = x - std::floor(x);
    if (f < 0.15 || f > 0.85)
        return static_cast<uint32_t>(std::trunc(std::floor(x + 0.5) * 33.33334));
    return mhz;
}

void appendProcessorClock(Text& t, uint32_t mhz)
{
    // Snapped before the unit is chosen: 996 MHz becomes 1000 and is therefore shown in GHz.
    uint32_t clock = snapProcessorMhz(mhz);
    t.append('~');
    if (clock >= 1000) {
        appendReal(t, clock * 0.001, 3, false);
        t.append(" GHz");
    } else {
        appendUnsigned(t, clock);
        t.append(" MHz");
    }
}

void appendSystemInfo(Text& t, bool rich, const SystemFacts& facts, const AdapterDescription* adapter)
{
    if (rich)
        t.append(StyleBold);
    t.append("Astrava\t");
    if (!rich)
        t.append('\t');
    t.append("Sternkarten-Betrachter, \xA9 Velmar\n");

    if (rich)
        t.append(StyleRegular);
    t.append("Version:\t");
    if (!rich)
        t.append('\t');
    t.append("1.2.1.20 (Release 2.1) / 7-Oct-2005\n\n");

    if (rich) {
        t.append(TableEnd);
        t.append('\n');
        t.append(Rule);
        t.append('\n');
        t.append(TableStart);
        t.append('*');
    }

    t.append("Computername:\t");
    if (facts.hasComputerName)
        t.append(facts.computerName);
    t.append('\n');
    t.append("Benutzername:\t");
    if (facts.hasUserName)
        t.append(facts.userName);
    t.append("\n\n");

    int processors = 0;
    for (const ProcessorFacts& p : facts.processors) {
        // Counts entries without name or clock too, so at most the first MaxProcessors entries are
        // looked at.
        if (processors++ == SystemFacts::MaxProcessors)
            break;
        if (p.hasName || p.hasMhz)
            appendProcessor(t, p);
    }

    if (!facts.biosVersion.isEmpty()) {
        t.append("BIOS:        \t");
        t.append(facts.biosVersion);
        if (!facts.biosDate.isEmpty()) {
            t.append(" (");
            t.append(facts.biosDate);
            t.append(')');
        }
        t.append('\n');
    }

    t.append("Betriebssystem:\t");
    appendOperatingSystem(t, facts);
    t.append("\n\n");

    if (adapter != nullptr) {
        t.append("Grafikkarte:\t");
        t.append(adapter->description);
        t.append('\n');
        if (!facts.videoBiosVersion.isEmpty()) {
            t.append("Video-BIOS:  \t");
            t.append(facts.videoBiosVersion);
            if (!facts.videoBiosDate.isEmpty()) {
                t.append(" (");
                t.append(facts.videoBiosDate);
                t.append(')');
            }
            t.append('\n');
        }
        t.append("Treiber:\t");
        if (!rich)
            t.append('\t');
        t.append(adapter->driver);
        t.append('\n');
        t.append("Aufl\xF6sung:\t");
        t.append(adapter->modeText);
        t.append('\n');
        // The literal is split because 'e' is a hexadecimal digit and would otherwise be read as
        // part of the \xDF escape.
        t.append("max. Texturgr\xF6\xDF" "e:\t");
        appendInt(t, adapter->maxTextureSize);
        t.append('\n');
    }
}

void systemInfo(Text& t, bool rich, const ShellServices& services)
{
    SystemFacts facts;
    gatherSystemFacts(facts);
    AdapterDescription adapter;
    // An empty std::function throws when called, hence the test first. When nothing was described,
    // the null pointer passed on drops the graphics lines.
    const bool described = services.describeAdapter && services.describeAdapter(adapter);
    appendSystemInfo(t, rich, facts, described ? &adapter : nullptr);
}
