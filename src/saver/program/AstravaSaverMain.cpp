// The launcher's entry: the desktop's services, then the launcher.

#include "foundation/Encoding.h"
#include "platform/QtPlatform.h"
#include "platform/dialog/QtDialogHost.h"
#include "platform/preview/QtPreviewHost.h"
#include "platform/process/PosixProcessControl.h"
#include "saver/AstravaSaver.h"
#include "saver/SaverServices.h"

#include <vector>

int main(int argc, char** argv)
{
    QtPlatform desktop(argc, argv); // takes Qt's own options out of argv
    QtDialogHost dialogs;
    QtPreviewHost preview;
    PosixProcessControl processes;
    SaverServices services{desktop, dialogs, preview, processes};

    std::vector<Text> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8ToCp1252(argv[i]));
    return runAstravaSaver(services, arguments);
}
