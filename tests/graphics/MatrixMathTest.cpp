/*
 * Checks the matrix functions by what they do to points: a matrix is built, known points are sent
 * through transformCoord, and the results are compared with values worked out by hand. This fixes
 * the left-handed system, the depth range from 0 to 1 and the order in which scale, turn and shift
 * apply. Results are compared within a tolerance, except where a value has to be exact.
 */
#include "ExpectNear.h"

#include "graphics/MatrixMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;

} // namespace

TEST(MatrixMath, LookAtPutsTheEyeAtTheOriginLookingAlongZ)
{
    Vec3 eye{3, 4, -2}, at{-1, 0, 5};
    Matrix v = matrixLookAtLH(eye, at, {0, 1, 0});
    expectNear(transformCoord(eye, v), {0, 0, 0});
    Vec3 t = transformCoord(at, v);
    // The target lies straight ahead on the z axis, at the distance from the eye: the difference
    // (-4, -4, 7) has length 9.
    expectNear(t, {0, 0, length(at - eye)}, 1e-4f);
    // Left-handed: x to the right of the viewing direction, y up.
    Vec3 r = transformCoord(eye + cross(Vec3{0, 1, 0}, at - eye), v);
    EXPECT_GT(r.x, 0.0f);
}

TEST(MatrixMath, PerspectiveMapsNearToZeroAndFarToOne)
{
    Matrix p = matrixPerspectiveFovLH(Pi / 4, 2.0f, 0.5f, 50.0f);
    EXPECT_NEAR(transformCoord({0, 0, 0.5f}, p).z, 0.0f, 1e-6f);
    EXPECT_NEAR(transformCoord({0, 0, 50.0f}, p).z, 1.0f, 1e-5f);
    // Half the picture's height at depth 10: the tangent of half the opening angle times the
    // depth, about 4.14. With the aspect 2 the half width is twice that, so this point is the
    // upper right corner (1, 1).
    float h = std::tan(Pi / 8) * 10.0f;
    expectNear(transformCoord({2 * h, h, 10.0f}, p), {1, 1, transformCoord({0, 0, 10}, p).z});
}

TEST(MatrixMath, InverseUndoesAMatrixAndRefusesASingularOne)
{
    Matrix m = makeWorld({2, 3, 0.5f}, {0.3f, -1.2f, 2}, {0, 0.6f, 0.8f}, {5, -2, 7});
    Matrix inv;
    float det = 0;
    ASSERT_TRUE(matrixInverse(m, inv, &det));
    // Turning and shifting do not change the size of the determinant, so the scales remain: 2 * 3
    // * 0.5 = 3.
    EXPECT_NEAR(std::fabs(det), 3.0f, 1e-4f);
    Matrix id = m * inv;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    // Scaling y by 0 flattens space and cannot be undone. The output matrix must then keep its
    // former value.
    Matrix singular = makeScaling(1, 0, 1);
    Matrix untouched = Matrix::identity();
    EXPECT_FALSE(matrixInverse(singular, untouched));
    EXPECT_EQ(untouched, Matrix::identity());
}

TEST(MatrixMath, WorldBuildersPlaceScaleAndTurn)
{
    // A unit vector (0.36 + 0.64 = 1), so turning the x axis onto it does not change lengths.
    Vec3 d{0, 0.6f, 0.8f};
    Matrix w = makeWorld({1, 1, 1}, {0, 0, 0}, d, {1, 2, 3});
    expectNear(transformCoord({1, 0, 0}, w), Vec3{1, 2, 3} + d);
    // Direction along -x (no axis to turn about) and along +x.
    expectNear(transformCoord({1, 0, 0}, makeWorld({1, 1, 1}, {0, 0, 0}, {-1, 0, 0}, {})), {-1, 0, 0});
    expectNear(transformCoord({1, 0, 0}, makeWorld({2, 1, 1}, {0, 0, 0}, {1, 0, 0}, {})), {2, 0, 0});
    // Angles turn by their negatives: x first.
    expectNear(transformCoord({0, 1, 0}, makeWorld({1, 1, 1}, {Pi / 2, 0, 0}, {}, {})), {0, 0, -1});
    Matrix st = makeScaleTranslate(2, {1, 1, 1});
    // Scale first, then shift: 2 * (1, 2, 3) + (1, 1, 1).
    expectNear(transformCoord({1, 2, 3}, st), {3, 5, 7});
    Matrix sr = makeScaledRotation(3, w);
    // The factor 3 reaches the turned axes but not the position, which stays at (1, 2, 3).
    expectNear(transformCoord({1, 0, 0}, sr), Vec3{1, 2, 3} + d * 3.0f);
    EXPECT_EQ(sr.m[0][3], 0.0f);
    EXPECT_EQ(IdentityMatrix, Matrix::identity());
}
