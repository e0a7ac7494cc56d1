/*
 * Builds 4 x 4 float matrices for viewing, projecting and placing objects, inverts them and
 * applies them to points. Rows 0 to 2 hold the images of the x, y and z axes and row 3 the
 * translation, so in a product the left factor acts first. makeWorld relies on that order when it
 * chains makeScaling, the three axis rotations and matrixRotationAxis. Several builders write only
 * the nonzero entries and therefore need a new Matrix to start out zeroed.
 */
#include "graphics/MatrixMath.h"

#include <algorithm>
#include <cmath>

// The camera axes go into the columns, so multiplying a point by the matrix takes its dot product
// with each axis. With eye (0, 0, -5), at the origin and up (0, 1, 0) the axes are the world's own
// and m[3][2] is 5: the origin lands 5 units ahead.
Matrix matrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up)
{
    Vec3 z = at - eye;
    normalize(z);
    // `up` need not be perpendicular to the view direction, but it must not be parallel to it or
    // zero, because the cross product then has no direction.
    Vec3 x = cross(up, z);
    normalize(x);
    // Needs no normalize: z and x are already unit length and perpendicular.
    Vec3 y = cross(z, x);
    Matrix m;
    m.m[0][0] = x.x; m.m[0][1] = y.x; m.m[0][2] = z.x; m.m[0][3] = 0.0f;
    m.m[1][0] = x.y; m.m[1][1] = y.y; m.m[1][2] = z.y; m.m[1][3] = 0.0f;
    m.m[2][0] = x.z; m.m[2][1] = y.z; m.m[2][2] = z.z; m.m[2][3] = 0.0f;
    // Row 3 moves the eye to the origin, measured along the camera axes rather than the world's.
    m.m[3][0] = -dot(x, eye);
    m.m[3][1] = -dot(y, eye);
    m.m[3][2] = -dot(z, eye);
    m.m[3][3] = 1.0f;
    return m;
}

// The angle is the full vertical one, in radians; aspect must not be zero and the two planes must
// differ.
Matrix matrixPerspectiveFovLH(float fovY, float aspect, float nearPlane, float farPlane)
{
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    float xScale = yScale / aspect;
    // Together with m[3][2] this maps depth to 0 at the near plane and 1 at the far plane after
    // the divide by w. For planes 1 and 101, q is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101
    // gives (102.01 - 1.01) / 101 = 1.
    float q = farPlane / (farPlane - nearPlane);
    Matrix m;
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    m.m[2][2] = q;
    // Copies the view-space z into w, which makes the later divide shrink distant points.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
    return m;
}

bool matrixInverse(const Matrix& in, Matrix& result, float* determinant)
{
    // Cofactor expansion in double precision: the camera inverts nearly orthonormal matrices,
    // the unprojection inverts projections with large depth ranges.
    double a[16];
    // Working from a copy also lets `in` and `result` be the same matrix.
    for (int i = 0; i < 16; ++i)
        a[i] = in.m[i / 4][i % 4];
    double inv[16];
    // inv collects the signed cofactors already transposed, so dividing them by the determinant is
    // all that remains.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row of `in`; its cofactors sit in the first column of inv because of
    // the transposition.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Written before the test, so the caller gets the determinant even when the function returns
    // false.
    if (determinant)
        *determinant = static_cast<float>(det);
    // Only an exact zero, an infinity or a NaN is rejected; a tiny determinant still yields an
    // inverse, with very large entries.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    double k = 1.0 / det;
    for (int i = 0; i < 16; ++i)
        result.m[i / 4][i % 4] = static_cast<float>(inv[i] * k);
    return true;
}

// A positive angle turns y towards z: at 90 degrees row 1 becomes (0, 0, 1).
Matrix matrixRotationX(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    Matrix m = Matrix::identity();
    m.m[1][1] = c; m.m[1][2] = s;
    m.m[2][1] = -s; m.m[2][2] = c;
    return m;
}

