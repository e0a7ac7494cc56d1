// The viewer's entry: the desktop platform, the program's services, then the start-up.

#include "foundation/Text.h"
#include "platform/Cp1252.h"
#include "platform/QtPlatform.h"
#include "shell/MessageBoxes.h"
#include "shell/ProgramServices.h"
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
    ProgramServices programServices;
    setServices(&programServices);
    setOutOfMemoryHandler(outOfMemory);

    std::vector<Text> arguments;
    for (int i = 1; i < argc; ++i) {
        Text argument;
        utf8ToCp1252(argv[i], argument, '?');
        arguments.push_back(argument);
    }
    const int exitCode = runAstrava(arguments);
    setServices(nullptr);
    return exitCode;
}
