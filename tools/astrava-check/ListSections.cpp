/*
 * Reads the search and legend options of the map verb and writes the sections they ask for.
 * Reading an option only checks its value and queues a lambda holding it; the text is produced
 * later, when the caller runs the lambda with a loaded map. A bad value is therefore rejected
 * before any map is needed.
 */
#include "ListSections.h"

#include "CheckFormat.h"

#include "foundation/Encoding.h"
#include "mapdoc/MapDocument.h"
#include "overlays/text/AffiliationLegendRows.h"
#include "overlays/text/SearchLetterBar.h"
#include "overlays/text/SearchListEntries.h"
#include "overlays/text/VolumeLegendRows.h"
#include "xml/ValueParsers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::string hexColour(uint32_t colour)
{
    // Eight digits and the terminator fit in 12 bytes; zero padding keeps the width fixed, so
    // 0xFF00 prints as 0000FF00.
    char digits[12];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(colour));
    return digits;
}

void appendSearchSection(std::string& out, const MapDocument& map, char key)
{
    startLine(out);
    out += "=== search " + escapeForCheck(&key, 1) + "\n";
    // A key the letter bar does not take leaves a new display's list empty.
    const int slot = SearchLetterBar::slotForCharacter(key);
    // The heading is already written by now, so such a key still shows up as an empty section.
    if (slot < 0)
        return;
    SearchListEntries entries;
    entries.choose(slot, map);
    for (int i = 0; i < entries.count(); ++i) {
        const SearchIndex::Entry& entry = entries.entry(i);
        out += escapeForCheck(entry.name, static_cast<int>(std::strlen(entry.name)));
        out += '\t';
        out += escapeForCheck(entry.caption, static_cast<int>(std::strlen(entry.caption)));
        out += '\n';
    }
}

void appendLegendsSection(std::string& out, const MapDocument& map, int phase)
{
    startLine(out);
    out += "=== legends " + std::to_string(phase) + "\n";
    out += "--- affiliations\n";
    for (const AffiliationLegendRow& row : affiliationLegendRows(map))
        out += hexColour(row.discColour) + '\t' + escapeForCheck(row.name) + '\n';
    out += "--- volumes\n";
    // The phase counts from 1 on the command line and in the heading, but from 0 in the mask
    // lookup: phase 1 passes 0.
    for (const VolumeLegendRow& row : volumeLegendRows(map, phaseMaskOf(map, phase - 1)))
        out += hexColour(row.swatchColour) + '\t' + escapeForCheck(row.label) + '\n';
}

} // namespace

OptionRead readListSectionOption(const std::vector<std::string>& args, size_t& i,
                                 std::vector<MapSection>& sections)
{
    const std::string& option = args[i];
    if (option != "--search" && option != "--legends")
        return OptionRead::NotMine;
    // Each Malformed return leaves i and the section list as they were.
    if (i + 1 >= args.size())
        return OptionRead::Malformed;
    const std::string& value = args[i + 1];
    if (option == "--search") {
        const Text key = utf8ToCp1252(value);
        // The length is checked after conversion, because one typed character can be several UTF-8
        // bytes: ä is two there but one in CP1252.
        if (key.length() != 1)
            return OptionRead::Malformed;
        const char c = key.first();
        // The key is captured by value, as the lambda runs after this function has returned.
        sections.push_back([c](std::string& out, const MapDocument& map) { appendSearchSection(out, map, c); });
    } else {
        // A phase mask has 32 bits.
        int32_t phase = 0;
        const char* end = nullptr;
        // The end pointer must reach the terminator, so trailing characters as in "3x" are
        // refused.
        if (parseInt(value.c_str(), phase, &end) != ParseOk || *end != '\0' || phase < 1 || phase > 32)
            return OptionRead::Malformed;
        sections.push_back([phase](std::string& out, const MapDocument& map) {
            appendLegendsSection(out, map, phase);
        });
    }
    // Moves onto the value only; the caller's loop increment then steps to the next option.
    ++i;
    return OptionRead::Read;
}
