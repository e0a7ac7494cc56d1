/*
 * Lists the map files of an installation, each with a one-line description taken from the comment
 * at its head. scanMapList filters the folder's files by extension, type and name, reads each head
 * and sorts the result. Both readMapDescription overloads feed describeHead through a callable
 * that yields the next byte, so memory and files follow the same rule. A false result keeps a file
 * off the list; an empty description does not.
 */
#include "overlays/text/MapListEntries.h"

#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Results of fgetc are passed on unchanged, so this has to equal the C library's EOF.
constexpr int EndOfFile = -1;

// The head rule over any source of bytes: `next` gives the next byte (0 ... 255) or EndOfFile.
template <class NextByte>
bool describeHead(NextByte next, Text& description)
{
    description.clear();
    static const char declaration[] = "<?xml ";
    // Compared byte for byte from the very start, so a byte order mark or a space before the
    // declaration already rejects the file.
    for (int i = 0; i < 6; ++i)
        if (next() != static_cast<unsigned char>(declaration[i]))
            return false;
    int c;
    do {
        c = next();
        if (c == EndOfFile)
            return false;
    } while (c != '>');
    // Past the declaration the file counts as a map: every later exit returns true, with an empty
    // description unless the comment supplies one.
    do {
        c = next();
        if (c == EndOfFile)
            return true;
    } while (c != '<');
    for (const char expected : {'!', '-', '-'})
        if (next() != expected)
            return true;

    // Inside the comment from here on. `dashes` counts the dashes just read, so the comment's
    // end "-->" is seen wherever it stands; nothing after it belongs to the description.
    int dashes = 0;
    bool ended = false;
    auto inComment = [&]() {
        int b = next();
        if (b == '>' && dashes >= 2) {
            // Reporting the end of the file stops the loops below; `ended` records that the dashes
            // were read as well.
            ended = true;
            return EndOfFile;
        }
        dashes = b == '-' ? dashes + 1 : 0;
        return b;
    };
    // Skips the rest of the line that opens the comment, so a comment written on one line gives no
    // description.
    do {
        c = inComment();
        if (c == EndOfFile)
            return true;
    } while (c != '\n' && c != '\r');
    do {
        c = inComment();
        if (c == EndOfFile)
            return true;
    } while (c == ' ' || c == '\t' || c == '\n' || c == '\r');
    Text line(80);
    // For a second line "  Core -->" this collects "Core --"; the dashes and then the space are
    // removed below.
    while (c != EndOfFile && c != '\n' && c != '\r') {
        line.append(static_cast<char>(c));
        c = inComment();
    }
    if (ended)
        line.removeLast(2); // the dashes of "-->"
    line.trim();
    description = line;
    return true;
}

bool endsWithMapExtension(const std::string& name)
{
    static const char extension[] = ".sxmap";
    const size_t n = sizeof extension - 1;
    if (name.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[name.size() - n + i];
        // Folds ASCII capitals only, so the match does not depend on the locale.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i])
            return false;
    }
    return true;
}

std::string toUtf8(const Text& text)
{
    return cp1252ToUtf8(std::string_view(text.c_str(), static_cast<size_t>(text.length())));
}

} // namespace

bool readMapDescription(const char* bytes, int length, Text& description)
{
    int at = 0;
    // The cast keeps a byte of 0xFF at 255 instead of -1, which would read as the end.
    return describeHead(
        [&]() { return at < length ? static_cast<unsigned char>(bytes[at++]) : EndOfFile; },
        description);
}

bool readMapDescription(const char* path, Text& description)
{
    description.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    bool listed = describeHead([file]() { return std::fgetc(file); }, description);
    std::fclose(file);
    return listed;
}

std::vector<MapListEntry> scanMapList(const Text& installDir)
{
    std::vector<MapListEntry> entries;
    if (installDir.isEmpty() || !pathExists(installDir, true))
        return entries;
    Text folder = installDir;
    folder.append("/Maps");
    Text maps = resolvePath(folder);
    if (maps.isEmpty() || !pathExists(maps, true))
        return entries;
    const std::filesystem::path mapsPath(toUtf8(maps));
    std::error_code error;
    // Entries hold bare file names, so the working directory of the whole process moves to their
    // folder and stays there after the return.
    std::filesystem::current_path(mapsPath, error);
    if (error)
        return entries;

    // An error while advancing ends the scan, but the entries found so far are kept.
    for (std::filesystem::directory_iterator it(mapsPath, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A separate code, so that a failed type query skips one file without ending the loop.
        std::error_code typeError;
        if (!endsWithMapExtension(name) || !it->is_regular_file(typeError))
            continue;
        // The list hands the window a name in the program's code page; a name that does not
        // come back as the same file name could never be opened through it.
        Text fileName = utf8ToCp1252(name);
        if (toUtf8(fileName) != name)
            continue;
        Text description;
        if (readMapDescription(it->path().c_str(), description))
            entries.push_back({fileName, description});
    }
    sortMapList(entries);
    return entries;
}

void sortMapList(std::vector<MapListEntry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const MapListEntry& a, const MapListEntry& b) {
        int order = compareCollated(a.fileName.c_str(), b.fileName.c_str());
        if (order != 0)
            return order < 0;
        // Breaks ties between names that collate as equal, since std::sort does not preserve their
        // order.
        return std::strcmp(a.fileName.c_str(), b.fileName.c_str()) < 0;
    });
}
