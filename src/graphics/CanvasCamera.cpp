/*
 * Moves an eye around a target and turns the pair into view, projection and billboard matrices.
 * Drags and held keys go through zoom, pan, orbit and pitch, which change eye, target or upHint
 * and return whether something moved, except pitch, which returns nothing. They do not rebuild the
 * matrices: updateView must run afterwards, both for the projections and because zoom and pitch
 * read the eyeOffset and backDir it stores. A negative upHint.y means the camera is upside down,
 * and the motions then reverse their signs.
 */
#include "graphics/CanvasCamera.h"

#include "graphics/MatrixMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;

// A vector is normalised only when it has a length; a zero vector stays zero.
Vec3 normalised(Vec3 v)
{
    if (lengthSquared(v) > 0.0f)
        v /= std::sqrt(lengthSquared(v));
    return v;
}

} // namespace

CanvasCamera::CanvasCamera() = default;
CanvasCamera::~CanvasCamera() = default;

// Reports no size and leaves the outputs alone; updateView then returns without changing the view.
bool CanvasCamera::ownerClientSize(uint32_t&, uint32_t&) const { return false; }

void CanvasCamera::updateSizes()
{
    halfWidthPx = static_cast<int32_t>(clientWidth >> 1);
    halfHeightPx = static_cast<int32_t>(clientHeight >> 1);
    widthF = static_cast<float>(clientWidth);
    heightF = static_cast<float>(clientHeight);
    halfWidthF = widthF * 0.5f;
    halfHeightF = heightF * 0.5f;
    // A height of 0 gives aspect 1 instead of a division by zero.
    aspect = heightF > 0.0f ? widthF / heightF : 1.0f;
    // Follows the larger half: 800 x 600 gives 2.6 * 1.05 * 400 = 1092.
    pixelScale = 2.6f * (1.05f * std::max(halfWidthF, halfHeightF));
}

void CanvasCamera::getCamera(Vec3& eyeOut, Vec3& targetOut) const
{
    eyeOut = eye;
    targetOut = target;
}

void CanvasCamera::setCamera(const Vec3& newEye, const Vec3& newTarget)
{
    eye = newEye;
    target = newTarget;
    updateView();
}

