#include "foundation/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Vec3, NormalizeAndSetLength)
{
    struct Case { Vec3 in; Vec3 unit; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           // too short: unchanged
        {{1e-7f, 0, 0}, {1e-7f, 0, 0}},   // squared length 1e-14 is below the epsilon
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
        {{1e-5f, 0, 0}, {1, 0, 0}},       // squared length 1e-10 is above it
    };
    for (const Case& c : cases) {
        Vec3 v = c.in;
        normalize(v);
        expectNear(v, c.unit, 1e-6f);
    }
    Vec3 tiny{1e-7f, 0, 0};
    normalize(tiny);
    EXPECT_EQ(tiny, (Vec3{1e-7f, 0, 0})); // exactly unchanged

    Vec3 v{3, 0, 4};
    setLength(v, 10);
    expectNear(v, {6, 0, 8});
    setLength(v, -1);
    expectNear(v, {-0.6f, 0, -0.8f});
    Vec3 zero{};
    setLength(zero, 5);
    EXPECT_EQ(zero, (Vec3{0, 0, 0}));
}

TEST(Vec3, CrossProduct)
{
    expectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    expectNear(cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1});
    expectNear(cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3});
    Vec3 a{1, 2, 3};
    expectNear(cross(a, a), {0, 0, 0});
}

TEST(Vec3, RotateAroundAxis)
{
    struct Case { Vec3 v; Vec3 axis; float angle; Vec3 expected; };
    const float third = 1.0f / std::sqrt(3.0f);
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, Pi / 2, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, Pi / 2, {0, 0, -1}},
        {{0, 1, 0}, {1, 0, 0}, Pi / 2, {0, 0, 1}},
        {{2, 3, 4}, {1, 0, 0}, Pi, {2, -3, -4}},
        {{5, 1, 2}, {0, 1, 0}, 0.0f, {5, 1, 2}},
        // A third of a turn about the diagonal cycles the axes.
        {{1, 0, 0}, {third, third, third}, 2 * Pi / 3, {0, 1, 0}},
        {{0, 1, 0}, {third, third, third}, 2 * Pi / 3, {0, 0, 1}},
        {{0, 0, 1}, {third, third, third}, 2 * Pi / 3, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 v = c.v;
        rotateAroundAxis(v, c.axis, c.angle);
        expectNear(v, c.expected);
    }

    // Against the vector form v cos + (a x v) sin + a (a . v)(1 - cos) for an arbitrary axis.
    Vec3 axis{0.3f, -0.5f, 0.8f};
    normalize(axis);
    const Vec3 vectors[] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 0, -7}};
    for (const Vec3& v0 : vectors) {
        for (float angle : {0.3f, -1.2f, 2.9f}) {
            Vec3 v = v0;
            rotateAroundAxis(v, axis, angle);
            Vec3 expected = v0 * std::cos(angle) + cross(axis, v0) * std::sin(angle)
                + axis * (dot(axis, v0) * (1 - std::cos(angle)));
            expectNear(v, expected, 1e-4f);
        }
    }
}

