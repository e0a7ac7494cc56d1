// The cluster cell under the mouse: rays that cannot meet the map plane in front of the mouse
// point and points at or beyond the grid's edge pick nothing; cells stay within the grid.

#include "viewer/ClusterPick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PickCase {
    const char* what;
    Vec3 eye;
    Vec3 mouse;
    bool picked;
    int cellX, cellZ;
};

TEST(ClusterPick, RaysAndEdges)
{
    const PickCase cases[] = {
        {"straight down onto the middle", {0, 2, 0}, {0, 1, 0}, true, 2, 2},
        {"down onto a corner cell", {0.9f, 2, -0.9f}, {0.9f, 1, -0.9f}, true, 4, 0},
        {"parallel to the plane", {0, 1, 0}, {0.5f, 1, 0}, false, 0, 0},
        {"upwards, away from the plane", {0, 1, 0}, {0, 1.5f, 0}, false, 0, 0},
        {"the plane between eye and mouse point (t < 1)", {0, 1, 0}, {0, -1, 0}, false, 0, 0},
        {"outside the grid", {3, 2, 0}, {3, 1, 0}, false, 0, 0},
        {"exactly on the edge", {1, 2, 0}, {1, 1, 0}, false, 0, 0},
        {"just inside the far edge: cell N - 1, not N", {0.9999f, 2, 0.9999f}, {0.9999f, 1, 0.9999f}, true, 4, 4},
        {"eye in the plane", {0, 0, 0}, {0.1f, -1, 0}, false, 0, 0},
    };
    for (const PickCase& c : cases) {
        int x = -7, z = -7;
        const bool picked = pickClusterCell(c.eye, c.mouse, 5, x, z);
        EXPECT_EQ(picked, c.picked) << c.what;
        if (picked && c.picked) {
            EXPECT_EQ(x, c.cellX) << c.what;
            EXPECT_EQ(z, c.cellZ) << c.what;
        }
        if (picked) {
            EXPECT_TRUE(x >= 0 && x < 5 && z >= 0 && z < 5) << c.what;
        }
    }
    int x = 0, z = 0;
    EXPECT_FALSE(pickClusterCell({0, 2, 0}, {0, 1, 0}, 0, x, z)) << "no grid";
    EXPECT_FALSE(pickClusterCell({0, 2, 0}, {NAN, 1, 0}, 5, x, z)) << "NaN point";
}

} // namespace
