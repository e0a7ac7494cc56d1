#pragma once

// The raster of the map plane: a square grid of spacing e = 1/n in the plane y = 0, clipped to
// the unit disc in whole grid steps. The lines through the origin are left out (the axes draw
// them). The grid is made of n "columns": a column at distance x with half-length L stands for
// the four segments x = +-x and z = +-x, each from -L to L, so the mesh is symmetric under
// x <-> z and under sign changes and holds 4n segments (8n vertices).
//
// The columns come from a row table: b[i] is how many cells of row i (counted from the rim at
// z = 1 inwards, row centre f = 1 - e/2 - i e) the disc reaches, ceil(n sqrt(1 - f^2) + 0.001),
// until the rows meet the diagonal. The columns inside the diagonal take their half-lengths from
// the rows they end in, the ones outside it are the rows mirrored; the outermost lies at x = 1.

#include "foundation/Vec3.h"

#include <vector>

// More cells than this draw a plane full of lines and nothing more; finer rasters are held here.
constexpr int MaxRasterCells = 1000;

// The cells per unit radius for a raster width in scene units: 1 / width rounded to the nearest
// integer (halves away from zero). 0 (no raster) for a width that rounds to no cell or is not a
// number; a width so small that the count would pass MaxRasterCells (or zero) gives MaxRasterCells.
int rasterCells(float rasterWidth);

struct RasterColumn {
    float x = 0.0f;
    float halfLength = 0.0f;
};

// The n columns of the grid with n cells per unit radius, from the centre outwards; none for
// n < 1. n is held to MaxRasterCells.
std::vector<RasterColumn> rasterColumns(int n);

// The segments of the columns as a line list: per column (x, 0, -L)-(x, 0, L),
// (-x, 0, -L)-(-x, 0, L), (-L, 0, x)-(L, 0, x), (-L, 0, -x)-(L, 0, -x).
std::vector<Vec3> rasterVertices(int n);
