/*
 * Prepares the settings first, even for the preview, and ends with 0 if that fails. The order
 * matters: prepare() fills the install folder and map name that runSaver() later reads from the
 * same settings object.
 */
#include "saver/AstravaSaver.h"

#include "saver/SaverCommandLine.h"
#include "saver/SaverServices.h"
#include "saver/SaverSettings.h"

int runAstravaSaver(SaverServices& services, const std::vector<Text>& arguments)
{
    SaverSettings settings(services.platform, services.dialogs);
    if (!settings.prepare())
        return 0;
    const SaverCommand command = readSaverCommandLine(arguments);
    switch (command.action) {
    case SaverCommand::Configure:
        settings.runDialog();
        break;
    case SaverCommand::Preview:
        showPreview(services, command.previewParent);
        break;
    case SaverCommand::Run:
        runSaver(services, settings);
        break;
    }
    return 0;
}
