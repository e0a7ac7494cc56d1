#pragma once

// Pictures for the overlays: textures made from image files, at most 16 held, the oldest
// insertion evicted first. Loading fails silently; the caller then shows nothing.

#include "foundation/Text.h"
#include "platform/device/Device.h"

#include <map>
#include <memory>
#include <string>

struct ImageEntry {
    std::unique_ptr<Texture> texture;
    int imageWidth = 0;
    int imageHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int shownWidth = 0;
    int shownHeight = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    bool loaded = false;
    int id = 0;

    // Scales the shown size so the picture is within maxSize and, when smaller, reaches minSize.
    void fit(float minSize, float maxSize);
};

class ImageLibrary {
public:
    static constexpr int Capacity = 16;

    explicit ImageLibrary(Device* device);
    ~ImageLibrary();

    // The entry for a file name (as given, relative to the current directory), loaded on first
    // request; null for no device, an empty name or a picture that cannot be loaded.
    ImageEntry* get(const Text& fileName);
    // Textures belong to one device: a new device (or none) drops every entry.
    void setDevice(Device* device);
    bool holds(const Text& fileName) const;

    int count = 0;
    int nextId = 0;
    int evictId = 0;

private:
    std::unique_ptr<ImageEntry> load(const Text& fileName);

    std::map<std::string, std::unique_ptr<ImageEntry>> entries_;
    Device* device_;
};

// The pixel size of a JPEG picture read from fixed places of its header: the start-of-frame
// segment at offset 89 (progressive, or three components), otherwise the first marker found
// after offset 144. False when the file cannot be read or the header is not laid out so.
bool readJpegSize(const Text& fileName, int& width, int& height);
