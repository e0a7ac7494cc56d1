/*
 * Turns `--table` and `--info` into stored closures and writes the overlay texts of the object
 * they name. The option reader only consumes arguments; the lookup and the text building happen
 * later, when a closure gets its map. Both section writers print their heading first, then either
 * a German note and return, or the builders' texts block by block.
 */
#include "OverlaySections.h"

#include "CheckFormat.h"

#include "foundation/Encoding.h"
#include "mapdoc/InfoContext.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/StarSystem.h"
#include "overlays/text/InfoDisplayTexts.h"
#include "overlays/text/PlanetDetailsText.h"
#include "overlays/text/SystemTableText.h"

namespace {

void startSection(std::string& out, const char* kind, const std::string& name)
{
    startLine(out);
    out += "=== ";
    out += kind;
    out += ' ';
    out += name;
    out += '\n';
}

// The object the info display can show under this name: a placed one as marking finds it, else
// an unplaced one, which only the search display reaches.
const StellarObject* findInfoObject(const MapDocument& map, const Text& name)
{
    if (const StellarObject* placed = map.findObject(name))
        return placed;
    for (const auto& unplaced : map.unplacedObjects)
        if (unplaced->matchesName(name.c_str()))
            return unplaced.get();
    return nullptr;
}

} // namespace

void appendTableSection(std::string& out, const MapDocument& map, const std::string& name)
{
    startSection(out, "table", name);
    // The name arrives as UTF-8 but is looked up in cp1252, so only the lookup gets the converted
    // form; the heading keeps the original.
    const StellarObject* object = map.findObject(utf8ToCp1252(name));
    if (object == nullptr) {
        out += "nicht gefunden\n";
        return;
    }
    const auto* system = dynamic_cast<const StarSystem*>(object);
    // An object that is not a star system fails the cast and shares this note with a system
    // without planets.
    if (system == nullptr || system->planets.empty()) {
        out += "keine Planeten\n";
        return;
    }
    const SystemTableText table = buildSystemTableText(*system);
    appendSection(out, "--- text", table.text);
    // Rows are numbered from 1 in a heading with an empty body: rows[0] appears as `--- row 1`.
    for (size_t k = 0; k < table.rows.size(); ++k) {
        const PlanetDetailsText details = buildPlanetDetailsText(*table.rows[k]);
        appendSection(out, ("--- row " + std::to_string(k + 1)).c_str(), Text());
        appendSection(out, "--- title", details.title);
        appendSection(out, "--- text", details.text);
    }
}

void appendInfoSection(std::string& out, const MapDocument& map, const std::string& name)
{
    startSection(out, "info-display", name);
    const StellarObject* object = findInfoObject(map, utf8ToCp1252(name));
    if (object == nullptr) {
        out += "nicht gefunden\n";
        return;
    }
    const InfoContext context{&map, &map.mapSettings};
    const InfoDisplayTexts texts = buildInfoDisplayTexts(*object, context, true);
    appendSection(out, "--- title", texts.title);
    appendSection(out, "--- second", texts.secondLine);
    appendSection(out, "--- combined", combinedInfoText(texts, false, false));
    appendSection(out, "--- picture", object->imagePath());
    startLine(out);
    out += texts.hasTable ? "--- plus ja\n" : "--- plus nein\n";
}

OptionRead readOverlaySectionOption(const std::vector<std::string>& args, size_t& i,
                                    std::vector<MapSection>& sections)
{
    const std::string& option = args[i];
    if (option != "--table" && option != "--info")
        return OptionRead::NotMine;
    // Neither NotMine nor Malformed moves i, so it still points at the option.
    if (i + 1 >= args.size())
        return OptionRead::Malformed;
    // On success i ends on the name, the last argument consumed, not behind it.
    std::string name = args[++i];
    // The closures copy the name because they run after this function has returned.
    if (option == "--table")
        sections.push_back([name](std::string& out, const MapDocument& map) { appendTableSection(out, map, name); });
    else
        sections.push_back([name](std::string& out, const MapDocument& map) { appendInfoSection(out, map, name); });
    return OptionRead::Read;
}
