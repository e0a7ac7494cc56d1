#pragma once

// The cell of the map's cluster grid under the mouse: the ray from the eye through the mouse
// point P (the mouse position unprojected at depth 0) meets the plane y = 0 at parameter
// t = eye.y / (eye.y - P.y). A ray that runs parallel to the plane, points away from it or
// meets it behind the mouse point picks nothing, and so does a point at or beyond the grid's
// edge (|x| or |z| reaching 1): no NaN from the division and no cell index N.

#include "foundation/Vec3.h"

// True with the cell (0 .. n - 1 each) when one is picked. Row order of the grid: the first row
// is the one of largest z, so the number is grid[(n - 1 - cellZ) * n + cellX].
bool pickClusterCell(const Vec3& eye, const Vec3& mousePoint, int n, int& cellX, int& cellZ);
