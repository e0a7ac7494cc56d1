#pragma once

// Vectors compared component by component within a tolerance.

#include "foundation/Vec3.h"

#include <gtest/gtest.h>

inline void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
