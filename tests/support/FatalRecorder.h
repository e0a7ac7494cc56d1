#pragma once

// Records the fatal device errors a test provokes instead of ending the process: give its
// handler to a canvas environment, or let it watch a device its resources report through.

#include "graphics/GraphicsFatal.h"
#include "platform/device/Device.h"

#include <string>
#include <vector>

struct FatalRecorder {
    GraphicsFatalHandler handler()
    {
        return [this](const char* message) { recorded.push_back(message); };
    }
    void watch(Device& device) { device.setFailureHandler(handler()); }
    const std::vector<std::string>& messages() const { return recorded; }
    void clear() { recorded.clear(); }

    std::vector<std::string> recorded;
};
