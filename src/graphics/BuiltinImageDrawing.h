#pragma once

// The pixel rules of the program's own images. The halos and the cloud particle are 256 x 256;
// their pixel in row i and column j sits at u = (j - 127.5) / 127.5, v = (i - 127.5) / 127.5, at
// distance r from the centre. The icon sheets are 128 x 64, cleared first, so every pixel outside
// a drawn shape is transparent black. An image of another size is left as it is.
//
// The halos are drawn for the viewer's scene blending, in which alpha is a transparency; the
// icon sheets for the sprite, in which alpha is an opacity.

class BuiltinImage;

// White; alpha 255 - trunc((1 - r)^2 * 256) inside the unit circle, 255 outside: an opaque
// centre fading to nothing at r = 1.
void drawHalo(BuiltinImage& image);

// The halo, whitened along `rays` rays (0 ... 99) that are widest near the centre and start at
// angle 0 (to the left of the centre), greyer between them; no rays: the halo itself. The
// colour outside the halo is black.
void drawRayedHalo(BuiltinImage& image, int rays);

// The frame sheet: the soft shadow frame (row 0), the large rounded corners (rows 16-47), the
// striped fill, the rule, the pointer and the small rounded corners (rows 48-63).
void drawIconSheetA(BuiltinImage& image);

// The control sheet: four arrow heads (row 0); disc, plus sign, square and the crosshair pieces
// (row 32).
void drawIconSheetB(BuiltinImage& image);

// A disc of speckled, faintly tinted grey, from the program's random numbers: five per pixel
// inside the disc (blue, green, red, then which channel is jittered and by how much), none
// outside. Outside the disc (0, 0, 0, 255).
void drawCloud(BuiltinImage& image);
