/*
 * Resolves a path from left to right against the real folders, so the spelling found for one
 * component decides where the next is sought. A folder is listed only when the exact name is
 * missing.
 */
#include "platform/FileNames.h"

#include "platform/Cp1252.h"

#include <system_error>

namespace {

bool sameNameNoCase(const std::filesystem::path& entry, const Text& wanted)
{
    Text name;
    return utf8ToCp1252(entry.filename().string(), name) && name.equalsNoCase(wanted);
}

} // namespace

std::filesystem::path diskPath(const Text& path)
{
    namespace fs = std::filesystem;
    const char* p = path.c_str();
    fs::path result;
    if (*p == '/' || *p == '\\') {
        result = "/";
        while (*p == '/' || *p == '\\')
            ++p;
    }
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        Text component;
        component.assign(p, static_cast<int>(end - p));
        fs::path exact = result / cp1252ToUtf8(component);
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is missing still counts as
        // present under its exact name.
        if (component == "." || component == ".." || fs::exists(fs::symlink_status(exact, ec))) {
            result = exact;
        } else {
            fs::path found;
            // An empty result means a relative path's first component: "." is listed, but the
            // match is joined to `result`, so the path stays relative.
            fs::path folder = result.empty() ? fs::path(".") : result;
            for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
                if (sameNameNoCase(it->path(), component)) {
                    found = result / it->path().filename();
                    break;
                }
            }
            result = found.empty() ? exact : found;
        }
        p = end;
        while (*p == '/' || *p == '\\')
            ++p;
    }
    return result;
}
