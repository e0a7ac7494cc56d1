#include "ExpectNear.h"

#include "graphics/CanvasCamera.h"
#include "graphics/MatrixMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera.clientWidth = 800;
        camera.clientHeight = 600;
        camera.updateSizes();
        camera.minDistance = 0.5f;
        camera.maxDistance = 10.0f;
        camera.nearPlane = 0.1f;
        camera.farPlane = 100.0f;
        camera.setCamera({0, 0, -5}, {0, 0, 0});
    }

    float distance() const { return length(camera.eye - camera.target); }

    CanvasCamera camera;
};

} // namespace

TEST_F(CameraTest, SizesFollowTheClientArea)
{
    camera.clientWidth = 801;
    camera.clientHeight = 600;
    camera.updateSizes();
    EXPECT_EQ(camera.halfWidthPx, 400);
    EXPECT_FLOAT_EQ(camera.halfWidthF, 400.5f);
    EXPECT_FLOAT_EQ(camera.aspect, 801.0f / 600.0f);
    EXPECT_FLOAT_EQ(camera.pixelScale, 2.6f * 1.05f * 400.5f);
}

TEST_F(CameraTest, EyeOnTheTargetMovesAside)
{
    camera.setCamera({2, 3, 4}, {2, 3, 4});
    expectNear(camera.eye, {3, 4, 5});
    expectNear(camera.eyeOffset, {1, 1, 1});
}

