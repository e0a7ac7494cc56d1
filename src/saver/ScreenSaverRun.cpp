#include "platform/process/ProcessControl.h"
#include "saver/AstravaSaver.h"
#include "saver/SaverServices.h"
#include "saver/SaverSettings.h"

void runSaver(SaverServices& services, const SaverSettings& settings)
{
    // Held until the viewer has ended, so that a second start meanwhile starts nothing. When no
    // lock can be had at all the screen saver still runs.
    const LockAttempt lock = services.processes.tryLock("TorvoMutex");
    if (lock.heldElsewhere)
        return;

    Text program(settings.installPath);
    program.append("/astrava");
    std::vector<Text> arguments = {"astrava", "--screensaver"};
    if (!settings.screenSaverMap.equals(SaverSettings::randomChoice)) {
        arguments.push_back("--map");
        arguments.push_back(settings.screenSaverMap);
    }
    services.processes.runAndWait(program, arguments, settings.installPath);
}
