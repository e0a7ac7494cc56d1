#pragma once

// Each verb of the checker lives in a file of its own and registers itself here, so adding a verb
// touches nothing else.

#include <string>
#include <vector>

struct CheckOutput {
    std::string text; // UTF-8, printed as it stands
    int exitCode = 0;
    // The verb has written its whole output to stdout itself (output too long to hold).
    bool printed = false;
};

using VerbFunction = CheckOutput (*)(const std::vector<std::string>& args);

struct VerbRegistration {
    VerbRegistration(const char* name, const char* usage, VerbFunction run);
};

struct Verb {
    const char* name;
    const char* usage; // German, one line: arguments after the verb
    VerbFunction run;
};
const std::vector<Verb>& allVerbs();

#define ASTRAVA_CHECK_VERB(name, usage, function) \
    static const VerbRegistration verbRegistration_##function(name, usage, function)
