#pragma once

// Vec3: three floats with y as the vertical axis, laid out as the device's vector type, and the
// small set of rotations the camera and the shape generators need. Angles are in radians.
// Operations named after a change (normalize, the rotations, ...) change their first argument.

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vec3& o) const = default;
};

inline Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
inline Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return a *= s; }
inline Vec3 operator*(float s, Vec3 a) { return a *= s; }
inline Vec3 operator/(Vec3 a, float s) { return a /= s; }

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float lengthSquared(const Vec3& v) { return dot(v, v); }
float length(const Vec3& v);

// Squared lengths at or below this count as zero: such vectors keep their value.
constexpr float VectorEpsilon = 1e-12f;

void normalize(Vec3& v);
void setLength(Vec3& v, float newLength);
Vec3 cross(const Vec3& a, const Vec3& b);

// Rotation about the unit axis `axis` (right-hand rule in a right-handed frame).
void rotateAroundAxis(Vec3& v, const Vec3& axis, float angle);

// (r cos e cos a, r sin e, r cos e sin a): azimuth a in the horizontal plane, elevation e.
Vec3 fromSpherical(float radius, float azimuth, float elevation);

// Rotation about the vertical axis; y is unchanged.
void rotateYaw(Vec3& v, float angle);
void rotateYawAbout(Vec3& v, float angle, const Vec3& centre);

// Turns v in the vertical plane through `centre` that contains it; positive angles raise it.
// A point straight above or below the centre turns in the x-y plane.
void rotatePitchAbout(Vec3& v, float angle, const Vec3& centre);

// Each component to the nearest integer, ties to even.
void roundComponents(Vec3& v);
float minComponent(const Vec3& v);
float maxComponent(const Vec3& v);

// Widens the box [lo, hi] so that it holds v (a component below lo is not tested against hi).
void extendBounds(const Vec3& v, Vec3& lo, Vec3& hi);
