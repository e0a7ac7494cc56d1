#pragma once

// The system description of the "Informationen" command (plain, for a message box) and of the
// viewer's information display (rich, with the style and table control bytes of the text
// layout): program and version, computer and user, processors, BIOS, operating system and the
// graphics adapter.

#include "foundation/Text.h"
#include "platform/sysinfo/SystemFacts.h"

#include <cstdint>

struct ShellServices;

// What the display adapter says of itself, for the graphics lines.
struct AdapterDescription {
    Text description;           // the renderer
    Text driver;                // driver name and version
    Text modeText;              // the desktop mode, "1920 × 1080, ..."
    int32_t maxTextureSize = 0;
};

// Appends the description of this machine, with the adapter the services describe.
void systemInfo(Text& t, bool rich, const ShellServices& services);

// The same from given facts; `adapter` null leaves out the graphics lines.
void appendSystemInfo(Text& t, bool rich, const SystemFacts& facts, const AdapterDescription* adapter);

// A processor clock as the description shows it: clocks within 0.15 of a multiple of 33 1/3 MHz
// are taken as that multiple; "~" and then GHz with up to three decimals from 1000 MHz on,
// whole MHz below.
uint32_t snapProcessorMhz(uint32_t mhz);
void appendProcessorClock(Text& t, uint32_t mhz);
