#pragma once

// Value readers shared by the drawn elements of a map (volumes, line pieces, labels): positions
// that may name an earlier system or galaxy, translations, and the finiteness check that keeps
// overflowing coordinates out of the scene.

#include "foundation/Text.h"
#include "foundation/Vec3.h"

class MapDocument;

// All three components are finite numbers.
bool isFiniteVec(const Vec3& v);

// Coordinates, or the position of an object placed earlier in `map` (null: coordinates only).
// False when neither works or a coordinate is not finite.
bool resolveElementPosition(const MapDocument* map, const Text& text, Vec3& out);

// Subtracts the position `text` from `position`. False (position unchanged) when the text is no
// position or the result is not finite.
bool applyTranslation(const Text& text, Vec3& position);
