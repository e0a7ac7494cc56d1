/*
 * Tests the raster drawn around a unit disc in the plane y = 0. A cell width becomes a cell count,
 * the count gives columns with a position x and a half length, and the columns give the vertices
 * of a line list. Small counts are compared with values written out by hand. For all counts up to
 * the maximum, general rules are checked instead: spacing, falling length, closed ends and
 * distance from the rim.
 */
#include "graphics/RasterGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Segment = std::tuple<long, long, long, long>; // x0, z0, x1, z1 in thousandths, ends ordered

// Turns a line list into a set that does not depend on the order or direction of the lines, after
// swapping the axes or mirroring on request. If the set stays the same after such a change, the
// raster has that symmetry.
std::set<Segment> segments(const std::vector<Vec3>& v, bool swapAxes, int signX, int signZ)
{
    std::set<Segment> s;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        auto point = [&](const Vec3& p) {
            float x = swapAxes ? p.z : p.x, z = swapAxes ? p.x : p.z;
            // Rounding to whole thousandths absorbs float errors and makes 0 and -0 equal, so the
            // values can serve as set keys.
            return std::make_pair(std::lround(x * signX * 1000), std::lround(z * signZ * 1000));
        };
        auto a = point(v[i]), b = point(v[i + 1]);
        // Mirroring can reverse a line, so the ends are put in order before the insert.
        if (b < a)
            std::swap(a, b);
        s.insert({a.first, a.second, b.first, b.second});
    }
    return s;
}

} // namespace

TEST(RasterGrid, CellsFromTheWidth)
{
    struct Case {
        float width;
        int cells;
    };
    // The count is 1 / width, rounded and held at the maximum. Width 0.3 gives 3.33 and so 3
    // cells; width 0 gives the maximum, while negative widths and NaN give none. Such extremes
    // have to be caught before the conversion, as turning an infinite or NaN float into an integer
    // has no defined result.
    const Case cases[] = {
        {0.1f, 10},
        {0.2f, 5},
        {0.03125f, 32},  // the empty map's raster in scene units
        {0.3f, 3},       // 3.33
        {0.5f, 2},
        {2.0f, 1},       // 0.5 rounds away from zero
        {2.5f, 0},       // 0.4 rounds to no cell: no raster
        {1e30f, 0},
        {std::numeric_limits<float>::infinity(), 0},
        {-0.1f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.001f, MaxRasterCells},
        {0.0009f, MaxRasterCells}, // would be 1111
        {1e-30f, MaxRasterCells},
        {std::numeric_limits<float>::denorm_min(), MaxRasterCells},
        {0.0f, MaxRasterCells},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rasterCells(c.width), c.cells) << c.width;
}

TEST(RasterGrid, OneCellIsTheSquareAroundTheDisc)
{
    const std::vector<RasterColumn> columns = rasterColumns(1);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].x, 1.0f);
    EXPECT_EQ(columns[0].halfLength, 1.0f);
    const std::vector<Vec3> v = rasterVertices(1);
    // One column makes four lines: at x = 1, at x = -1, and the same two with x and z exchanged.
    // The exact comparison also fixes the order of the vertices.
    const std::vector<Vec3> square = {{1, 0, -1}, {1, 0, 1}, {-1, 0, -1}, {-1, 0, 1},
                                      {-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};
    EXPECT_EQ(v, square);
}

TEST(RasterGrid, TenCellsGiveFortySymmetricSegments)
{
    const std::vector<RasterColumn> columns = rasterColumns(10);
    // Position and half length of each column. The lengths fit together crosswise: the column at
    // 0.9 ends at 0.6, and the one at 0.6 reaches 0.9.
    const float want[10][2] = {{0.1f, 1}, {0.2f, 1}, {0.3f, 1}, {0.4f, 1}, {0.5f, 0.9f},
                               {0.6f, 0.9f}, {0.7f, 0.8f}, {0.8f, 0.7f}, {0.9f, 0.6f}, {1.0f, 0.4f}};
    ASSERT_EQ(columns.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(columns[size_t(k)].x, want[k][0], 1e-6f) << k;
        EXPECT_NEAR(columns[size_t(k)].halfLength, want[k][1], 1e-6f) << k;
    }
    const std::vector<Vec3> v = rasterVertices(10);
    ASSERT_EQ(v.size(), 80u);
    const auto plain = segments(v, false, 1, 1);
    // Ten columns with four lines each; a set of 40 means that no line is drawn twice.
    EXPECT_EQ(plain.size(), 40u);
    EXPECT_EQ(segments(v, true, 1, 1), plain);
    EXPECT_EQ(segments(v, false, -1, 1), plain);
    EXPECT_EQ(segments(v, false, 1, -1), plain);
    for (const Vec3& p : v)
        EXPECT_EQ(p.y, 0.0f);
}

// For every cell count the grid is whole: n columns at the grid steps 1/n ... 1 (the outermost
// exactly at 1), none through the origin, shorter the further out, every line ending on a
// line across it (a closed staircase around the disc), reaching the disc's rim and not more than
// a cell and a half beyond it.
TEST(RasterGrid, EveryCellCountGivesAClosedGridAroundTheDisc)
{
    for (int n = 1; n <= MaxRasterCells; ++n) {
        const std::vector<RasterColumn> columns = rasterColumns(n);
        // Assertions that stop the test are used in this loop, so one fault does not repeat itself
        // over the remaining counts.
        ASSERT_EQ(columns.size(), size_t(n)) << n;
        const double e = 1.0 / n;
        // Kept as whole cells, so that a column's end can be looked up as the position of another
        // column.
        std::map<long, long> lengthAt; // in cells
        for (size_t k = 0; k < columns.size(); ++k) {
            const RasterColumn& c = columns[k];
            ASSERT_NEAR(c.x, (k + 1) * e, 1e-4) << n << " column " << k;
            lengthAt[std::lround(c.x * n)] = std::lround(c.halfLength * n);
            if (k > 0) {
                ASSERT_LE(c.halfLength, columns[k - 1].halfLength + 1e-6f) << n << " column " << k;
            }
            ASSERT_LE(std::hypot(c.x, c.halfLength), 1.0 + 1.5 * e) << n << " column " << k;
            // A column may stop at most one cell short of the circle. The max keeps the root's
            // argument from going below zero if x * x comes out slightly above 1.
            ASSERT_GE(c.halfLength, std::sqrt(std::max(0.0, 1.0 - double(c.x) * c.x)) - e - 1e-6) << n << " column " << k;
        }
        ASSERT_EQ(columns.back().x, 1.0f) << n;
        for (const auto& [x, h] : lengthAt) {
            // The lines across are the same columns with x and z exchanged, so the line at height
            // h is column h and must reach at least to x. With 10 cells, column 9 ends at 6 and
            // column 6 reaches 9, so they meet.
            auto across = lengthAt.find(h);
            ASSERT_TRUE(across != lengthAt.end() && across->second >= x) << n << ": end of column " << x << " is loose";
        }
    }
}

TEST(RasterGrid, NoCellsNoColumnsAndHugeCountsAreHeld)
{
    EXPECT_TRUE(rasterColumns(0).empty());
    EXPECT_TRUE(rasterColumns(-5).empty());
    EXPECT_TRUE(rasterVertices(0).empty());
    // An overlarge count is cut to the maximum, which also bounds the memory the columns take.
    EXPECT_EQ(rasterColumns(std::numeric_limits<int>::max()).size(), size_t(MaxRasterCells));
}
