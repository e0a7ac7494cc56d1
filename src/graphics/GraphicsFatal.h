#pragma once

// Failures of the device layer that leave nothing sensible to do end the program through the
// fatal-error exit of the application, which installs itself here ("interner Direct3D-Fehler").
// Tests install a handler that records the text and returns; the callers then carry on safely
// with what they have (no buffer, nothing drawn).

using GraphicsFatalHandler = void (*)(const char* message);

void setGraphicsFatalHandler(GraphicsFatalHandler handler);
void graphicsFatalError(const char* message);

constexpr const char* InternalDeviceError = "interner Direct3D-Fehler";
