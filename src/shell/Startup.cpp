/*
 * Takes the program from launch to its exit code. runAstrava first has locateInstallDir settle the
 * current directory and InstallDir, on which pickRandomMap builds its path; then come the
 * settings, the random seed, the command line, the first window and the message loop. StartOptions
 * carries the choices: the settings give the starting value, parseCommandLine changes it, and
 * ToplevelWindow::open receives the result. A step that ends the start returns StartFailed,
 * usually after a message box.
 */
#include "shell/Startup.h"

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "foundation/InstalledLayout.h"
#include "foundation/Random.h"
#include "platform/Platform.h"
#include "shell/MessageBoxes.h"
#include "shell/MessageLoop.h"
#include "shell/ShellServices.h"
#include "shell/ToplevelWindow.h"

#include <cstring>

namespace {

// The program file an install folder holds.
constexpr const char* programFile = "astrava";

// The stored folder is read through a buffer of 256 bytes; a longer one counts as missing.
constexpr int longestStoredPath = 255;

bool isInstallFolder(const Text& folder)
{
    Text program(folder);
    program.append('/');
    program.append(programFile);
    Text maps(folder);
    maps.append("/Maps");
    return pathExists(program, false) && pathExists(maps, true);
}

// Stricter than isInstallFolder, which only picks among candidates. A candidate with the program
// file and Maps but no Audio or Pix is still picked, and the start then ends instead of trying the
// next one.
bool holdsEverything(const Text& folder)
{
    if (!isInstallFolder(folder))
        return false;
    for (const char* sub : {"/Audio", "/Pix"}) {
        Text path(folder);
        path.append(sub);
        if (!pathExists(path, true))
            return false;
    }
    return true;
}

void warnAndEnd(const Text& text, uint32_t icon)
{
    Text message(text);
    message.append("\nAbbruch.");
    platform().messageBox(0, message, "Astrava-Meldung", icon);
}

bool isOptionStart(char c)
{
    return c == '/' || c == '-';
}

bool isOptionName(const char* name, const char* const* names)
{
    for (; *names; ++names) {
        if (!std::strcmp(name, *names))
            return true;
    }
    return false;
}

// Names are compared, case included, after the token's first character is dropped: "-fs" and "/fs"
// both give "fs", "--fullscreen" gives "-fullscreen". The closing nullptr ends the loop in
// isOptionName.
const char* const fullScreenNames[] = {"fs", "-fullscreen", nullptr};
const char* const screenSaverNames[] = {"s", "-screensaver", nullptr};
const char* const mapNames[] = {"m", "-map", nullptr};

// After the map option: a token that is an option, or empty, leaves the option without its file.
// A token beginning with '/' that names no option is an absolute path.
bool isMissingFileName(const Text& token)
{
    // A leading '-' is taken for an option whether it names one or not, so a map file name cannot
    // begin with it.
    if (token.isEmpty() || token.first() == '-')
        return true;
    if (token.first() != '/')
        return false;
    const char* name = token.c_str() + 1;
    return isOptionName(name, fullScreenNames) || isOptionName(name, screenSaverNames) || isOptionName(name, mapNames);
}

} // namespace

bool locateInstallDir()
{
    Text folder;
    bool record = false;
    // The current directory, then the folder of the program itself, then the install folder of
    // an installed program (foundation/InstalledLayout.h); each is recorded for the screen-saver
    // launcher. Otherwise the folder recorded earlier.
    const Text programFolder = platform().executableFolder();
    for (const Text& candidate : {platform().currentDirectory(), programFolder, installedDataFolder(programFolder)}) {
        if (!candidate.isEmpty() && isInstallFolder(candidate)) {
            folder = candidate;
            record = true;
            break;
        }
    }
    if (folder.isEmpty()) {
        Text stored;
        // The stored folder is not tested here; holdsEverything below does that. As record stays
        // false, it is not written back.
        if (platform().registryRead("path", stored) && stored.length() <= longestStoredPath)
            folder = stored;
    }
    if (folder.isEmpty() || !platform().setCurrentDirectory(folder) || !holdsEverything(folder)) {
        platform().messageBox(0, "Das Installationsverzeichnis konnte\nnicht gefunden werden.\nAbbruch!",
                              "Astrava-Meldung", MB_ICONERROR);
        return false;
    }
    InstallDir = folder;
    if (record)
        platform().registryWrite("path", folder); // a store that cannot be written is no reason to stop
    return true;
}

