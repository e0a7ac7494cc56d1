#pragma once

// The start of the program: the install folder, the settings file, the random numbers, the
// command line and the first window; then the message loop until the program ends.

#include "foundation/Text.h"

#include <vector>

struct StartOptions {
    bool fullScreen = false;
    bool screenSaver = false; // implies fullScreen
    Text document;            // the map to show first, empty for none
};

struct ShellServices;

// Exit codes: 0 after the program ran, StartFailed when it ended during start-up (no install
// folder, a bad command line, no map for the screen saver, no first window), so that scripts
// and launchers can tell.
constexpr int StartFailed = 1;

// Runs the program with its services and command-line arguments (the program name not
// included). Returns the exit code.
int runAstrava(ShellServices& services, const std::vector<Text>& arguments);

// Finds the install folder, makes it the current directory and records it when it was found
// beside the program; false after the message when there is none.
bool locateInstallDir();

// Cuts a command-line text into tokens: blanks separate, a token beginning with a quote runs
// to the next identical quote (the quotes are not part of it) or to the end of the text.
std::vector<Text> splitCommandLine(const Text& text);

// Reads the options; false when the program is to end (after its message, if it has one).
bool parseCommandLine(const std::vector<Text>& tokens, StartOptions& options);

// A map file of the Maps folder chosen at random (its name only), empty when there is none.
Text pickRandomMap();
