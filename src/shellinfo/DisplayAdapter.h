#pragma once

// The process-wide description of the display adapter, asked for by every canvas before it
// creates a device and by the system information. Filled once, on first use, from the probe
// the 3-D device installs.

#include "shellinfo/AdapterProbe.h"

#include <cstdint>
#include <memory>

class DisplayAdapter {
public:
    DisplayAdapter() = default;
    DisplayAdapter(const DisplayAdapter&) = delete;
    DisplayAdapter& operator=(const DisplayAdapter&) = delete;

    // The device installs its probe at start-up; installing one starts over with it.
    void setProbe(std::unique_ptr<AdapterProbe> probe);
    // The graphics system, or null when it cannot be had; runs initAdapter on the first call.
    AdapterProbe* adapter();
    // The value of `usable`. A first failure to create is tried again at the next call; an
    // adapter that was created but found unusable stays so.
    bool initAdapter();
    // Releases the probe and forgets every fact; called at the end of the program, before the
    // graphics system goes away.
    void release();

    AdapterProbe* direct3d = nullptr; // the probe once created
    Text description;
    Text driver;
    uint32_t modeWidth = 0;
    uint32_t modeHeight = 0;
    int32_t modeFormat = 0;
    Text modeText;
    int32_t maxTextureSize = 0;
    bool hardwareRaster = false;
    bool usable = false;

private:
    void clearFacts();

    std::unique_ptr<AdapterProbe> probe_;
};

DisplayAdapter& displayAdapter();

// The name of a display-mode format, "format " and its number for those without one.
void appendFormatName(Text& t, int32_t format);