// A positive angle turns z towards x, which is why the signs of the sines are the reverse of those
// in the x and z rotations.
Matrix matrixRotationY(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    Matrix m = Matrix::identity();
    m.m[0][0] = c; m.m[0][2] = -s;
    m.m[2][0] = s; m.m[2][2] = c;
    return m;
}

// A positive angle turns x towards y.
Matrix matrixRotationZ(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    Matrix m = Matrix::identity();
    m.m[0][0] = c; m.m[0][1] = s;
    m.m[1][0] = -s; m.m[1][1] = c;
    return m;
}

// Rodrigues' formula, with signs that agree with the three functions above: the axis (0, 0, 1)
// makes t * v.z * v.z + c equal 1 and leaves exactly the matrix of matrixRotationZ.
Matrix matrixRotationAxis(const Vec3& axis, float angle)
{
    Vec3 v = axis;
    normalize(v);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix m = Matrix::identity();
    m.m[0][0] = t * v.x * v.x + c;
    m.m[0][1] = t * v.x * v.y + s * v.z;
    m.m[0][2] = t * v.x * v.z - s * v.y;
    m.m[1][0] = t * v.x * v.y - s * v.z;
    m.m[1][1] = t * v.y * v.y + c;
    m.m[1][2] = t * v.y * v.z + s * v.x;
    m.m[2][0] = t * v.x * v.z + s * v.y;
    m.m[2][1] = t * v.y * v.z - s * v.x;
    m.m[2][2] = t * v.z * v.z + c;
    return m;
}

Matrix matrixTranslation(float x, float y, float z)
{
    Matrix m = Matrix::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Vec3 transformCoord(const Vec3& p, const Matrix& m)
{
    float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // For matrices whose last column is (0, 0, 0, 1) w is 1 and the divide changes nothing. A
    // point with w = 0 has no finite image, so its undivided coordinates are returned.
    if (w != 0.0f) {
        x /= w;
        y /= w;
        z /= w;
    }
    return {x, y, z};
}

// makeScaling is an ordinary function, so this may be filled in only at program start; static
// initialisers in other source files must not depend on it.
const Matrix IdentityMatrix = makeScaling(1.0f, 1.0f, 1.0f);

Matrix makeScaling(float sx, float sy, float sz)
{
    Matrix m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    m.m[3][3] = 1.0f;
    return m;
}

// The translation is written after the scaling and is not scaled itself: with s = 2 and t = (1, 0,
// 0) the point (3, 0, 0) goes to (7, 0, 0).
Matrix makeScaleTranslate(float s, const Vec3& t)
{
    Matrix m = makeScaling(s, s, s);
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

Matrix makeScaledRotation(float s, const Matrix& source)
{
    Matrix m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = s * source.m[i][j];
    m.m[3][0] = source.m[3][0];
    m.m[3][1] = source.m[3][1];
    m.m[3][2] = source.m[3][2];
    m.m[3][3] = 1.0f;
    return m;
}

Matrix makeWorld(const Vec3& scale, const Vec3& angles, const Vec3& direction, const Vec3& position)
{
    Matrix m = makeScaling(scale.x, scale.y, scale.z);
    // Angles whose vector is shorter than about 0.003 count as no rotation, which saves three
    // matrix products.
    if (lengthSquared(angles) > 0.00001f)
        m = m * matrixRotationX(-angles.x) * matrixRotationY(-angles.y) * matrixRotationZ(-angles.z);
    if (lengthSquared(direction) > 0.00001f) {
        // The cross product of the x axis with `direction`, hence perpendicular to both. For
        // direction (0, 1, 0) it is (0, 0, 1) and the angle is 90 degrees, so x turns onto y.
        // `direction` is expected to have unit length, since its x is used directly as the cosine.
        Vec3 axis{0.0f, -direction.z, direction.y};
        normalize(axis);
        // A direction a little longer than 1 from rounding must not make the angle undefined.
        float angle = std::acos(std::clamp(direction.x, -1.0f, 1.0f));
        m = m * matrixRotationAxis(axis, angle);
    }
    // Set last, so that neither the scaling nor the rotations act on the position.
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}
