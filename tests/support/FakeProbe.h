/*
 * Answers each probing step from public fields, read afresh at every call, so a new object
 * succeeds throughout and clearing one flag fails just that step.
 */
#pragma once

// A graphics system for the display adapter whose every step can be made to fail.

#include "graphics/AdapterProbe.h"

struct FakeProbe : AdapterProbe {
    bool createOk = true;
    bool identifyOk = true;
    bool modeOk = true;
    bool capsOk = true;
    AdapterIdentity identity;
    DisplayModeFacts mode;
    AdapterCapabilities caps;
    int createCalls = 0;

    FakeProbe()
    {
        identity.description = "llvmpipe (LLVM 15.0.6, 256 bits)";
        identity.driverName = "Mesa";
        identity.driverVersion[0] = 22;
        identity.driverVersion[1] = 3;
        identity.driverVersion[2] = 6;
        identity.driverVersion[3] = 0;
        mode = {1920, 1080, DisplayFormatX8R8G8B8};
        caps = {16384, 8192, true};
    }
    bool create() override
    {
        // Counted before the outcome is returned, so failed attempts count too: two calls with
        // createOk false leave 2.
        ++createCalls;
        return createOk;
    }
    bool identify(AdapterIdentity& i) override
    {
        // Filled in even when the step then reports failure, so only the return value tells the
        // caller; displayMode and capabilities do likewise.
        i = identity;
        return identifyOk;
    }
    bool displayMode(DisplayModeFacts& m) override
    {
        m = mode;
        return modeOk;
    }
    bool capabilities(AdapterCapabilities& c) override
    {
        c = caps;
        return capsOk;
    }
};
