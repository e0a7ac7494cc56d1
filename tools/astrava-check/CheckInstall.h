#pragma once

// The start of the verbs that load a map as the viewer does: the install folder (given, or the
// folder above the map's folder) becomes the current directory and `InstallDir`, and its
// settings file is read into the global settings.

#include "Verb.h"

#include <filesystem>
#include <string>

// False with the message and exit code 2 in `failure` when a path cannot be used.
bool enterInstallFolder(const std::string& file, const std::string& install, std::filesystem::path& absoluteFile,
                        CheckOutput& failure);
