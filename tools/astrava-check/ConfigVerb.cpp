// astrava-check config FILE: reads a settings file into default settings, as start-up does, and
// prints the messages, the outcome and every setting that results.

#include "CheckFormat.h"
#include "Verb.h"

#include "config/Settings.h"
#include "foundation/Encoding.h"

#include <charconv>
#include <cstdio>

namespace {

// "%.9g" in the C locale, whatever the process locale is.
std::string formatFloat(float value)
{
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                           std::chars_format::general, 9);
    return std::string(buffer, r.ptr);
}

CheckOutput runConfigVerb(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return {"Aufruf: astrava-check config DATEI\n", 2};
    // The reader says nothing about a file it cannot open; the author should hear why.
    std::FILE* probe = std::fopen(args[0].c_str(), "rb");
    if (probe == nullptr)
        return {"Datei kann nicht ge\xC3\xB6" "ffnet werden: " + args[0] + "\n", 2};
    std::fclose(probe);

    Settings settings;
    Text messages;
    bool ok = settings.loadFile(utf8ToCp1252(args[0]), messages);

    CheckOutput out;
    out.text = cp1252ToUtf8(std::string_view(messages.c_str(), static_cast<size_t>(messages.length())));
    startLine(out.text);
    out.text += ok ? "=== result: ok\n" : "=== result: failed\n";

    const char* const* names = settings.boolNames();
    for (int i = 0; names[i] != nullptr; ++i)
        out.text += std::string(names[i]) + "=" + (settings.getBool(i) ? "1" : "0") + "\n";
    names = settings.intNames();
    for (int i = 0; names[i] != nullptr; ++i)
        out.text += std::string(names[i]) + "=" + std::to_string(settings.getInt(i)) + "\n";
    names = settings.floatNames();
    for (int i = 0; names[i] != nullptr; ++i)
        out.text += std::string(names[i]) + "=" + formatFloat(settings.getFloat(i)) + "\n";
    names = settings.textNames();
    for (int i = 0; names[i] != nullptr; ++i)
        out.text += std::string(names[i]) + "=" + escapeForCheck(settings.getText(i)) + "\n";

    out.exitCode = ok ? 0 : 1;
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("config", "DATEI", runConfigVerb);
