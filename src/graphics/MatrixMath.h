#pragma once

// The matrix helpers of the utility library, as plain maths: left-handed look-at and
// field-of-view projection, the inverse, rotations, and the world-matrix builders of the scene.
// Matrices use the device's row-vector convention (points are row vectors, p * M).

#include "foundation/Vec3.h"
#include "platform/device/D3DTypes.h"

Matrix matrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
Matrix matrixPerspectiveFovLH(float fovY, float aspect, float nearPlane, float farPlane);
// False (and `result` unchanged) when the matrix cannot be inverted.
bool matrixInverse(const Matrix& m, Matrix& result, float* determinant = nullptr);
Matrix matrixRotationX(float angle);
Matrix matrixRotationY(float angle);
Matrix matrixRotationZ(float angle);
// Rotation about `axis` (normalised here; a zero axis leaves only the cosine on the diagonal).
Matrix matrixRotationAxis(const Vec3& axis, float angle);
Matrix matrixTranslation(float x, float y, float z);

// p * M with w = 1, divided by the resulting w.
Vec3 transformCoord(const Vec3& p, const Matrix& m);

// World-matrix builders.
extern const Matrix IdentityMatrix;
Matrix makeScaling(float sx, float sy, float sz);
Matrix makeScaleTranslate(float s, const Vec3& t);
// Upper 3 x 3 of `source` times s, its translation row kept, last column (0, 0, 0, 1).
Matrix makeScaledRotation(float s, const Matrix& source);
// Scaling, then the rotations by the negated angles about x, y and z, then the rotation that turns
// the model's x axis onto `direction`; the translation row is `position`.
Matrix makeWorld(const Vec3& scale, const Vec3& angles, const Vec3& direction, const Vec3& position);
