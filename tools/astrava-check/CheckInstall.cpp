/*
 * Prepares the process for loading a map by changing process-wide state: the current directory,
 * the global install folder and the global settings. Paths are resolved first, then the directory
 * is changed, and only after that succeeds are the folder and settings set.
 */
#include "CheckInstall.h"

#include "config/Settings.h"
#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"

#include <system_error>

bool enterInstallFolder(const std::string& file, const std::string& install, std::filesystem::path& absoluteFile,
                        CheckOutput& failure)
{
    std::error_code error;
    // Has to come before the directory change below, after which a relative file name would
    // resolve against the install folder.
    absoluteFile = std::filesystem::absolute(file, error);
    if (error) {
        failure = {"Pfad kann nicht bestimmt werden: " + file + "\n", 2};
        return false;
    }
    // With no folder given, /a/maps/x yields /a.
    std::filesystem::path installDir = install.empty() ? absoluteFile.parent_path().parent_path()
                                                       : std::filesystem::absolute(install, error);
    // Skipped after an earlier error, since a successful call would clear it and hide the failure.
    if (!error)
        std::filesystem::current_path(installDir, error);
    if (error) {
        failure = {"Installationsordner nicht nutzbar: " + installDir.string() + "\n", 2};
        return false;
    }
    // As at the viewer's start: the install folder, then its settings file. Settings messages
    // belong to the start-up box, not to the document's text.
    std::string installText = installDir.string();
    // The size check keeps a plain "/" from being stripped to nothing.
    while (installText.size() > 1 && installText.back() == '/')
        installText.pop_back();
    InstallDir = utf8ToCp1252(installText);
    Text settingsPath = findDataFile(Text("astrava.sxcfg"), ".");
    if (!settingsPath.isEmpty()) {
        Text settingsMessages;
        globalSettings().loadFile(settingsPath, settingsMessages);
    }
    return true;
}
