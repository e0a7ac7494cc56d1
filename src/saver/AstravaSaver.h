#pragma once

// The screen-saver launcher: configures, previews and starts the viewer as a screen saver.
//
// Every start first reads the settings store, checks the viewer's install folder and lists its
// maps, and may end there with a message; then the command line (saver/SaverCommandLine.h)
// picks one action, which runs to its end.

#include "foundation/Text.h"

#include <cstdint>
#include <vector>

class SaverSettings;
struct SaverServices;

// The whole program, with its arguments (the program name not included). Returns the exit
// code, 0 in every case.
int runAstravaSaver(SaverServices& services, const std::vector<Text>& arguments);

// The screen saver: unless another run holds the lock "TorvoMutex", starts the viewer from the
// install folder, in that folder, as `astrava --screensaver [--map NAME]` and waits until it has
// ended. Each argument is one word of the viewer's argument vector, so a map name with blanks
// arrives whole. The entry "<random>" names no file: the viewer is started without a map and
// draws one itself. A viewer that cannot be started is not reported.
void runSaver(SaverServices& services, const SaverSettings& settings);

// The preview: picture 102 stretched over a child window of the native window `parent` (0: the
// whole screen), until a key, a mouse button or the window's end. A window that cannot be made
// ends it silently.
void showPreview(SaverServices& services, uint64_t parent);
