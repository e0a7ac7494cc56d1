#pragma once

// The fixture of the fuzz targets that read maps: a fixed install folder of small files in the
// temporary folder (one per target and process), and the bytes of one input read as a map
// document the way the viewer reads a dropped file.

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "mapdoc/DocumentLoader.h"
#include "mapdoc/MapDocument.h"
#include "xml/XmlReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

struct FixtureFile {
    const char* path; // below the install folder
    const char* content;
};

// Writes `files` into a fresh folder "astrava-fuzz-<name>-<pid>" with the install folder's
// subfolders and makes it the install folder.
template <size_t N>
void prepareInstallFolder(const char* name, const FixtureFile (&files)[N])
{
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("astrava-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    for (const char* folder : {"Maps", "Pix", "Audio"})
        std::filesystem::create_directories(root / folder);
    for (const FixtureFile& file : files)
        std::ofstream(root / file.path, std::ios::binary) << file.content;
    InstallDir = Text(root.string().c_str());
}

// The input as a document; the map when it is one that loads, else null.
inline std::unique_ptr<MapDocument> loadFuzzMap(const uint8_t* data, size_t size)
{
    static const Settings settings;
    std::string text(reinterpret_cast<const char*>(data), size);
    XmlStringReader reader(text.c_str());
    if (reader.failed())
        return nullptr;
    std::unique_ptr<XmlNode> root = reader.readNode();
    if (root == nullptr || !root->isElement())
        return nullptr;
    Text messages;
    std::unique_ptr<MapDocument> map;
    if (dispatchDocumentRoot(*static_cast<XmlElement*>(root.get()), messages, settings, map) !=
        DocumentOutcome::MapLoaded)
        return nullptr;
    return map;
}
