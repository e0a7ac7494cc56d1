#pragma once

// DiscreteScenery: the scenery class "discrete": a list of points, each surrounded by a small
// star cloud of three shells whose extent the variation gives per axis. The points are the
// element's text: groups of three numbers (x, y, z) or position tokens such as encoded
// positions, separated by whitespace.
//
// Attribute 8 `variation`, required.

#include "foundation/Vec3.h"
#include "mapdoc/Scenery.h"

#include <vector>

class DiscreteScenery : public Scenery {
public:
    enum : int {
        AttrVariation = 8,
        DiscreteAttributeCount = AttrVariation,
    };

    explicit DiscreteScenery(const MapDocument& map) : Scenery(map) {}

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    const char* attributeName(int k) const override;
    void resetDefaults() override;
    int classKind() const override { return KindDiscrete; }
    void toScene(const Vec3& mapCentre, float sceneScale) override;
    // (d0 + d1 + d2) * level * number of points.
    uint64_t elementCount(int level) const override;
    // Attributes, children, and the points of the element's text appended to the list.
    void readElement(XmlElement& element, Text& messages, uint64_t requiredMask, bool last) override;
    Vec3 centre() const override { return centroid; }

    // Scans a coordinate list into `out`; false when a group or word could not be read (the
    // rest is still scanned).
    static bool scanPoints(const char* text, std::vector<Vec3>& out);

    Vec3 variation;
    std::vector<Vec3> points;
    Vec3 centroid;

protected:
    uint64_t requiredMask() const override;
    void finishReading() override;
    void emitPoints(const PointCallback& emit, int level) const override;

private:
    static const AttributeTable<DiscreteScenery>& attributes();

    bool syntaxError_ = false;
};
