/*
 * Supplies the process-wide table of replaceable parts, filled with defaults at the first call of
 * programParts().
 */
#include "shell/ProgramParts.h"

#include "foundation/InstallDir.h"
#include "platform/Platform.h"
#include "shell/MessageBoxes.h"
#include "shellinfo/Manual.h"

namespace {

void openManualInBrowser()
{
    openManual(InstallDir, systemManualHooks([](const Text& message) { showMessage(message, MB_ICONWARNING); }));
}

ProgramParts makeDefaultParts()
{
    ProgramParts parts;
    // Returns no view and leaves the map with the caller.
    parts.createViewer = [](ToplevelWindow&, std::unique_ptr<MapDocument>&, bool) { return std::unique_ptr<Canvas>(); };
    // An empty function rather than an unset one, because calling an unset std::function throws.
    parts.prepareBuiltinImages = [] {};
    parts.releaseInput = [] {};
    parts.openManual = openManualInBrowser;
    return parts;
}

} // namespace

ProgramParts& programParts()
{
    static ProgramParts parts = makeDefaultParts();
    return parts;
}
