#pragma once

// What the 3-D device tells the display adapter about the graphics system. The GL device
// implements it: `create` says whether a GL 3.3 context can be had at all; the identity comes
// from the renderer, vendor and version strings; the mode is the desktop's; the capabilities
// give the GL maximum texture size. Each step may fail on its own.

#include "foundation/Text.h"

#include <cstdint>

// Pixel formats of display modes, by their classic numbers.
enum : int32_t {
    DisplayFormatR8G8B8 = 20,
    DisplayFormatX8R8G8B8 = 22,
    DisplayFormatR5G6B5 = 23,
    DisplayFormatX1R5G5B5 = 24,
    DisplayFormatR3G3B2 = 27,
    DisplayFormatX4R4G4B4 = 30,
};

struct AdapterIdentity {
    Text description;              // the renderer, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    Text driverName;               // e.g. "Mesa"
    uint16_t driverVersion[4] = {}; // most significant part first, e.g. 22.3.6.0
};

struct DisplayModeFacts {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t format = 0; // one of the DisplayFormat numbers, or another
};

struct AdapterCapabilities {
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    bool hardwareRaster = true; // false for a renderer that cannot draw at all
};

class AdapterProbe {
public:
    virtual ~AdapterProbe() = default;
    virtual bool create() = 0;
    virtual bool identify(AdapterIdentity& identity) = 0;
    virtual bool displayMode(DisplayModeFacts& mode) = 0;
    virtual bool capabilities(AdapterCapabilities& caps) = 0;
};
