#pragma once

// The launcher's settings: the viewer's install folder (stored by the viewer as "path") and the
// map the screen saver shows ("screenSaverMap"): a map file of the install folder's "Maps", or
// the entry "<random>" for a map the viewer draws itself.

#include "saver/DialogSettings.h"

#include <vector>

class SaverSettings final : public DialogSettings {
public:
    static constexpr const char* randomChoice = "<random>";
    static constexpr const char* preferredMap = "ZO-Rezizerez.sxmap";

    SaverSettings(Platform& store, DialogHost& dialogs);

    // Reads the install folder, checks it, lists its maps and reads the chosen one. False, after
    // the message, when the folder is not the viewer's or holds no map.
    bool prepare();

    Text installPath;
    std::vector<Text> mapChoices; // "<random>", then the map files in the order the folder lists them
    Text screenSaverMap;
};
