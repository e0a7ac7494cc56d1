/*
 * Builds the settings in two stages, because the second depends on the first: the stored install
 * folder must be known before its maps can be listed, and the list must exist before the stored
 * map can be checked against it. Each call of prepare() adds its bindings, so call it once per
 * object.
 */
#include "saver/SaverSettings.h"

#include "foundation/InstallDir.h"
#include "platform/Platform.h"
#include "resources/DialogResource.h"
#include "saver/ChoiceBinding.h"
#include "saver/TextBinding.h"

namespace {

constexpr const char* messageTitle = "AstravaSaver";

Text below(const Text& folder, const char* name)
{
    Text path(folder);
    path.append('/');
    path.append(name);
    return path;
}

} // namespace

SaverSettings::SaverSettings(Platform& store, DialogHost& dialogs)
    : DialogSettings(store, dialogs, SaverDialogResource, messageTitle)
{
}

bool SaverSettings::prepare()
{
    // A missing "path" leaves the folder as it is: empty.
    addBinding(std::make_unique<TextBinding>("path", SaverInstallPathControl, installPath, installPath));
    loadAll();
    if (!pathExists(below(installPath, "astrava"), false) || !pathExists(below(installPath, "Maps"), true)) {
        store_.messageBox(0, "Astrava-Pfad wurde nicht gefunden!", messageTitle, MB_ICONERROR);
        return false;
    }

    mapChoices.clear();
    mapChoices.push_back(randomChoice);
    for (const Text& map : store_.listFiles(below(installPath, "Maps"), ".sxmap"))
        mapChoices.push_back(map);
    // The random entry is always present, so a size of 1 means that the folder gave no map.
    if (mapChoices.size() == 1) {
        store_.messageBox(0, "Keine verwendbaren Karten gefunden!", messageTitle, MB_ICONERROR);
        return false;
    }

    // The default is the preferred map if the folder has it, otherwise the random entry.
    Text fallback(randomChoice);
    for (const Text& map : mapChoices) {
        if (map.equals(preferredMap))
            fallback = map;
    }
    addBinding(std::make_unique<ChoiceBinding>("screenSaverMap", SaverMapChoiceControl, screenSaverMap, fallback, mapChoices));
    // Reads the path again along with the map. The result is ignored because a missing map has
    // already been replaced by the fallback.
    loadAll();
    return true;
}
