#include "foundation/InstallDir.h"

#include "foundation/Encoding.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

Text InstallDir;

namespace {

namespace fs = std::filesystem;

enum class Want { Any, File, Directory };

std::string toUtf8(const Text& t) { return cp1252ToUtf8(std::string_view(t.c_str(), static_cast<size_t>(t.length()))); }

bool hasKind(const fs::path& p, Want want)
{
    std::error_code ec;
    fs::file_status status = fs::status(p, ec);
    if (ec)
        return false;
    switch (want) {
    case Want::File:
        return fs::is_regular_file(status);
    case Want::Directory:
        return fs::is_directory(status);
    case Want::Any:
        break;
    }
    return fs::exists(status);
}

// The entry of `directory` whose name equals `component` ignoring case and that is of the wanted
// kind; among several, the smallest name, so the choice does not depend on the listing order.
// Names that cannot be written in the program's code page are passed over: a text could not name
// them again. Empty when there is none.
std::string findNoCase(const fs::path& directory, const Text& component, Want want)
{
    std::string best;
    std::error_code ec;
    fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec);
    if (ec)
        return best;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        Text converted = utf8ToCp1252(name);
        if (!converted.equalsNoCase(component) || toUtf8(converted) != name)
            continue;
        if (!best.empty() && name >= best)
            continue;
        if (hasKind(directory / name, want))
            best = name;
    }
    return best;
}

// Walks `path` component by component; every component but the last must be a directory, the
// last must be of the wanted kind. Returns the path as found, or the empty text.
Text resolve(const Text& path, Want want)
{
    if (path.isEmpty())
        return Text();
    Text normalised = path;
    for (int k = normalised.find('\\'); k >= 0; k = normalised.find('\\', k + 1))
        normalised.replace(k, 1, "/");

    bool absolute = normalised.first() == '/';
    fs::path current = absolute ? fs::path("/") : fs::path();
    Text result = absolute ? Text("/") : Text();

    // Split into components, skipping empty ones and ".".
    const char* s = normalised.c_str();
    int n = normalised.length();
    int lastStart = -1;
    {
        int i = 0;
        while (i < n) {
            while (i < n && s[i] == '/')
                ++i;
            int start = i;
            while (i < n && s[i] != '/')
                ++i;
            if (i > start && !(i - start == 1 && s[start] == '.'))
                lastStart = start;
        }
    }
    if (lastStart < 0) {
        // Only the root or the current directory itself.
        fs::path self = absolute ? fs::path("/") : fs::path(".");
        if (!hasKind(self, want == Want::File ? Want::File : Want::Directory))
            return Text();
        return absolute ? Text("/") : Text(".");
    }

    int i = 0;
    while (i < n) {
        while (i < n && s[i] == '/')
            ++i;
        int start = i;
        while (i < n && s[i] != '/')
            ++i;
        if (i == start || (i - start == 1 && s[start] == '.'))
            continue;
        Text component;
        component.assign(s + start, i - start);
        Want kind = start == lastStart ? want : Want::Directory;

        std::string name = toUtf8(component);
        if (!hasKind(current / name, kind)) {
            if (component.equals(".."))
                return Text();
            name = findNoCase(current, component, kind);
            if (name.empty())
                return Text();
            component = utf8ToCp1252(name);
        }
        current /= name;
        if (!result.isEmpty() && result.last() != '/')
            result.append('/');
        result.append(component);
    }
    return result;
}

bool isAbsolute(const Text& name) { return name.first() == '/'; }

} // namespace

Text findDataFile(const Text& name, const char* folder, const char* extension)
{
    if (isAbsolute(name))
        return name;

    if ((folder != nullptr && *folder != '\0') || (extension != nullptr && *extension != '\0')) {
        Text candidate = InstallDir;
        candidate.append('/');
        if (folder != nullptr && *folder != '\0') {
            candidate.append(folder);
            candidate.append('/');
        }
        candidate.append(name);
        if (extension != nullptr && *extension != '\0') {
            candidate.append('.');
            candidate.append(extension);
        }
        Text found = resolve(candidate, Want::File);
        if (!found.isEmpty())
            return found;
    }

    Text candidate = InstallDir;
    candidate.append('/');
    candidate.append(name);
    return resolve(candidate, Want::File);
}

bool pathExists(const Text& path, bool directoryWanted)
{
    return !resolve(path, directoryWanted ? Want::Directory : Want::File).isEmpty();
}

Text resolvePath(const Text& path) { return resolve(path, Want::Any); }
