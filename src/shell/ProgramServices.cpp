/*
 * Keeps the process's pointer to its shell services and implements ProgramServices: the install
 * folder, the search for data files below it, path checks and a pseudo-random sequence.
 * findDataFile() builds on installDir_, so setInstallDir() has to come first. The other methods do
 * no work and return fixed answers.
 */
#include "shell/ProgramServices.h"

#include "platform/Cp1252.h"
#include "platform/FileNames.h"
#include "shell/Canvas.h"
#include "xml/XmlNode.h"

#include <filesystem>
#include <system_error>

namespace {

ShellServices* theServices = nullptr;

bool isRegularFile(const Text& path)
{
    // The error_code overload does not throw; a path that cannot be examined counts as no regular
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(diskPath(path), ec);
}

Text diskText(const Text& path)
{
    Text result;
    utf8ToCp1252(diskPath(path).string(), result, '?');
    return result;
}

} // namespace

ShellServices& services()
{
    // setServices() must have been called with a non-null pointer before this. The object is not
    // owned here and has to outlive its use.
    return *theServices;
}

void setServices(ShellServices* s)
{
    theServices = s;
}

bool ProgramServices::loadSettings(const Text&, Text&)
{
    return true;
}

bool ProgramServices::startFullScreen() const
{
    return false;
}

bool ProgramServices::windowMenu() const
{
    return true;
}

void ProgramServices::setInstallDir(const Text& folder)
{
    installDir_ = folder;
}

const Text& ProgramServices::installDir() const
{
    return installDir_;
}

Text ProgramServices::findDataFile(const Text& name, const char* folder, const char* extension) const
{
    // An absolute path is taken as it is, unchecked.
    if (name.first() == '/')
        return name;
    // With the install folder "/opt/x", the name "a", the folder "Maps" and the extension "sxmap",
    // this tries "/opt/x/Maps/a.sxmap" and then "/opt/x/a".
    Text candidate(installDir_);
    if (folder != nullptr) {
        candidate.append('/');
        candidate.append(folder);
    }
    candidate.append('/');
    candidate.append(name);
    if (extension != nullptr) {
        candidate.append('.');
        candidate.append(extension);
    }
    if (isRegularFile(candidate))
        return diskText(candidate);
    // The second try drops both folder and extension, so a name that already carries its extension
    // is found directly in the install folder.
    candidate = installDir_;
    candidate.append('/');
    candidate.append(name);
    if (isRegularFile(candidate))
        return diskText(candidate);
    // An empty text tells the caller that neither place holds the file.
    return Text();
}

bool ProgramServices::pathExists(const Text& path, bool directory) const
{
    std::error_code ec;
    const std::filesystem::path p = diskPath(path);
    return directory ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec);
}

void ProgramServices::seedRandom(uint32_t t)
{
    intState_ = t + 13 * (t >> 16);
    // Draws from the freshly seeded integer state, so it must follow the line above; the first
    // nextInt() after seeding therefore gives the second number of the sequence.
    floatState_ = static_cast<uint32_t>(nextInt());
}

int ProgramServices::nextInt()
{
    intState_ = intState_ * 214013u + 2531011u;
    // Takes 15 bits from the upper half, giving 0 to 32767, because the low bits of such a
    // generator repeat after short periods. From state 1 the new state is 2745024 and the result
    // 41.
    return static_cast<int>((intState_ >> 16) & 0x7FFF);
}

std::unique_ptr<XmlNode> ProgramServices::readDocumentFile(const Text&, Text&)
{
    return nullptr;
}

std::unique_ptr<XmlNode> ProgramServices::readDocumentText(const char*, Text&)
{
    return nullptr;
}

std::unique_ptr<LoadedMap> ProgramServices::buildMap(XmlElement&, Text&)
{
    return nullptr;
}

std::unique_ptr<Canvas> ProgramServices::createViewer(ToplevelWindow&, std::unique_ptr<LoadedMap>&, bool)
{
    return nullptr;
}

bool ProgramServices::reinitialiseViewer(Canvas&, std::unique_ptr<LoadedMap>&)
{
    return false;
}

void ProgramServices::prepareBuiltinImages()
{
}

void ProgramServices::releaseInput()
{
}

void ProgramServices::openManual()
{
}
