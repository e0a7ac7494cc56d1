/*
 * Collects facts about the machine by reading system files and asking the C library, then converts
 * the texts to the program's code page. gatherSystemFacts resets the result and fills it source by
 * source; one that fails leaves its fields at their defaults and does not stop the rest. The
 * parsers take plain text and the paths are parameters, so each part also works on other files
 * than the system's own.
 */
#include "platform/sysinfo/SystemFacts.h"

#include "foundation/Encoding.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Reads to the end of the stream instead of asking for the size, since files under /proc report a
// size of 0. On failure `out` keeps its old content.
bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        return false;
    out = s.str();
    return true;
}

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view trimmed(std::string_view s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The first line of a small file, trimmed; empty when it cannot be read.
std::string firstLine(const std::string& path)
{
    std::string text;
    if (!readFile(path, text))
        return {};
    std::string_view v = text;
    v = v.substr(0, v.find('\n'));
    return std::string(trimmed(v));
}

// A value of os-release: unquoted, or in double or single quotes with backslash escapes.
std::string unquote(std::string_view v)
{
    v = trimmed(v);
    // The length check keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        char quote = v.front();
        v = v.substr(1, v.size() - 2);
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            // A backslash is dropped and the next character taken literally only within double
            // quotes; as the last character it is kept.
            if (quote == '"' && v[i] == '\\' && i + 1 < v.size())
                ++i;
            out += v[i];
        }
        return out;
    }
    return std::string(v);
}

bool parseMhz(std::string_view value, uint32_t& mhz)
{
    // strtod needs a terminated string, which a view does not promise, hence the copy. Text after
    // the number is ignored, and 2399.998 rounds to 2400.
    std::string s(trimmed(value));
    if (s.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The upper bound keeps the value within uint32_t; `mhz` is untouched when the value is
    // refused.
    if (end == s.c_str() || !std::isfinite(v) || v < 0.0 || v > 4.0e9)
        return false;
    mhz = static_cast<uint32_t>(std::lround(v));
    return true;
}

} // namespace

std::vector<ProcessorFacts> parseCpuInfo(std::string_view text)
{
    // Names in order of preference: x86 and most others, old ARM kernels, MIPS, PowerPC.
    static const char* const nameKeys[] = {"model name", "Processor", "cpu model", "cpu"};
    constexpr int nameKeyCount = 4;

    std::vector<ProcessorFacts> result;
    ProcessorFacts current;
    int currentNameRank = nameKeyCount;
    bool inProcessor = false;
    // Closes the record being filled. It runs at each processor line and once after the loop; at
    // the first processor line nothing is open yet, so nothing is stored. Records beyond
    // MaxProcessors are parsed but dropped.
    auto flush = [&] {
        if (inProcessor && static_cast<int>(result.size()) < SystemFacts::MaxProcessors)
            result.push_back(current);
        current = ProcessorFacts{};
        currentNameRank = nameKeyCount;
    };

    size_t pos = 0;
    // The last line may lack a newline: eol then becomes text.size() and pos goes one past it,
    // which ends the loop.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view key = trimmed(line.substr(0, colon));
        std::string_view value = trimmed(line.substr(colon + 1));
        if (key == "processor") {
            flush();
            inProcessor = true;
            continue;
        }
        if (!inProcessor)
            continue;
        if (key == "cpu MHz") {
            current.hasMhz = parseMhz(value, current.mhz);
            continue;
        }
        // Only keys ranked better than the one already used are tried. After "cpu model" (rank 2)
        // a "model name" (rank 0) replaces the name, but not the other way round. The comparison
        // is case-sensitive, so "Processor" is a name while "processor" opens a record.
        for (int rank = 0; rank < currentNameRank; ++rank) {
            if (key == nameKeys[rank] && !value.empty()) {
                current.hasName = true;
                current.name = utf8ToCp1252(value);
                currentNameRank = rank;
                break;
            }
        }
    }
    flush();
    return result;
}

Text parseOsRelease(std::string_view text)
{
    std::string pretty, name, version;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = trimmed(text.substr(pos, eol - pos));
        pos = eol + 1;
        if (line.empty() || line.front() == '#')
            continue;
        // Split at the first equals sign, so the value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, eq);
        std::string value = unquote(line.substr(eq + 1));
        if (key == "PRETTY_NAME")
            pretty = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION")
            version = value;
    }
    // NAME "Debian" and VERSION "12" give "Debian 12"; a VERSION without a NAME gives nothing.
    if (pretty.empty()) {
        pretty = name;
        if (!name.empty() && !version.empty())
            pretty += " " + version;
    }
    return utf8ToCp1252(pretty);
}

void readBios(const char* dmiFolder, Text& version, Text& date)
{
    std::string folder = dmiFolder;
    std::string vendor = firstLine(folder + "/bios_vendor");
    std::string ver = firstLine(folder + "/bios_version");
    std::string both = vendor;
    // The space is added only between two parts, so a version without a vendor has no leading
    // blank.
    if (!ver.empty())
        both += (both.empty() ? "" : " ") + ver;
    version = utf8ToCp1252(both);
    date = utf8ToCp1252(firstLine(folder + "/bios_date"));
}

void gatherSystemFacts(SystemFacts& facts, const SystemFactPaths& paths)
{
    facts = SystemFacts{};

    char buffer[256];
    if (gethostname(buffer, sizeof buffer) == 0) {
        // A host name cut to fit the buffer may come back without its terminator.
        buffer[sizeof buffer - 1] = '\0';
        facts.hasComputerName = true;
        facts.computerName = utf8ToCp1252(buffer);
    }

    // The login of the session; processes without a terminal fall back to the account.
    if (getlogin_r(buffer, sizeof buffer) == 0 && buffer[0] != '\0') {
        facts.hasUserName = true;
        facts.userName = utf8ToCp1252(buffer);
    } else {
        struct passwd entry;
        struct passwd* found = nullptr;
        char strings[1024];
        // getpwuid_r also returns 0 when the account has no entry, so `found` must be checked as
        // well. pw_name points into `strings` and is converted while that is alive.
        if (getpwuid_r(geteuid(), &entry, strings, sizeof strings, &found) == 0 && found != nullptr) {
            facts.hasUserName = true;
            facts.userName = utf8ToCp1252(found->pw_name);
        }
    }

    std::string text;
    if (readFile(paths.cpuInfo, text))
        facts.processors = parseCpuInfo(text);

    readBios(paths.dmiFolder, facts.biosVersion, facts.biosDate);

    if (readFile(paths.osRelease, text) || readFile(paths.osReleaseFallback, text))
        facts.osName = parseOsRelease(text);

    struct utsname names;
    if (uname(&names) == 0) {
        facts.kernelName = utf8ToCp1252(names.sysname);
        facts.kernelRelease = utf8ToCp1252(names.release);
    }
}
