// The viewer's entry: the desktop platform, the program's services over the desktop's drivers,
// then the start-up.

#include "app/Services.h"
#include "app/wiring/DesktopDrivers.h"
#include "config/Settings.h"
#include "foundation/Encoding.h"
#include "foundation/Text.h"
#include "graphics/BuiltinImages.h"
#include "platform/QtPlatform.h"
#include "shell/MessageBoxes.h"
#include "shell/Startup.h"

#include <vector>

namespace {

void outOfMemory()
{
    fatalError("Speichermangel");
}

} // namespace

int main(int argc, char** argv)
{
    QtPlatform desktop(argc, argv); // takes Qt's own options out of argv
    setOutOfMemoryHandler(outOfMemory);
    // The program's own images: drawn once by the start-up (after the settings and the random
    // seed), kept for every device of the run. Declared before the services, which lend them.
    BuiltinImages builtinImages;
    ServiceDrivers drivers = desktopDrivers(desktop);
    drivers.builtinImages = &builtinImages;
    drivers.iconSheets = [&builtinImages](int sheet, const void*& data, uint32_t& size) {
        return builtinImages.iconSheet(sheet, data, size);
    };
    // Made after the desktop, so the GL objects go before it.
    Services services(std::move(drivers));
    services.shell.prepareBuiltinImages = [&builtinImages] {
        builtinImages.prepare(globalSettings().getInt(IntSetting::haloNumRays));
    };

    std::vector<Text> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8ToCp1252(argv[i]));
    return runAstrava(services.shell, arguments);
}
