// The viewer's entry: the desktop platform, then the start-up.

#include "canvasparts/CanvasParts.h"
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
    // Declared after the desktop, so the GL objects go before it.
    CanvasParts canvasParts(connectDesktopGraphics(desktop));

    std::vector<Text> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8ToCp1252(argv[i]));
    return runAstrava(arguments);
}
