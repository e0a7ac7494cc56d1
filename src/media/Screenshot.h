#pragma once

// Saving the view as a picture: the last frame the device presented, cut to the canvas's client
// area, becomes the next free file of the series "astrava_001.bmp" to "astrava_999.bmp" (see
// BmpFile) in the folder "ScreenShots" of the install folder, or in the install folder itself
// when that folder is missing. The current directory is left alone: the open-file dialog and
// everything else that works relative to it must not find itself in the picture folder after
// a screenshot.
//
// The viewer calls it for the screenshot key and menu command and shows its own confirmation.
// The three messages go through `showMessage`, which the program connects to its message box
// with the warning icon:
// - all 999 names taken: "Zu viele Screenshots im Verzeichnis!";
// - the file cannot be created (a folder of that name, no write permission):
//   "Ausgabedatei kann nicht geöffnet werden!";
// - the file cannot be written completely (disk full): "Schreibfehler!". The partial file stays.
// The result is true only when the whole file was written, so a caller never confirms a
// picture that is not there. A client area without pixels, or a device without a presented frame
// that covers the client area, gives false without a message and writes nothing.

#include "foundation/Text.h"
#include "platform/Platform.h"

#include <functional>

class Device;

using ScreenshotMessage = std::function<void(const Text& message)>;

// The series name of number n (1 to 999): "astrava_" + three digits + ".bmp".
Text screenshotName(int number);

// The folder the pictures go to: "ScreenShots" below InstallDir (letter case ignored), or
// InstallDir when there is no such folder.
Text screenshotFolder();

// The lowest number whose name is not taken by a regular file in `folder` (letter case
// ignored, so "ASTRAVA_001.BMP" takes 1); 0 when 1 to 999 are all taken.
int nextScreenshotNumber(const Text& folder);

// Writes the picture; true when the whole file was written. `path`, when given, receives the
// path of the file that was written (or begun).
bool takeScreenshot(ClientSize client, Device& device, const ScreenshotMessage& showMessage, Text* path = nullptr);
