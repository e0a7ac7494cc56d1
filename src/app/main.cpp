// The viewer's entry: the desktop platform, then the start-up.

#include "canvasparts/CanvasParts.h"
#include "config/Settings.h"
#include "foundation/Encoding.h"
#include "foundation/Text.h"
#include "graphics/BuiltinImages.h"
#include "platform/QtPlatform.h"
#include "shell/MessageBoxes.h"
#include "shell/ProgramParts.h"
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
    // seed), kept for every device of the run. Declared before the canvas parts, which lend them.
    BuiltinImages builtinImages;
    // Declared after the desktop, so the GL objects go before it.
    CanvasParts canvasParts(connectDesktopGraphics(desktop));
    canvasParts.environment.setIconSheetSource([&builtinImages](int sheet, const void*& data, uint32_t& size) {
        return builtinImages.iconSheet(sheet, data, size);
    });
    programParts().prepareBuiltinImages = [&builtinImages] {
        builtinImages.prepare(globalSettings().getInt(IntSetting::haloNumRays));
    };

    std::vector<Text> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8ToCp1252(argv[i]));
    const int exitCode = runAstrava(arguments);
    programParts().prepareBuiltinImages = [] {};
    return exitCode;
}
