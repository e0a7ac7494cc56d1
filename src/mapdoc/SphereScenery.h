#pragma once

// SphereScenery: the scenery class "sphere". Each shell spreads its points over a regular grid
// of cells, one jittered candidate per cell, so the sphere fills evenly; the points the grid
// cannot place are drawn gathered towards the centre.
//
// Attributes 8 `center`, 9 `radius`; required `class`, `center` and `radius`.

#include "foundation/Vec3.h"
#include "mapdoc/Scenery.h"

class SphereScenery : public Scenery {
public:
    enum : int {
        AttrCenter = 8,
        AttrRadius,
        SphereAttributeCount = AttrRadius, // 9
    };

    explicit SphereScenery(const MapDocument& map) : Scenery(map) {}

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    const char* attributeName(int k) const override;
    void resetDefaults() override;
    int classKind() const override { return KindSphere; }
    void toScene(const Vec3& mapCentre, float sceneScale) override;
    // (d0 + d1 + d2) * level.
    uint64_t elementCount(int level) const override;
    float glowRadius() const override { return radius; }
    Vec3 centre() const override { return center; }

    // The grid size of a shell of n points: the integer part of n to the power of the 32-bit
    // float just below one third, so that a perfect cube gets one less than its cube root.
    static int gridSize(uint64_t n);

    Vec3 center;
    float radius = 0.0f;

protected:
    uint64_t requiredMask() const override;
    void emitPoints(const PointCallback& emit, int level) const override;

private:
    static const AttributeTable<SphereScenery>& attributes();
    bool applyCenter(const Text& value, int k);
};