// The text -m "a b"c gives the tokens -m, a b and c: the closing quote ends a token even without a
// blank after it. Two quotes in a row give an empty token, and a quote inside an unquoted token is
// an ordinary character.
std::vector<Text> splitCommandLine(const Text& text)
{
    std::vector<Text> tokens;
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        const char* start = p;
        const char* end;
        if (*p == '"' || *p == '\'') {
            const char quote = *p++;
            start = p;
            while (*p && *p != quote)
                ++p;
            end = p;
            if (*p)
                ++p;
        } else {
            while (*p && *p != ' ' && *p != '\t')
                ++p;
            end = p;
        }
        Text token;
        token.assign(start, static_cast<int>(end - start));
        tokens.push_back(token);
    }
    return tokens;
}

bool parseCommandLine(const std::vector<Text>& tokens, StartOptions& options)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Text& token = tokens[i];
        const char* name = token.c_str() + 1;
        // The branches that accept an option end in continue; whatever falls through, this one
        // included, reaches the warning below and ends the start.
        if (!isOptionStart(token.first())) {
            // not an option at all
        } else if (isOptionName(name, fullScreenNames)) {
            options.fullScreen = true;
            continue;
        } else if (isOptionName(name, screenSaverNames)) {
            options.screenSaver = true;
            options.fullScreen = true;
            continue;
        } else if (isOptionName(name, mapNames)) {
            if (i + 1 >= tokens.size() || isMissingFileName(tokens[i + 1])) {
                warnAndEnd("Fehlender Dateiname", MB_ICONWARNING);
                return false;
            }
            // Consumes the file name along with the option, so the loop does not see it as a token
            // of its own. "-m sol" looks for sol.sxmap in Maps.
            Text file = tokens[++i];
            if (file.find('.') < 0)
                file.append(".sxmap");
            Text resolved = findDataFile(file, "Maps");
            if (resolved.isEmpty()) {
                Text message("Datei '");
                message.append(file);
                message.append("' nicht gefunden");
                warnAndEnd(message, MB_ICONERROR);
                return false;
            }
            options.document = resolved;
            continue;
        }
        Text message("Warnung: Unbekannte Option ");
        message.append(token);
        message.append(" in der Kommandozeile");
        warnAndEnd(message, MB_ICONWARNING);
        return false;
    }
    // Decided only after the last token, so that a map named after the screen-saver option still
    // takes precedence over a random one.
    if (options.screenSaver && options.document.isEmpty()) {
        options.document = pickRandomMap();
        if (options.document.isEmpty())
            return false; // nothing to show: the screen saver ends quietly
    }
    return true;
}

Text pickRandomMap()
{
    Text folder(InstallDir);
    folder.append("/Maps");
    std::vector<Text> maps = platform().listFiles(folder, ".sxmap");
    if (maps.empty())
        return Text();
    // The cast to an unsigned type keeps the index in range even for a negative random number; the
    // test for an empty list above prevents a division by zero.
    return maps[static_cast<size_t>(nextInt()) % maps.size()];
}

int runAstrava(ShellServices& services, const std::vector<Text>& arguments)
{
    if (!locateInstallDir())
        return StartFailed;

    const Text settingsFile = findDataFile("astrava.sxcfg", ".");
    if (!settingsFile.isEmpty()) {
        Text messages;
        // Unreadable settings are reported, but the start goes on; a missing file is passed over
        // without a message.
        if (!globalSettings().loadFile(settingsFile, messages)) {
            Text text("Die Konfigurationsdatei 'astrava.sxcfg'\nkonnte nicht korrekt gelesen werden.\n\n");
            text.append(messages);
            showPagedMessage(0, text);
        }
    }

    // Must come before parseCommandLine, which may draw a random map for the screen saver.
    seedRandom(platform().milliseconds());
    if (services.prepareBuiltinImages)
        services.prepareBuiltinImages();

    StartOptions options;
    // The command line can only switch full screen on; it has no option that overrides a true
    // setting.
    options.fullScreen = globalSettings().getBool(BoolSetting::gfxStartFullScreen);
    if (!arguments.empty() && !parseCommandLine(arguments, options))
        return StartFailed;
    // Without a first window nothing could ever end the loop.
    const bool started = ToplevelWindow::open(services, options.fullScreen, options.screenSaver, options.document) != nullptr;
    if (started)
        runMessageLoop();

    if (services.releaseInput)
        services.releaseInput();
    ToplevelWindow::windowClass().shutdown();
    return started ? 0 : StartFailed;
}
