/*
 * Deletes the program's registry key behind a menu command, with a warning box when there is none
 * or the deletion fails; success shows nothing and the caller learns no result.
 */
#include "shell/Registry.h"

#include "platform/Platform.h"

void removeRegistryEntries()
{
    if (!platform().registryKeyExists()) {
        platform().messageBox(0, "Keine Registry-Eintr\xE4ge gefunden", "Astrava-Meldung", MB_ICONWARNING);
        return;
    }
    if (!platform().registryDeleteKey()) {
        platform().messageBox(0,
                              "Registry-Eintrag konnte *NICHT* gel\xF6scht werden:\n\n"
                              "HKEY_CURRENT_USER\\Software\\Velmar\\Astrava",
                              "Astrava-Meldung", MB_ICONWARNING);
    }
}