void CanvasCamera::updateView()
{
    // The size is fetched only while the width is 0; whoever changes it later must call
    // updateSizes.
    if (clientWidth == 0) {
        uint32_t w = 0, h = 0;
        if (!ownerClientSize(w, h) || w == 0)
            return;
        clientWidth = w;
        clientHeight = h;
        updateSizes();
    }
    eyeOffset = eye - target;
    // An eye on the target has no viewing direction, so it is moved off diagonally before the
    // offset is normalised.
    if (lengthSquared(eyeOffset) < 1e-15f) {
        eyeOffset = {1.0f, 1.0f, 1.0f};
        eye = target + eyeOffset;
    }
    backDir = normalised(eyeOffset);
    // With the eye on +z and up along +y this gives -x, the right-hand side of a left-handed view.
    right = normalised(cross(backDir, upHint));
    trueUp = cross(right, backDir);
    view = matrixLookAtLH(eye, target, trueUp);
    projection = matrixPerspectiveFovLH(Pi / 4.0f, aspect, nearPlane, farPlane);
    viewProj = view * projection;

    Matrix rotation = view;
    // Clearing the translation row leaves a pure rotation, so the billboard turns shapes without
    // moving them.
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
    Matrix r = Matrix::identity();
    matrixInverse(rotation, r);
    billboard = Matrix();
    // Taking rows 0, 2, 1 swaps y and z. After the negation a shape's x points to the camera's
    // left, its y back towards the eye and its z down.
    const int rows[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            billboard.m[i][j] = -r.m[rows[i]][j];
    billboard.m[3][3] = 1.0f;
}

bool CanvasCamera::zoom(float amount, bool fine)
{
    if (amount == 0.0f)
        return false;
    float d2 = lengthSquared(eyeOffset);
    // The limits are tested on the distance stored by the last updateView, before the step.
    // Written as a negation, the test also refuses a NaN distance.
    if (amount < 0.0f && !(d2 > minDistance * minDistance))
        return false;
    if (amount > 0.0f && !(d2 < maxDistance * maxDistance))
        return false;
    // Positive amounts move away. The step is a share of the distance: an amount of 10 is 4
    // percent, or 0.3 percent when fine.
    eye += eyeOffset * (amount * (fine ? 0.0003f : 0.004f));
    return true;
}

bool CanvasCamera::pan(float dx, float dy, float, bool fast, bool fine)
{
    bool moved = false;
    if (dx != 0.0f) {
        // Horizontal and at right angles to the viewing direction. Dividing by its length below
        // makes the step independent of the distance: a dx of 100 moves 0.25 units.
        Vec3 h{eye.z - target.z, 0.0f, target.x - eye.x};
        float len = length(h);
        // Looking straight down there is no horizontal direction to move along.
        if (len > 0.0f) {
            float m = dx * 0.0025f / len;
            if (upHint.y < 0.0f)
                m = -m;
            if (fine)
                m *= 0.1f;
            else if (fast)
                m *= 2.0f;
            // Eye and target move together, so the offset between them and the viewing direction
            // stay the same.
            eye += h * m;
            target += h * m;
            moved = true;
        }
    }
    if (dy != 0.0f) {
        float e = dy * 0.0025f;
        if (upHint.y < 0.0f)
            e = -e;
        if (fine)
            e *= 0.1f;
        else if (fast)
            e *= 2.0f;
        eye.y += e;
        target.y += e;
        moved = true;
    }
    return moved;
}

void CanvasCamera::pitch(float a)
{
    // The elevation of the eye as seen from the target, between -Pi / 2 and Pi / 2.
    float phi = std::atan2(backDir.y, std::sqrt(backDir.x * backDir.x + backDir.z * backDir.z));
    if (upHint.y < 0.0f)
        a = -a;
    float phi2 = phi + a;
    // Within 0.001 of a pole backDir would be nearly parallel to upHint and the cross product in
    // updateView would vanish, so the angle is stretched or shrunk by 1 percent.
    bool nearPole = std::fabs(std::fabs(phi2) - Pi / 2.0f) < 0.001f;
    bool crosses = (phi < Pi / 2.0f && phi2 > Pi / 2.0f) || (phi > -Pi / 2.0f && phi2 < -Pi / 2.0f);
    if (crosses) {
        // Past the pole the eye comes down on the other side. From 1.5 a step of 0.1 ends at
        // elevation 1.54 with up reversed; the next step of 0.1 is negated and lowers the eye
        // further, so the turn goes on smoothly.
        upHint.y = -upHint.y;
        if (nearPole)
            a *= 1.01f;
    } else if (nearPole) {
        a *= 0.99f;
    }
    rotatePitchAbout(eye, a, target);
}

bool CanvasCamera::orbit(float dx, float dy, bool fine)
{
    bool moved = false;
    // Pitch comes first because it may flip upHint, whose sign the yaw below depends on.
    if (dy != 0.0f) {
        pitch(dy * 0.004f * (fine ? 0.1f : 1.0f));
        moved = true;
    }
    if (dx != 0.0f) {
        float angle = dx * -0.004f * (fine ? 0.1f : 1.0f);
        if (upHint.y < 0.0f)
            angle = -angle;
        rotateYawAbout(eye, angle, target);
        moved = true;
    }
    return moved;
}

bool CanvasCamera::dragMotion(float dx, float dy, float wheel)
{
    bool fine = (keyFlags & AltGrDown) != 0;
    // Ctrl is tested before Shift, so with both held Shift means a fast pan, not a zoom.
    if (keyFlags & CtrlDown)
        return pan(dx, dy, wheel, (keyFlags & ShiftDown) != 0, fine);
    if (keyFlags & ShiftDown)
        return zoom(dy, fine);
    return orbit(dx, dy, fine);
}

bool CanvasCamera::cursorKeyMotion()
{
    const uint32_t held = LeftHeld | RightHeld | UpHeld | DownHeld;
    if ((keyFlags & held) == 0 && yawSpeed == 0.0f && pitchSpeed == 0.0f && zoomSpeed == 0.0f)
        return false;
    float t = frameSeconds;
    float k = speedCursorKeys;
    bool shift = (keyFlags & ShiftDown) != 0;

    // Yaw gains 1 per second, so full speed takes 4 seconds. Against a positive speed this and the
    // decay below both act: 1 becomes 0.8 in a frame of 0.1 seconds.
    if (keyFlags & RightHeld)
        yawSpeed = std::max(-4.0f, yawSpeed - t);
    else if (yawSpeed < 0.0f)
        yawSpeed = std::min(0.0f, yawSpeed + t);

    if (keyFlags & LeftHeld)
        yawSpeed = std::min(4.0f, yawSpeed + t);
    else if (yawSpeed > 0.0f)
        yawSpeed = std::max(0.0f, yawSpeed - t);

    if (keyFlags & DownHeld) {
        if (shift)
            zoomSpeed = std::min(20.0f, zoomSpeed + 15.0f * t);
        else
            pitchSpeed = std::max(-2.0f, pitchSpeed - 1.5f * t);
    } else {
        // A released key wears off only the speeds of its own sign. The clamp ends at exactly 0,
        // which the early return tests for.
        if (zoomSpeed > 0.0f)
            zoomSpeed = std::max(0.0f, zoomSpeed - 15.0f * t);
        if (pitchSpeed < 0.0f)
            pitchSpeed = std::min(0.0f, pitchSpeed + 1.5f * t);
    }

    if (keyFlags & UpHeld) {
        if (shift)
            zoomSpeed = std::max(-20.0f, zoomSpeed - 15.0f * t);
        else
            pitchSpeed = std::min(2.0f, pitchSpeed + 1.5f * t);
    } else {
        if (zoomSpeed < 0.0f)
            zoomSpeed = std::min(0.0f, zoomSpeed + 15.0f * t);
        if (pitchSpeed > 0.0f)
            pitchSpeed = std::max(0.0f, pitchSpeed - 1.5f * t);
    }

    bool moved = false;
    if (std::fabs(zoomSpeed) > 0.005f)
        moved = zoom(t * zoomSpeed * k * 20.0f, false);
    if (std::fabs(yawSpeed) > 0.001f) {
        rotateYawAbout(eye, t * yawSpeed * k * 0.5f, target);
        moved = true;
    }
    if (std::fabs(pitchSpeed) > 0.001f) {
        // The backDir that pitch reads is from the last updateView; the yaw above keeps the
        // elevation, so it still fits.
        pitch(t * pitchSpeed * k * 0.5f);
        moved = true;
    }
    return moved;
}

bool CanvasCamera::projectToNdc(const Vec3& p, float& x, float& y) const
{
    const Matrix& m = viewProj;
    float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // Rejects points behind the eye or in its plane before the division; a NaN fails the test too.
    if (!(w > 0.0f)) {
        x = y = 0.0f;
        return false;
    }
    x = (p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0]) / w;
    y = (p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1]) / w;
    return true;
}

void CanvasCamera::projectToScreen(const Vec3& p, int& x, int& y) const
{
    float nx = 0.0f, ny = 0.0f;
    // The result is ignored: a point that cannot be projected lands in the middle of the window.
    projectToNdc(p, nx, ny);
    x = halfWidthPx + static_cast<int>(std::trunc(nx * halfWidthF));
    // Screen rows count downwards, hence the minus: at a height of 600, ny = 0.5 gives 300 - 150 =
    // 150.
    y = halfHeightPx - static_cast<int>(std::trunc(ny * halfHeightF));
}

bool CanvasCamera::projectIfVisible(const Vec3& p, int& x, int& y) const
{
    float nx = 0.0f, ny = 0.0f;
    // Points up to 10 percent of a half window beyond the edge still count as visible; on false x
    // and y keep their values.
    if (!projectToNdc(p, nx, ny) || std::fabs(nx) > 1.1f || std::fabs(ny) > 1.1f)
        return false;
    x = halfWidthPx + static_cast<int>(std::trunc(nx * halfWidthF));
    y = halfHeightPx - static_cast<int>(std::trunc(ny * halfHeightF));
    return true;
}
