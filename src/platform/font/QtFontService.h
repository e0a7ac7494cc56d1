#pragma once

// The font service over Qt and fontconfig. Qt resolves any family name to some font, so whether a
// face exists is decided here: the Windows faces the program names are known by their installed
// substitutes (Arial as Liberation Sans, Times New Roman as Liberation Serif, Courier New and
// Courier as Liberation Mono, Verdana as DejaVu Sans, MS Sans Serif as the desktop's sans face);
// any other face must be installed under its own name.
//
// The pixel size of a font is the largest for which ascent + descent fits the requested height,
// so a requested height is the full line cell as on Windows. Glyphs are rasterised one by one
// with QPainter at whole-pixel pen positions into an atlas whose coverage is the painted alpha.
//
// Needs the application's QGuiApplication; fonts are made and used on its thread.

#include "platform/font/FontService.h"

#include <memory>

std::unique_ptr<FontService> createQtFontService();

// The installed family that stands for `face`, or an empty text when there is none.
Text substituteFace(const Text& face);
