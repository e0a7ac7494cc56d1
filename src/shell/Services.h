#pragma once

// What the shell needs from the parts of the program beside it: the settings, the data files
// below the install folder, the random numbers, the document reader, the map document and the
// map viewer. The program installs the real ones; tests install their own. Each group names the
// part it stands for.

#include "foundation/Text.h"

#include <cstdint>
#include <memory>

class Canvas;
class ToplevelWindow;
class XmlElement;
class XmlNode;

// A map document as the shell handles it: built from an element, valid or not, then handed to
// the view that shows it.
class LoadedMap {
public:
    virtual ~LoadedMap() = default;
    virtual bool valid() const = 0;
};

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Settings: the global settings object.
    virtual bool loadSettings(const Text& path, Text& messages) = 0;
    virtual bool startFullScreen() const = 0; // gfxStartFullScreen
    virtual bool windowMenu() const = 0;      // windowMenu

    // The install folder and the data files below it.
    virtual void setInstallDir(const Text& folder) = 0;
    virtual const Text& installDir() const = 0;
    virtual Text findDataFile(const Text& name, const char* folder, const char* extension) const = 0;
    virtual bool pathExists(const Text& path, bool directory) const = 0;

    // Random numbers.
    virtual void seedRandom(uint32_t milliseconds) = 0;
    virtual int nextInt() = 0;

    // The document reader: the root node of a file or of a text in memory (null when there is
    // none); the reader's messages are appended.
    virtual std::unique_ptr<XmlNode> readDocumentFile(const Text& path, Text& messages) = 0;
    virtual std::unique_ptr<XmlNode> readDocumentText(const char* text, Text& messages) = 0;

    // The map document built from a root element; it appends its messages.
    virtual std::unique_ptr<LoadedMap> buildMap(XmlElement& root, Text& messages) = 0;

    // The map viewer for a window, showing the map; null while the program has no viewer.
    virtual std::unique_ptr<Canvas> createViewer(ToplevelWindow& owner, std::unique_ptr<LoadedMap>& map, bool windowed) = 0;
    // Re-initialises the viewer with another map; false when that fails.
    virtual bool reinitialiseViewer(Canvas& canvas, std::unique_ptr<LoadedMap>& map) = 0;

    // Start-up and shut-down of the other parts: the built-in images, the input devices.
    virtual void prepareBuiltinImages() = 0;
    virtual void releaseInput() = 0;

    // The manual in the user's browser.
    virtual void openManual() = 0;
};

ShellServices& services();
void setServices(ShellServices* s);
