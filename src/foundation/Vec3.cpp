/*
 * Vector arithmetic on x, y, z floats with y as the vertical axis and angles in radians. The
 * functions keep no state: most change the vector passed by reference, while the rest return a new
 * value. The yaw and pitch turns about a centre work on the offset from it and then add the centre
 * back.
 */
#include "foundation/Vec3.h"

#include <algorithm>
#include <cmath>

float length(const Vec3& v) { return std::sqrt(lengthSquared(v)); }

void normalize(Vec3& v)
{
    // The threshold applies to the squared length; a vector at or below it stays unchanged, so the
    // result is not always of unit length.
    float q = lengthSquared(v);
    if (q > VectorEpsilon)
        v *= 1.0f / std::sqrt(q);
}

void setLength(Vec3& v, float newLength)
{
    float q = lengthSquared(v);
    if (q > VectorEpsilon)
        v *= newLength / std::sqrt(q);
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, a.x * b.y - b.x * a.y};
}

// The axis `a` must have unit length, as nothing here normalizes it.
void rotateAroundAxis(Vec3& v, const Vec3& a, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    float t = 1.0f - c;
    Vec3 r;
    r.x = (c + t * a.x * a.x) * v.x + (t * a.x * a.y - s * a.z) * v.y + (t * a.x * a.z + s * a.y) * v.z;
    r.y = (t * a.x * a.y + s * a.z) * v.x + (c + t * a.y * a.y) * v.y + (t * a.y * a.z - s * a.x) * v.z;
    r.z = (t * a.x * a.z - s * a.y) * v.x + (t * a.y * a.z + s * a.x) * v.y + (c + t * a.z * a.z) * v.z;
    // Each row reads all three old components, hence the separate result.
    v = r;
}

Vec3 fromSpherical(float radius, float azimuth, float elevation)
{
    float h = radius * std::cos(elevation);
    return {h * std::cos(azimuth), radius * std::sin(elevation), h * std::sin(azimuth)};
}

// Positive angles turn +x towards +z, as azimuth does in fromSpherical: a quarter turn takes (1,
// 0, 0) to (0, 0, 1).
void rotateYaw(Vec3& v, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    float x = v.x * c - v.z * s;
    float z = v.x * s + v.z * c;
    v.x = x;
    v.z = z;
}

void rotateYawAbout(Vec3& v, float angle, const Vec3& centre)
{
    Vec3 d = v - centre;
    rotateYaw(d, angle);
    v.x = d.x + centre.x;
    v.z = d.z + centre.z;
}

void rotatePitchAbout(Vec3& v, float angle, const Vec3& centre)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    Vec3 d = v - centre;
    float h = std::sqrt(d.x * d.x + d.z * d.z);
    if (h != 0.0f) {
        // Scales x and z alike, which keeps the heading; past the vertical k turns negative and
        // the point changes sides.
        float k = c - s * d.y / h;
        d.x *= k;
        d.z *= k;
        d.y = h * s + d.y * c;
    } else {
        // Directly above or below the centre there is no heading and h cannot divide, so the x
        // axis serves.
        d.x = s * d.y;
        d.y = c * d.y;
        d.z = 0.0f;
    }
    v = centre + d;
}

void roundComponents(Vec3& v)
{
    // nearbyint rounds in the current mode, which the program never changes from to-nearest-even.
    v.x = std::nearbyint(v.x);
    v.y = std::nearbyint(v.y);
    v.z = std::nearbyint(v.z);
}

float minComponent(const Vec3& v) { return std::min({v.x, v.y, v.z}); }

float maxComponent(const Vec3& v) { return std::max({v.x, v.y, v.z}); }

// Needs lo <= hi beforehand, say both set to the first point: a component that lowers lo is not
// tested against hi.
void extendBounds(const Vec3& v, Vec3& lo, Vec3& hi)
{
    auto extend = [](float c, float& l, float& h) {
        if (c < l)
            l = c;
        else if (c > h)
            h = c;
    };
    extend(v.x, lo.x, hi.x);
    extend(v.y, lo.y, hi.y);
    extend(v.z, lo.z, hi.z);
}
