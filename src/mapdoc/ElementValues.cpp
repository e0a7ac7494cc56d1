/*
 * Adds to the general value parsers the checks and axis order that map elements need. The
 * functions parse into a local first and hand over the result only at the end, so a caller's
 * default survives bad input.
 */
#include "mapdoc/ElementValues.h"

#include "mapdoc/MapDocument.h"

#include <cmath>

bool isFiniteVec(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool resolveElementPosition(const MapDocument* map, const Text& text, Vec3& out)
{
    Vec3 p;
    if (map != nullptr) {
        if (!map->resolvePosition(text, p))
            return false;
    } else {
        float c[3];
        if (!parsePosition(text.c_str(), c))
            return false;
        p = {c[0], c[1], c[2]};
    }
    if (!isFiniteVec(p))
        return false;
    out = p;
    return true;
}

bool applyTranslation(const Text& text, Vec3& position)
{
    float c[3];
    if (!parsePosition(text.c_str(), c))
        return false;
    // Two finite positions can still overflow when subtracted, as -3e38 minus 3e38 does in a
    // float, so the result is checked and not the input.
    const Vec3 moved = position - Vec3{c[0], c[1], c[2]};
    if (!isFiniteVec(moved))
        return false;
    position = moved;
    return true;
}

bool readSwappedVector(const char* text, Vec3& out, VectorMode mode)
{
    float p[3];
    if (parseVector(text, p, mode) != ParseOk)
        return false;
    out = {p[0], p[2], p[1]};
    return true;
}

bool readNonNegativeVector(const char* text, float (&out)[3])
{
    float p[3];
    if (parseVector(text, p) != ParseOk)
        return false;
    for (float c : p) {
        // The negated comparison also catches NaN, for which `c < 0` would be false.
        if (!(c >= 0.0f))
            return false;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = p[i];
    return true;
}

bool onlyWhitespace(const char* p)
{
    while (isWhitespace(*p))
        ++p;
    return *p == '\0';
}
