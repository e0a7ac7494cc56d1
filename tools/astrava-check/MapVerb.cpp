// astrava-check map FILE [--install ORDNER] [--object NAME]...: loads a map exactly as the viewer
// does (install folder as current directory, its settings file read, the document resolved, read
// and dispatched on its root) and prints what the viewer would show: the load messages, and for
// a valid map its information text and the information texts of the objects asked for.
// `--table NAME` and `--info NAME` add the texts of the system table with its planet details and
// of the info display (OverlaySections.h), in command-line order with the objects.
// Each `--scenery LEVEL` adds the scenery generated at that level (SceneryReport.h).

#include "CheckFormat.h"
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
#include <utility>
#include <vector>

namespace {

std::string toUtf8(const Text& text)
{
    return cp1252ToUtf8(std::string_view(text.c_str(), static_cast<size_t>(text.length())));
}

CheckOutput usageError()
{
    return {"Aufruf: astrava-check map DATEI [--install ORDNER] [--object NAME]...\n", 2};
}

CheckOutput runMapVerb(const std::vector<std::string>& args)
{
    std::string file;
    std::string install;
    std::vector<std::pair<std::string, std::string>> sections; // option and name, in order
    std::vector<int> sceneryLevels;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scenery") {
            // The levels the map attribute sceneryLevel allows.
            int32_t level = -1;
            if (i + 1 >= args.size() || parseInt(args[i + 1].c_str(), level) != ParseOk || level < 0
                || level > 256)
                return usageError();
            sceneryLevels.push_back(level);
            ++i;
        } else if (args[i] == "--install" || args[i] == "--object" || args[i] == "--table" || args[i] == "--info") {
            if (i + 1 >= args.size())
                return usageError();
            if (args[i] == "--install")
                install = args[i + 1];
            else
                sections.emplace_back(args[i], args[i + 1]);
            ++i;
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

    InfoContext context{&map, &map.mapSettings};
    for (const auto& [option, objectName] : sections) {
        if (option == "--table") {
            appendTableSection(out.text, map, objectName);
            continue;
        }
        if (option == "--info") {
            appendInfoSection(out.text, map, objectName);
            continue;
        }
        startLine(out.text);
        out.text += "=== object " + objectName + "\n";
        const StellarObject* object = map.findObject(utf8ToCp1252(objectName));
        if (object == nullptr) {
            out.text += "nicht gefunden\n";
            continue;
        }
        Text title, second, caption, region, body;
        object->writeInfo(context, title, second, caption, region, body, false);
        appendSection(out.text, "--- title", title);
        appendSection(out.text, "--- second", second);
        appendSection(out.text, "--- caption", caption);
        appendSection(out.text, "--- region", region);
        appendSection(out.text, "--- body", body);
    }
    for (int level : sceneryLevels)
        appendSceneryReport(out.text, map, level);
    out.exitCode = 0;
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("map", "DATEI [--install ORDNER] [--object NAME]...", runMapVerb);
