#include "graphics/RasterGrid.h"

#include <cmath>

int rasterCells(float rasterWidth)
{
    if (rasterWidth == 0.0f)
        return MaxRasterCells; // infinitely fine
    if (!(rasterWidth > 0.0f))
        return 0; // negative or not a number
    const double cells = 1.0 / double(rasterWidth);
    if (cells >= double(MaxRasterCells))
        return MaxRasterCells;
    return static_cast<int>(std::lround(cells));
}

std::vector<RasterColumn> rasterColumns(int n)
{
    std::vector<RasterColumn> columns;
    if (n < 1)
        return columns;
    if (n > MaxRasterCells)
        n = MaxRasterCells;
    const double e = 1.0 / n;

    // Row table: the cells each row reaches, from the rim inwards, until the rows meet the
    // diagonal (i + b[i] >= n) or the table is full.
    const int m = n - static_cast<int>(0.70711 * n);
    std::vector<int> b(size_t(m), 0);
    int rows = m;
    double f = 1.0 - e / 2.0;
    for (int i = 0; i < m; ++i) {
        b[size_t(i)] = static_cast<int>(std::ceil(n * std::sqrt(1.0 - f * f) + 0.001));
        if (i + b[size_t(i)] >= n) {
            if (i + b[size_t(i)] > n)
                b[size_t(i)] -= 1;
            rows = i + 1;
            break;
        }
        f -= e;
    }

    // The columns number n; the guard keeps a rounding surprise from making more.
    columns.reserve(size_t(n));
    double x = e;
    auto emit = [&](double at, double halfLength) {
        if (columns.size() < size_t(n))
            columns.push_back({static_cast<float>(at), static_cast<float>(halfLength)});
    };
    for (int j = 0; j < rows; ++j) {
        const int count = j == 0 ? b[0] : b[size_t(j)] - b[size_t(j - 1)];
        const double halfLength = j == 0 ? 1.0 : (n - j) * e;
        for (int c = 0; c < count; ++c, x += e)
            emit(x, halfLength);
    }
    const int first = b[size_t(rows - 1)] + rows > n ? rows - 2 : rows - 1;
    for (int k = first; k >= 0; --k, x += e)
        emit(k == 0 ? 1.0 : x, b[size_t(k)] * e);
    return columns;
}

std::vector<Vec3> rasterVertices(int n)
{
    std::vector<Vec3> vertices;
    const std::vector<RasterColumn> columns = rasterColumns(n);
    vertices.reserve(columns.size() * 8);
    for (const RasterColumn& c : columns) {
        const float x = c.x, l = c.halfLength;
        vertices.insert(vertices.end(), {{x, 0, -l}, {x, 0, l}, {-x, 0, -l}, {-x, 0, l},
                                         {-l, 0, x}, {l, 0, x}, {-l, 0, -x}, {l, 0, -x}});
    }
    return vertices;
}
