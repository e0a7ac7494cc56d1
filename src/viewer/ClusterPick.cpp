/*
 * Intersects the ray with the plane and scales the hit to a cell.
 */
#include "viewer/ClusterPick.h"

#include <cmath>

bool pickClusterCell(const Vec3& eye, const Vec3& p, int n, int& cellX, int& cellZ)
{
    if (n <= 0)
        return false;
    const float denominator = eye.y - p.y;
    // The negated comparison also rejects NaN.
    if (!(std::fabs(denominator) > 1e-12f))
        return false;
    const float t = eye.y / denominator;
    if (!(t >= 1.0f) || !std::isfinite(t))
        return false;
    const float x = eye.x + (p.x - eye.x) * t;
    const float z = eye.z + (p.z - eye.z) * t;
    if (!(std::fabs(x) < 1.0f) || !(std::fabs(z) < 1.0f))
        return false;
    const auto cell = [n](float v) {
        // With n = 4, v = 0 gives 2.125, cell 2; v = 0.95 gives 4.025, which is cut to 3.
        int c = static_cast<int>(std::trunc(static_cast<float>(n) * (v + 1.0f) * 0.5f + 0.125f));
        return c < 0 ? 0 : (c >= n ? n - 1 : c);
    };
    cellX = cell(x);
    cellZ = cell(z);
    return true;
}