TEST(Vec3, SphericalAndYaw)
{
    expectNear(fromSpherical(2, 0, 0), {2, 0, 0});
    expectNear(fromSpherical(2, Pi / 2, 0), {0, 0, 2});
    expectNear(fromSpherical(2, 1.234f, Pi / 2), {0, 2, 0});
    expectNear(fromSpherical(1, Pi, Pi / 4), {-std::sqrt(0.5f), std::sqrt(0.5f), 0});

    struct Case { Vec3 v; float angle; Vec3 expected; };
    const Case cases[] = {
        {{1, 0, 0}, Pi / 2, {0, 0, 1}},
        {{0, 5, 1}, Pi / 2, {-1, 5, 0}},  // y is kept
        {{1, 2, 3}, Pi, {-1, 2, -3}},
        {{1, 0, 0}, -Pi / 2, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Vec3 v = c.v;
        rotateYaw(v, c.angle);
        expectNear(v, c.expected);
    }

    Vec3 v{2, 7, 0};
    rotateYawAbout(v, Pi / 2, {1, 3, 0}); // offset (1, 4, 0) turns to (0, 4, 1); y stays 7
    expectNear(v, {1, 7, 1});
}

TEST(Vec3, RotatePitchAbout)
{
    struct Case { Vec3 v; float angle; Vec3 centre; Vec3 expected; };
    const Case cases[] = {
        {{0, 1, 0}, Pi / 2, {0, 0, 0}, {1, 0, 0}},     // straight above: the degenerate branch
        {{0, -1, 0}, Pi / 2, {0, 0, 0}, {-1, 0, 0}},
        {{1, 0, 0}, Pi / 2, {0, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, Pi / 4, {0, 0, 0}, {std::sqrt(0.5f), std::sqrt(0.5f), 0}},
        {{0, 0, 2}, Pi / 6, {0, 0, 0}, {0, 1, std::sqrt(3.0f)}},
        {{3, 0, 4}, -Pi / 2, {0, 0, 0}, {0, -5, 0}},
        {{2, 1, 1}, Pi / 2, {1, 1, 1}, {1, 2, 1}},     // about a centre
        {{3, 4, 0}, 0.0f, {0, 0, 0}, {3, 4, 0}},
    };
    for (const Case& c : cases) {
        Vec3 v = c.v;
        rotatePitchAbout(v, c.angle, c.centre);
        expectNear(v, c.expected);
    }

    // A general point keeps its distance from the centre and its direction in the plane.
    Vec3 centre{1, -2, 0.5f};
    Vec3 v{4, 1, -3};
    Vec3 before = v - centre;
    rotatePitchAbout(v, 0.4f, centre);
    Vec3 after = v - centre;
    EXPECT_NEAR(length(after), length(before), 1e-4f);
    EXPECT_NEAR(std::atan2(after.z, after.x), std::atan2(before.z, before.x), 1e-5f);
    float elevationBefore = std::atan2(before.y, std::hypot(before.x, before.z));
    float elevationAfter = std::atan2(after.y, std::hypot(after.x, after.z));
    EXPECT_NEAR(elevationAfter - elevationBefore, 0.4f, 1e-5f);
}

TEST(Vec3, RoundingComponentsAndBounds)
{
    Vec3 v{0.5f, 1.5f, -2.5f};
    roundComponents(v);
    EXPECT_EQ(v, (Vec3{0, 2, -2})); // ties to even
    v = {2.4f, -0.6f, 3.5f};
    roundComponents(v);
    EXPECT_EQ(v, (Vec3{2, -1, 4}));

    EXPECT_EQ(minComponent({3, -1, 2}), -1);
    EXPECT_EQ(maxComponent({3, -1, 2}), 3);
    EXPECT_EQ(minComponent({1, 2, -5}), -5);
    EXPECT_EQ(maxComponent({7, 2, 5}), 7);

    Vec3 lo{0, 0, 0};
    Vec3 hi{0, 0, 0};
    extendBounds({-1, 2, 0}, lo, hi);
    extendBounds({3, -4, 0.5f}, lo, hi);
    EXPECT_EQ(lo, (Vec3{-1, -4, 0}));
    EXPECT_EQ(hi, (Vec3{3, 2, 0.5f}));

    // A value below the minimum is not tested against the maximum as well: a box started empty
    // (lo above hi) needs its first point as both corners.
    Vec3 emptyLo{5, 5, 5};
    Vec3 emptyHi{0, 0, 0};
    extendBounds({1, 6, -1}, emptyLo, emptyHi);
    EXPECT_EQ(emptyLo, (Vec3{1, 5, -1}));
    EXPECT_EQ(emptyHi, (Vec3{0, 6, 0}));
}
