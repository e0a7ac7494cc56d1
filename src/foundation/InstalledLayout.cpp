/*
 * Joins the two paths and resolves "." and ".." purely as text; the file system is not asked and
 * links are not followed. "/usr/bin" with the default way gives "/usr/share/astrava".
 */
#include "foundation/InstalledLayout.h"

#include <string>
#include <vector>

#ifndef ASTRAVA_DATA_FROM_PROGRAMS
#define ASTRAVA_DATA_FROM_PROGRAMS "../share/astrava"
#endif

Text installedDataFolder(const Text& programFolder)
{
    if (programFolder.isEmpty())
        return Text();
    // Taken apart and put together again, so the folder is recorded in its plain form.
    const std::string joined = std::string(programFolder.c_str()) + "/" + ASTRAVA_DATA_FROM_PROGRAMS;
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= joined.size()) {
        size_t end = joined.find('/', at);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(at, end - at);
        if (part == "..") {
            // A ".." at the root has nothing to remove and stays at the root.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    // Each part brings its own leading '/', so the result never ends in one unless it is the root.
    std::string folder;
    for (const std::string& part : parts)
        folder += "/" + part;
    return Text(folder.empty() ? "/" : folder.c_str());
}
