#pragma once

// The description of the display adapter, asked for by every canvas before it creates a device
// and by the system information. The program has one, made by its composition root over the
// probe of the 3-D device; it is filled once, on first use.

#include "graphics/AdapterProbe.h"

#include <cstdint>
#include <memory>

class DisplayAdapter {
public:
    // Without a probe there is no graphics system to describe.
    explicit DisplayAdapter(std::unique_ptr<AdapterProbe> probe = nullptr);
    DisplayAdapter(const DisplayAdapter&) = delete;
    DisplayAdapter& operator=(const DisplayAdapter&) = delete;

    // Starts over with another probe.
    void setProbe(std::unique_ptr<AdapterProbe> probe);
    // The graphics system, or null when it cannot be had; runs initAdapter on the first call.
    AdapterProbe* adapter();
    // The value of `usable`. A first failure to create is tried again at the next call; an
    // adapter that was created but found unusable stays so.
    bool initAdapter();
    // Releases the probe and forgets every fact; called at the end of the program, before the
    // graphics system goes away.
    void release();
    // The probe, created or not (null after release).
    AdapterProbe* probe() const { return probe_.get(); }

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

// The name of a display-mode format, "format " and its number for those without one.
void appendFormatName(Text& t, int32_t format);
