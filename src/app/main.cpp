// The viewer's entry: the desktop platform, the program's services over the desktop's drivers,
// then the start-up.

#include "app/Services.h"
#include "app/wiring/DesktopDrivers.h"
#include "foundation/Encoding.h"
#include "foundation/Text.h"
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
    // Made after the desktop, so the GL objects go before it.
    Services services(desktopDrivers(desktop));

    std::vector<Text> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8ToCp1252(argv[i]));
    return runAstrava(services.shell, arguments);
}
