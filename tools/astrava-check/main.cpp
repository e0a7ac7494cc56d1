// astrava-check: the map author's checker. Reads documents exactly as the viewer does and prints
// what the viewer would say about them.

#include "CheckFormat.h"
#include "Verb.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string usage()
{
    std::string text = "Aufruf: astrava-check BEFEHL ...\n";
    for (const Verb& verb : allVerbs())
        text += std::string("  astrava-check ") + verb.name + " " + verb.usage + "\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    CheckOutput result;
    const Verb* chosen = nullptr;
    if (argc >= 2) {
        for (const Verb& verb : allVerbs())
            if (std::strcmp(verb.name, argv[1]) == 0)
                chosen = &verb;
    }
    if (chosen == nullptr) {
        result.text = argc < 2 ? usage() : "Unbekannter Befehl: " + std::string(argv[1]) + "\n" + usage();
        result.exitCode = 2;
    } else {
        result = chosen->run(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (!result.printed) {
        // A verb with nothing to say prints nothing at all.
        if (!result.text.empty())
            endWithNewline(result.text);
        std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    }
    return result.exitCode;
}
