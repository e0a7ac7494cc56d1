/*
 * Generates random points for a scenery object shaped as an ellipsoid or, with disk_ set, as a
 * disk with an optional round kernel. The attribute readers store the values, finishReading
 * derives the kernel's default and the bulge profile, and toScene converts centre and lengths to
 * scene units. prepareShape folds axes, angles, orientation and centre into transform_, so it has
 * to run again after they change and before emitPoints uses the matrix.
 */
#include "mapdoc/ShapeScenery.h"

#include "foundation/Random.h"
#include "mapdoc/ElementValues.h"
#include "mapdoc/MapDocument.h"
#include "xml/ValueParsers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t bit(int k)
{
    return uint64_t{1} << (k - 1);
}

// Shell scale factors of the kernel points.
constexpr float shellFactors[3] = {0.5f, 0.8f, 1.0f};

using Matrix = float[3][3];

void multiply(Matrix& a, const Matrix& b)
{
    // A temporary is needed because a is still being read. With row vectors, a acts first and b
    // after it.
    float r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            a[i][j] = r[i][j];
    }
}

// The device's rotation matrices for row vectors (left-handed).
void rotationX(Matrix& m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float r[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}

void rotationY(Matrix& m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float r[3][3] = {{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}

void rotationZ(Matrix& m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float r[3][3] = {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}

// Rotation about an axis (normalised here; a zero axis leaves only the cosine terms).
void rotationAxis(Matrix& m, Vec3 v, float angle)
{
    normalize(v);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    m[0][0] = t * v.x * v.x + c;
    m[0][1] = t * v.x * v.y + s * v.z;
    m[0][2] = t * v.x * v.z - s * v.y;
    m[1][0] = t * v.x * v.y - s * v.z;
    m[1][1] = t * v.y * v.y + c;
    m[1][2] = t * v.y * v.z + s * v.x;
    m[2][0] = t * v.x * v.z + s * v.y;
    m[2][1] = t * v.y * v.z - s * v.x;
    m[2][2] = t * v.z * v.z + c;
}

} // namespace

Vec3 ShapeScenery::Transform::apply(const Vec3& p) const
{
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + translation.x,
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + translation.y,
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + translation.z};
}

ShapeScenery::Transform ShapeScenery::Transform::make(const Vec3& scale, const Vec3& angles,
                                                      const Vec3& direction, const Vec3& position)
{
    Transform t;
    t.m[0][0] = scale.x;
    t.m[1][1] = scale.y;
    t.m[2][2] = scale.z;
    // Order matters: scaling along the shape's own axes, then the turns about x, y and z, then the
    // turn to the direction, then the shift. Scaling after a rotation would skew the shape. An
    // angle vector shorter than about 0.003 counts as no rotation.
    if (lengthSquared(angles) > 0.00001f) {
        Matrix r;
        rotationX(r, -angles.x);
        multiply(t.m, r);
        rotationY(r, -angles.y);
        multiply(t.m, r);
        rotationZ(r, -angles.z);
        multiply(t.m, r);
    }
    if (lengthSquared(direction) > 0.00001f) {
        // The turn of the x axis onto the direction takes the direction's own length out, so
        // that an orientation such as (2, 0, 0) is the x axis and not an undefined angle.
        Vec3 d = direction;
        normalize(d);
        Matrix r;
        // The axis is the cross product of x and d; the clamp keeps a d.x rounded just above 1
        // from giving NaN. For d = (1, 0, 0) the axis is zero and the cosine 1, which leaves the
        // identity. For (-1, 0, 0) the cosine is -1 and the matrix mirrors through the centre,
        // which still takes x to -x.
        rotationAxis(r, Vec3{0.0f, -d.z, d.y}, std::acos(std::clamp(d.x, -1.0f, 1.0f)));
        multiply(t.m, r);
    }
    t.translation = position;
    return t;
}

ShapeScenery::ShapeScenery(const MapDocument& map, bool disk) : Scenery(map), disk_(disk)
{
    prepareShape();
}

uint64_t ShapeScenery::requiredMask() const
{
    return bit(AttrClass) | bit(AttrCenter) | bit(AttrAxes);
}

const AttributeTable<ShapeScenery>& ShapeScenery::attributes() const
{
    using R = ValueReader;
    static const AttributeTable<ShapeScenery>::Row rows[] = {
        {"center", R::Custom, {}, &ShapeScenery::applyCenter},
        {"axes", R::Custom, {}, &ShapeScenery::applyAxes},
        {"rotation", R::SceneAngles, ValueLimits::anyFinite(), &ShapeScenery::rotation},
        {"orientation", R::SceneVector, ValueLimits::anyFinite(), &ShapeScenery::orientation},
        {"kernel", R::Custom, {}, &ShapeScenery::applyKernel},
    };
    // The kernel belongs to disks: an ellipsoid's table ends before it.
    static const AttributeTable<ShapeScenery> disk(Scenery::attributes(), rows, DiskAttributeCount - AttrCenter + 1);
    static const AttributeTable<ShapeScenery> ellipsoid(Scenery::attributes(), rows,
                                                        EllipsoidAttributeCount - AttrCenter + 1);
    return disk_ ? disk : ellipsoid;
}

ApplyResult ShapeScenery::applyAttribute(const Text& name, const Text& value)
{
    return attributes().apply(*this, name, value);
}

const char* ShapeScenery::attributeName(int k) const
{
    return attributes().nameOf(k);
}

bool ShapeScenery::applyCenter(const Text& value, int)
{
    Vec3 p;
    if (!map_.resolvePosition(value, p))
        return false;
    center = p;
    return true;
}

bool ShapeScenery::applyAxes(const Text& value, int)
{
    float p[3];
    if (!readNonNegativeVector(value.c_str(), p) || !isFiniteVec({p[0], p[1], p[2]}))
        return false;
    // The vertical component is stored second, so the last two numbers trade places: "4 3 1"
    // becomes x 4, y 1, z 3.
    axes = {p[0], p[2], p[1]};
    return true;
}

bool ShapeScenery::applyKernel(const Text& value, int)
{
    // A radius and a fraction; a radius alone keeps the fraction read before.
    const char* v = value.c_str();
    float values[2] = {0.0f, kernelFraction};
    int n = 0;
    if (parseFloatList(v, values, 2, n, nullptr) != ParseOk) {
        // Reached when two numbers could not be read. A single number passes only if nothing but
        // whitespace follows, so "5" is taken and "5 x" refused.
        const char* end = nullptr;
        if (n != 1 || parseFloatList(v, values, 1, n, &end) != ParseOk || !onlyWhitespace(end))
            return false;
    }
    if (!(values[0] >= 0.0f) || !(values[1] >= 0.0f && values[1] <= 1.0f))
        return false;
    kernelRadius = values[0];
    kernelFraction = values[1];
    // Either value at 0 means no kernel, and both are cleared to say so. kernelGiven is still set,
    // so finishReading does not put its default in place.
    if (kernelRadius == 0.0f || kernelFraction == 0.0f) {
        kernelRadius = 0.0f;
        kernelFraction = 0.0f;
    }
    kernelGiven = true;
    return true;
}

void ShapeScenery::resetDefaults()
{
    Scenery::resetDefaults();
    center = {};
    axes = {};
    rotation = {};
    orientation = {1.0f, 0.0f, 0.0f};
    kernelRadius = 0.0f;
    kernelFraction = 0.0f;
    kernelGiven = false;
    kernelRatio = 0.0f;
    profile1 = 0.0f;
    profile2 = 0.0f;
    prepareShape();
}

void ShapeScenery::finishReading()
{
    if (disk_) {
        if (!kernelGiven) {
            // The default gives the kernel about a tenth of the points and 0.9 of the vertical
            // axis: with axes.y = 10 the radius is 9 and k is 0.9.
            kernelFraction = 0.1f;
            kernelRadius = 0.9f * axes.y;
        }
        // k = r / second axis, at most 1 (a flat disk with a kernel counts as 1).
        float k = 0.0f;
        if (kernelRadius > 0.0f)
            k = axes.y > 0.0f ? std::min(kernelRadius / axes.y, 1.0f) : 1.0f;
        kernelRatio = k;
        if (k > 0.0f) {
            const float s = std::sqrt(k);
            // These constants make the two curves in emitPoints, 1 + profile1 * e * e inside and
            // (1 - sqrt(e)) * profile2 outside, meet at e = k with equal height and slope. For k =
            // 0.25, s is 0.5, profile1 is -3.2 and profile2 is 1.6, and both curves give 0.8
            // there.
            profile1 = -1.0f / (4.0f * k * s * (1.0f - s) + k * k);
            profile2 = -4.0f * k * s * profile1;
        } else {
            profile1 = 0.0f;
            profile2 = 0.0f;
        }
    }
    prepareShape();
}

void ShapeScenery::toScene(const Vec3& mapCentre, float sceneScale)
{
    center = (center - mapCentre) * sceneScale;
    axes *= sceneScale;
    // Radius and axes change by the same factor, so kernelRatio and the profile from finishReading
    // still hold.
    kernelRadius *= sceneScale;
    prepareShape();
}

void ShapeScenery::prepareShape()
{
    transform_ = Transform::make(axes, rotation, orientation, center);
}

uint64_t ShapeScenery::elementCount(int level) const
{
    return countFor(level, 1);
}

float ShapeScenery::glowRadius() const
{
    if (disk_)
        return 1.2f * kernelRadius;
    return maxComponent(axes);
}

void ShapeScenery::emitPoints(const PointCallback& emit, int level) const
{
    for (int j = 0; j < 3; ++j) {
        const uint64_t n = static_cast<uint64_t>(level) * static_cast<uint64_t>(density[j]);
        const float kernelScale = shellFactors[j] * kernelRadius;
        for (uint64_t i = 0; i < n; ++i) {
            if (disk_) {
                if (random01() < kernelFraction) {
                    // Kernel points bypass transform_, so the disk's axes and rotation do not
                    // flatten them. The shell factor applies only here: a radius of 10 gives
                    // scales of 5, 8 and 10.
                    emit(concentratedBallPoint() * kernelScale + center);
                    continue;
                }
                Vec3 p = concentratedBallPoint();
                if (kernelRatio > 0.0f) {
                    const float e = std::sqrt(p.x * p.x + p.z * p.z);
                    // e is the distance from the disk's vertical axis before scaling. The height
                    // factor is 1 at e = 0 and falls to 0 at e = 1, so the disk bulges in the
                    // middle and thins towards its rim.
                    p.y *= e > kernelRatio ? (1.0f - std::sqrt(e)) * profile2 : e * e * profile1 + 1.0f;
                }
                emit(transform_.apply(p));
            } else {
                emit(transform_.apply(concentratedBallPoint()));
            }
        }
    }
}
