#pragma once

// The services the program runs with. The install folder, the data-file rules and the random
// numbers are here; the settings file, the document reader, the map document and the viewer
// are reached through the parts that provide them as they join the program. Until then: the
// settings keep their defaults, no document can be read, and no view is made.

#include "shell/Services.h"

class ProgramServices : public ShellServices {
public:
    bool loadSettings(const Text& path, Text& messages) override;
    bool startFullScreen() const override;
    bool windowMenu() const override;

    void setInstallDir(const Text& folder) override;
    const Text& installDir() const override;
    Text findDataFile(const Text& name, const char* folder, const char* extension) const override;
    bool pathExists(const Text& path, bool directory) const override;

    void seedRandom(uint32_t milliseconds) override;
    int nextInt() override;

    std::unique_ptr<XmlNode> readDocumentFile(const Text& path, Text& messages) override;
    std::unique_ptr<XmlNode> readDocumentText(const char* text, Text& messages) override;
    std::unique_ptr<LoadedMap> buildMap(XmlElement& root, Text& messages) override;
    std::unique_ptr<Canvas> createViewer(ToplevelWindow& owner, std::unique_ptr<LoadedMap>& map, bool windowed) override;
    bool reinitialiseViewer(Canvas& canvas, std::unique_ptr<LoadedMap>& map) override;

    void prepareBuiltinImages() override;
    void releaseInput() override;
    void openManual() override;

private:
    Text installDir_;
    uint32_t intState_ = 0;
    uint32_t floatState_ = 0;
};
