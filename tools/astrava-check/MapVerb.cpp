// astrava-check map FILE [--install ORDNER] [--object NAME]...: loads a map exactly as the viewer
// does (install folder as current directory, its settings file read, the document resolved, read
// and dispatched on its root) and prints what the viewer would show: the load messages, and for
// a valid map its information text and the information texts of the objects asked for.
// Each `--scenery LEVEL` adds the scenery generated at that level (SceneryReport.h); `--search`
// and `--legends` add what the list displays show (ListSections.h); `--table` and `--info` the
// texts of the system table with its planet details and of the info display (OverlaySections.h).
// The sections after the information appear in command-line order.

#include "CheckFormat.h"
#include "ListSections.h"
#include "MapSection.h"
#include "OverlaySections.h"
#include "SceneryReport.h"
#include "Verb.h"

#include "config/Settings.h"
#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"
#include "mapdoc/DocumentLoader.h"
#include "mapdoc/InfoContext.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/StellarObject.h"
#include "xml/ValueParsers.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string toUtf8(const Text& text)
{
    return cp1252ToUtf8(std::string_view(text.c_str(), static_cast<size_t>(text.length())));
}

// The usage line names the common options only; the README lists them all.
const char* const mapUsage = "DATEI [--install ORDNER] [--object NAME]...";

CheckOutput usageError()
{
    return {std::string("Aufruf: astrava-check map ") + mapUsage + "\n", 2};
}

void appendObjectSection(std::string& out, const MapDocument& map, const std::string& objectName)
{
    InfoContext context{&map, &map.mapSettings};
    startLine(out);
    out += "=== object " + objectName + "\n";
    const StellarObject* object = map.findObject(utf8ToCp1252(objectName));
    if (object == nullptr) {
        out += "nicht gefunden\n";
        return;
    }
    Text title, second, caption, region, body;
    object->writeInfo(context, title, second, caption, region, body, false);
    appendSection(out, "--- title", title);
    appendSection(out, "--- second", second);
    appendSection(out, "--- caption", caption);
    appendSection(out, "--- region", region);
    appendSection(out, "--- body", body);
}

CheckOutput runMapVerb(const std::vector<std::string>& args)
{
    std::string file;
    std::string install;
    std::vector<MapSection> sections;
    for (size_t i = 0; i < args.size(); ++i) {
        if (OptionRead read = readListSectionOption(args, i, sections); read != OptionRead::NotMine) {
            if (read == OptionRead::Malformed)
                return usageError();
        } else if (OptionRead overlay = readOverlaySectionOption(args, i, sections); overlay != OptionRead::NotMine) {
            if (overlay == OptionRead::Malformed)
                return usageError();
        } else if (args[i] == "--scenery") {
            // The levels the map attribute sceneryLevel allows.
            int32_t level = -1;
            if (i + 1 >= args.size() || parseInt(args[i + 1].c_str(), level) != ParseOk || level < 0
                || level > 256)
                return usageError();
            sections.push_back([level](std::string& out, const MapDocument& map) {
                appendSceneryReport(out, map, level);
            });
            ++i;
        } else if (args[i] == "--install") {
            if (i + 1 >= args.size())
                return usageError();
            install = args[++i];
        } else if (args[i] == "--object") {
            if (i + 1 >= args.size())
                return usageError();
            std::string objectName = args[++i];
            sections.push_back([objectName](std::string& out, const MapDocument& map) {
                appendObjectSection(out, map, objectName);
            });
        } else if (file.empty()) {
            file = args[i];
        } else {
            return usageError();
        }
    }
    if (file.empty())
        return usageError();

    std::error_code error;
    std::filesystem::path absoluteFile = std::filesystem::absolute(file, error);
    if (error)
        return {"Pfad kann nicht bestimmt werden: " + file + "\n", 2};
    std::filesystem::path installDir = install.empty()
                                           ? absoluteFile.parent_path().parent_path()
                                           : std::filesystem::absolute(install, error);
    if (!error)
        std::filesystem::current_path(installDir, error);
    if (error)
        return {"Installationsordner nicht nutzbar: " + installDir.string() + "\n", 2};

    // As at the viewer's start: the install folder, then its settings file. Settings messages
    // belong to the start-up box, not to the document's text.
    std::string installText = installDir.string();
    while (installText.size() > 1 && installText.back() == '/')
        installText.pop_back();
    InstallDir = utf8ToCp1252(installText);
    Text settingsPath = findDataFile(Text("astrava.sxcfg"), ".");
    if (!settingsPath.isEmpty()) {
        Text settingsMessages;
        globalSettings().loadFile(settingsPath, settingsMessages);
    }

    DocumentLoad load = loadDocumentFile(utf8ToCp1252(absoluteFile.string()), globalSettings());

    CheckOutput out;
    out.text = toUtf8(load.messages);
    if (load.outcome != DocumentOutcome::MapLoaded) {
        out.exitCode = 1;
        return out;
    }
    const MapDocument& map = *load.map;
    startLine(out.text);
    out.text += "=== info\n";
    Text info;
    map.writeInfo(info, false, map.sceneryLevel);
    out.text += toUtf8(info);

    for (const MapSection& section : sections)
        section(out.text, map);
    out.exitCode = 0;
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("map", mapUsage, runMapVerb);
