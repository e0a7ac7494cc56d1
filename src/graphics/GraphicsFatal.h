#pragma once

// Failures of the device layer that leave nothing sensible to do end the program through its
// fatal-error exit ("interner Direct3D-Fehler"). The exit is given by the composition root to
// the canvas environment, which hands it to every device a canvas makes (Device::reportFailure);
// device resources report through their device. Tests give a handler that records the text
// and returns; the callers then carry on safely with what they have (no buffer, nothing drawn).

#include <functional>

using GraphicsFatalHandler = std::function<void(const char* message)>;

constexpr const char* InternalDeviceError = "interner Direct3D-Fehler";
