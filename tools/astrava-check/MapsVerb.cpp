// astrava-check maps [--install ORDNER]: the list the load-map display shows for an install
// folder (the current directory when none is given), in display order: one line per map file,
// its name, a tab and its description. Nothing at all when the folder holds no map.

#include "CheckFormat.h"
#include "Verb.h"

#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"
#include "overlays/text/MapListEntries.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

CheckOutput usageError()
{
    return {"Aufruf: astrava-check maps [--install ORDNER]\n", 2};
}

CheckOutput runMapsVerb(const std::vector<std::string>& args)
{
    std::string install;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--install" || i + 1 >= args.size() || !install.empty() || args[i + 1].empty())
            return usageError();
        install = args[++i];
    }
    std::error_code error;
    std::filesystem::path folder = install.empty() ? std::filesystem::current_path(error)
                                                   : std::filesystem::absolute(install, error);
    if (error)
        return {"Pfad kann nicht bestimmt werden: " + install + "\n", 2};
    std::string folderText = folder.lexically_normal().string();
    while (folderText.size() > 1 && folderText.back() == '/')
        folderText.pop_back();
    InstallDir = utf8ToCp1252(folderText);

    CheckOutput out;
    for (const MapListEntry& entry : scanMapList(InstallDir))
        out.text += escapeForCheck(entry.fileName) + '\t' + escapeForCheck(entry.description) + '\n';
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("maps", "[--install ORDNER]", runMapsVerb);
