#pragma once

// The real drivers of the program's services on the desktop: the GL Direct3D object over the
// Qt desktop's child-window surfaces (which wait for the vertical retrace when the global
// `gfxVsync` says so at the moment a surface is made; nothing when no GL 3.3 context can be
// had), texture files decoded by QImage, Qt's fonts, OpenAL Soft's sound output, the first SDL2
// joystick, the shell's fatal-error exit and the manual through the desktop's URL handler.

#include "app/Services.h"

class QtPlatform;

ServiceDrivers desktopDrivers(QtPlatform& desktop);