TEST_F(CameraTest, DerivedVectorsAndBillboardFaceTheViewer)
{
    camera.setCamera({3, 2, -4}, {1, 0, 1});
    Vec3 back = camera.eye - camera.target;
    normalize(back);
    expectNear(camera.backDir, back);
    EXPECT_NEAR(dot(camera.right, camera.backDir), 0.0f, 1e-6f);
    EXPECT_NEAR(dot(camera.trueUp, camera.backDir), 0.0f, 1e-6f);
    EXPECT_NEAR(length(camera.trueUp), 1.0f, 1e-5f);
    EXPECT_GT(camera.trueUp.y, 0.0f);
    // A quad in the x-z plane, turned by the billboard, has its normal towards the eye.
    Vec3 normal = transformCoord({0, 1, 0}, camera.billboard);
    expectNear(normal, camera.backDir, 1e-5f);
    // The target projects to the centre of the viewport.
    int x = 0, y = 0;
    ASSERT_TRUE(camera.projectIfVisible(camera.target, x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST_F(CameraTest, ZoomStopsAtTheDistanceLimitsAfterTheCrossingStep)
{
    // Each step moves 0.004 * a of the distance; a = -100 removes 40 %.
    int steps = 0;
    while (camera.zoom(-100, false)) {
        camera.updateView();
        ++steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_LE(distance(), camera.minDistance);
    EXPECT_GT(distance(), camera.minDistance * 0.6f - 1e-4f); // the crossing step was still taken
    EXPECT_FALSE(camera.zoom(-1, false));
    EXPECT_TRUE(camera.zoom(1, false));

    camera.setCamera({0, 0, -5}, {0, 0, 0});
    steps = 0;
    while (camera.zoom(100, false)) {
        camera.updateView();
        ++steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_GE(distance(), camera.maxDistance);
    EXPECT_FALSE(camera.zoom(0, false));

    camera.setCamera({0, 0, -5}, {0, 0, 0});
    ASSERT_TRUE(camera.zoom(-10, true)); // fine: 0.0003 per unit
    EXPECT_NEAR(distance(), 5.0f * (1 - 0.003f), 1e-5f);
}

TEST_F(CameraTest, PitchingThroughTheZenithTurnsTheViewUpsideDown)
{
    camera.setCamera({0, 0, -5}, {0, 0, 0});
    int steps = 0;
    while (camera.upHint.y > 0.0f && steps < 200) {
        camera.pitch(0.1f);
        camera.updateView();
        ++steps;
    }
    ASSERT_LT(steps, 200);
    EXPECT_EQ(camera.upHint.y, -1.0f);
    EXPECT_GT(camera.eye.z, -5.0f);
    EXPECT_NEAR(distance(), 5.0f, 1e-3f);
    // The eye never lands exactly on the pole.
    EXPECT_GT(std::fabs(camera.eye.x) + std::fabs(camera.eye.z), 0.0f);

    // Horizontal motion now turns the other way, so the picture still follows the hand.
    Vec3 before = camera.eye;
    ASSERT_TRUE(camera.orbit(10, 0, false));
    CanvasCamera upright;
    upright.setCamera(before, camera.target);
    Vec3 uprightEye = upright.eye;
    upright.orbit(10, 0, false);
    Vec3 turned = camera.eye - before;
    Vec3 turnedUpright = upright.eye - uprightEye;
    EXPECT_LT(dot(turned, turnedUpright), 0.0f);

    // Pitching back over the pole flips it again.
    for (int i = 0; i < 200 && camera.upHint.y < 0.0f; ++i) {
        camera.pitch(-0.1f);
        camera.updateView();
    }
    EXPECT_EQ(camera.upHint.y, 1.0f);
}

TEST_F(CameraTest, PanMovesEyeAndTargetTogether)
{
    camera.setCamera({0, 0, -5}, {0, 0, 0});
    ASSERT_TRUE(camera.pan(100, 0, 0, false, false));
    // h = (eye.z - target.z, 0, target.x - eye.x) = (-5, 0, 0), moved by 100 * 0.0025 along it.
    expectNear(camera.target, {-0.25f, 0, 0});
    expectNear(camera.eye, {-0.25f, 0, -5});
    ASSERT_TRUE(camera.pan(0, 40, 7, true, false)); // fast doubles; dz is ignored
    expectNear(camera.target, {-0.25f, 0.2f, 0});
    ASSERT_TRUE(camera.pan(0, 40, 0, true, true)); // fine wins over fast
    expectNear(camera.target, {-0.25f, 0.21f, 0});
    EXPECT_FALSE(camera.pan(0, 0, 5, false, false));
    // Straight above the target there is no horizontal direction: only the vertical part moves.
    camera.eye = {0, 5, 0};
    camera.target = {0, 0, 0};
    ASSERT_TRUE(camera.pan(100, 4, 0, false, false));
    expectNear(camera.eye, {0, 5.01f, 0});
}

TEST_F(CameraTest, DragMotionChoosesPanZoomOrOrbitByModifier)
{
    Vec3 target = camera.target;
    camera.keyFlags = CtrlDown;
    ASSERT_TRUE(camera.dragMotion(10, 0, 0));
    EXPECT_NE(camera.target.x, target.x);
    camera.setCamera({0, 0, -5}, {0, 0, 0});
    camera.keyFlags = ShiftDown;
    ASSERT_TRUE(camera.dragMotion(10, -50, 0)); // zoom by dy only
    EXPECT_NEAR(distance(), 5.0f * (1 - 0.2f), 1e-4f);
    EXPECT_NEAR(camera.eye.x, 0.0f, 1e-6f);
    camera.setCamera({0, 0, -5}, {0, 0, 0});
    camera.keyFlags = 0;
    ASSERT_TRUE(camera.dragMotion(10, 0, 0)); // orbit keeps the distance
    EXPECT_NEAR(distance(), 5.0f, 1e-4f);
    EXPECT_EQ(camera.target, (Vec3{0, 0, 0}));
}

TEST_F(CameraTest, HeldArrowRampsTheYawSpeedAndCoastsBack)
{
    camera.frameSeconds = 0.5f;
    camera.keyFlags = LeftHeld;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(camera.cursorKeyMotion());
        EXPECT_FLOAT_EQ(camera.yawSpeed, std::min(4.0f, 0.5f * float(i)));
    }
    camera.keyFlags = 0;
    for (int i = 1; i <= 8; ++i) {
        camera.cursorKeyMotion();
        EXPECT_FLOAT_EQ(camera.yawSpeed, std::max(0.0f, 4.0f - 0.5f * float(i)));
    }
    EXPECT_FALSE(camera.cursorKeyMotion()); // at rest

    // Up with Shift zooms in, without Shift pitches; speeds are capped.
    camera.keyFlags = UpHeld | ShiftDown;
    camera.frameSeconds = 1.0f;
    camera.cursorKeyMotion();
    EXPECT_FLOAT_EQ(camera.zoomSpeed, -15.0f);
    camera.cursorKeyMotion();
    EXPECT_FLOAT_EQ(camera.zoomSpeed, -20.0f);
    EXPECT_FLOAT_EQ(camera.pitchSpeed, 0.0f);
    camera.keyFlags = DownHeld;
    camera.cursorKeyMotion();
    EXPECT_FLOAT_EQ(camera.zoomSpeed, -5.0f);
    EXPECT_FLOAT_EQ(camera.pitchSpeed, -1.5f);
    camera.cursorKeyMotion();
    EXPECT_FLOAT_EQ(camera.pitchSpeed, -2.0f);
}

TEST_F(CameraTest, ProjectionRejectsPointsBehindTheEyeAndAcceptsTenPercentOutside)
{
    camera.setCamera({0, 0, -5}, {0, 0, 0});
    float x = 0, y = 0;
    EXPECT_FALSE(camera.projectToNdc({0, 0, -5}, x, y)); // in the eye plane: w = 0
    EXPECT_FALSE(camera.projectToNdc({1, 1, -6}, x, y)); // behind
    ASSERT_TRUE(camera.projectToNdc({0, 0, 0}, x, y));
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    // At distance 5 the half height of the view is 5 tan(pi / 8).
    float halfHeight = 5.0f * std::tan(Pi / 8);
    float halfWidth = halfHeight * camera.aspect;
    int px = 0, py = 0;
    EXPECT_TRUE(camera.projectIfVisible({1.09f * halfWidth, 0, 0}, px, py));
    EXPECT_FALSE(camera.projectIfVisible({1.11f * halfWidth, 0, 0}, px, py));
    EXPECT_TRUE(camera.projectIfVisible({0, -1.09f * halfHeight, 0}, px, py));
    EXPECT_GT(py, 600);
    EXPECT_FALSE(camera.projectIfVisible({0, 1.11f * halfHeight, 0}, px, py));
    camera.projectToScreen({0.501f * halfWidth, 0.501f * halfHeight, 0}, px, py);
    EXPECT_EQ(px, 600);
    EXPECT_EQ(py, 150);
    camera.projectToScreen({-0.501f * halfWidth, -0.501f * halfHeight, 0}, px, py); // truncated towards zero
    EXPECT_EQ(px, 200);
    EXPECT_EQ(py, 450);
}

TEST_F(CameraTest, ViewWaitsForASize)
{
    CanvasCamera unsized;
    unsized.eye = {0, 0, -5};
    unsized.updateView();
    EXPECT_EQ(unsized.view, Matrix::identity()); // nothing computed without a size
    EXPECT_EQ(unsized.eyeOffset, (Vec3{}));
}
