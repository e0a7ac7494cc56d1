#pragma once

// Value readers shared by the elements of a map (volumes, line pieces, labels, scenery, scripts):
// positions that may name an earlier system or galaxy, translations, vectors, and the finiteness
// check that keeps overflowing coordinates out of the scene. Like the value parsers they write
// their output only on success.

#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "xml/ValueParsers.h"

class MapDocument;

// All three components are finite numbers.
bool isFiniteVec(const Vec3& v);

// Coordinates, or the position of an object placed earlier in `map` (null: coordinates only).
// False when neither works or a coordinate is not finite.
bool resolveElementPosition(const MapDocument* map, const Text& text, Vec3& out);

// Subtracts the position `text` from `position`. False (position unchanged) when the text is no
// position or the result is not finite.
bool applyTranslation(const Text& text, Vec3& position);

// A vector in document order x, y, z, stored with the vertical axis second: (x, z, y).
bool readSwappedVector(const char* text, Vec3& out, VectorMode mode = VectorMode::Plain);

// Three numbers in document order, none below 0 (and none not a number).
bool readNonNegativeVector(const char* text, float (&out)[3]);

// Nothing but whitespace from `p` to the end of the text.
bool onlyWhitespace(const char* p);
