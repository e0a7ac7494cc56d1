#pragma once

// ShapeScenery: the scenery classes "disk" and "ellipsoid", one class with a disk flag. Points
// are drawn in the unit ball, gathered towards the centre, and mapped through the shape: scaled
// by the axes, turned by the rotation angles and onto the orientation, moved to the centre. A
// disk also has a kernel, a bulge around its centre that takes a fraction of the points, and
// thins its points towards the rim.
//
// Attributes 8 `center`, 9 `axes`, 10 `rotation`, 11 `orientation`, 12 `kernel` (disk only);
// required `class`, `center` and `axes`.

#include "foundation/Vec3.h"
#include "mapdoc/Scenery.h"

class ShapeScenery : public Scenery {
public:
    enum : int {
        AttrCenter = 8,
        AttrAxes,
        AttrRotation,
        AttrOrientation,
        AttrKernel,
        DiskAttributeCount = AttrKernel,        // 12
        EllipsoidAttributeCount = AttrOrientation, // 11
    };

    // The unit ball to the shape: p' = p * M + translation (row vector, as the device's world
    // matrices): M = scaling by the axes, then the rotations about x, y and z by the negated
    // angles, then the turn of the x axis onto the orientation.
    struct Transform {
        float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
        Vec3 translation;
        Vec3 apply(const Vec3& p) const;
        static Transform make(const Vec3& scale, const Vec3& angles, const Vec3& direction,
                              const Vec3& position);
    };

    ShapeScenery(const MapDocument& map, bool disk);

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    const char* attributeName(int k) const override;
    void resetDefaults() override;
    int classKind() const override { return KindShape; }
    void toScene(const Vec3& mapCentre, float sceneScale) override;
    // (d0 + d1 + d2) * level.
    uint64_t elementCount(int level) const override;
    // Disks: 1.2 * the kernel radius; ellipsoids: the largest axis.
    float glowRadius() const override;
    Vec3 centre() const override { return center; }

    bool isDisk() const { return disk_; }
    const Transform& transform() const { return transform_; }

    Vec3 center;
    Vec3 axes;
    Vec3 rotation;
    Vec3 orientation{1.0f, 0.0f, 0.0f};
    float kernelRadius = 0.0f;
    float kernelFraction = 0.0f;
    bool kernelGiven = false;
    // The disk profile: k = kernel radius / second axis (at most 1) and the constants of the
    // thinning towards the rim.
    float kernelRatio = 0.0f;
    float profile1 = 0.0f;
    float profile2 = 0.0f;

protected:
    uint64_t requiredMask() const override;
    void finishReading() override;
    void emitPoints(const PointCallback& emit, int level) const override;

private:
    const AttributeTable<ShapeScenery>& attributes() const;
    bool applyCenter(const Text& value, int k);
    bool applyAxes(const Text& value, int k);
    bool applyKernel(const Text& value, int k);
    void prepareShape();

    bool disk_;
    Transform transform_;
};
