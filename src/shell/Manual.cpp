/*
 * Finds the manual below the install folder and hands it to xdg-open, which is looked up in the
 * search path. Each failure ends in a message, and all contact with the desktop goes through the
 * hooks.
 */
#include "shell/Manual.h"

#include "foundation/InstallDir.h"
#include "platform/sysinfo/ProcessStart.h"

#include <cstdlib>
#include <cstring>

bool findInPath(const char* name, Text& result, const ManualHooks& hooks)
{
    if (hooks.searchPath == nullptr) {
        if (hooks.showMessage)
            hooks.showMessage("Interner Fehler");
        return false;
    }
    const char* p = hooks.searchPath;
    for (;;) {
        const char* end = std::strchr(p, ':');
        // Without a further ':' the entry runs to the end of the string. For "/usr/bin::/bin" and
        // the name xdg-open the candidates are "/usr/bin/xdg-open", "./xdg-open" and
        // "/bin/xdg-open".
        int n = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
        // An empty entry means the current directory, as for the shell.
        Text candidate;
        if (n == 0)
            candidate = ".";
        else
            candidate.appendRange(p, n);
        candidate.append('/');
        candidate.append(name);
        if (isRegularFile(candidate)) {
            result = candidate;
            return true;
        }
        if (end == nullptr)
            return false;
        p = end + 1;
    }
}

void openManual(const Text& installDir, const ManualHooks& hooks)
{
    Text manual = installDir;
    manual.append("/Docs/Manual.html");
    // The folder and file may differ in letter case from their usual names.
    Text found = resolvePath(manual);
    if (found.isEmpty() || !pathExists(found, false)) {
        Text message = "Konnte das Manual nicht finden:\n\n";
        // Names the path that was asked for, since there is no resolved one to show.
        message.append(manual);
        if (hooks.showMessage)
            hooks.showMessage(message);
        return;
    }

    Text handler;
    // A missing handler, an unset start hook and a failed start all fall through to the message
    // below, which tells the user where the manual is. With a null search path, findInPath() has
    // already shown its own message by then.
    if (findInPath("xdg-open", handler, hooks) && hooks.startProcess &&
        hooks.startProcess(handler, {"xdg-open", found}))
        return;

    Text message = "Konnte den Browser nicht aufrufen...\nDas Manual befindet sich aber hier:\n\n";
    message.append(found);
    if (hooks.showMessage)
        hooks.showMessage(message);
}

ManualHooks systemManualHooks(std::function<void(const Text& message)> showMessage)
{
    ManualHooks hooks;
    hooks.showMessage = std::move(showMessage);
    hooks.startProcess = [](const Text& program, const std::vector<Text>& arguments) {
        return startDetachedProcess(program, arguments);
    };
    // The pointer refers to the process environment and is not a copy, so the hooks should be used
    // before PATH is changed.
    hooks.searchPath = std::getenv("PATH");
    return hooks;
}
