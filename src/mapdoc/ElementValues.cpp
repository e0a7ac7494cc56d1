#include "mapdoc/ElementValues.h"

#include "mapdoc/MapDocument.h"
#include "xml/ValueParsers.h"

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
    const Vec3 moved = position - Vec3{c[0], c[1], c[2]};
    if (!isFiniteVec(moved))
        return false;
    position = moved;
    return true;
}
