/*
 * Converts move steps from map units to scene units; other steps stay unchanged.
 */
#include "mapdoc/ScriptStep.h"

ScriptStep::~ScriptStep() = default;

void ScriptStep::transform(const Vec3&, float) {}

void MoveStep::transform(const Vec3& origin, float factor)
{
    lookat = (lookat - origin) * factor;
    camera = (camera - origin) * factor;
    dist *= factor;
}
