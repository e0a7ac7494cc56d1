#pragma once

// Scenery: a region of the map filled with generated background stars instead of one object: a
// disk (a galaxy's disk with its central bulge), an ellipsoid, a sphere, or a set of discrete
// points each surrounded by a small star cloud. The viewer asks every scenery object for its
// points at a detail level and turns them into fake stars and cloud points (SceneryStarField).
//
// Attributes 1 `name` and 2 `comment` (NamedObject), then the common ones 3 to 7; the classes
// number theirs from 8 (ShapeScenery, SphereScenery, DiscreteScenery). Failures return minus the
// attribute number. A scenery element has no child elements.
//
// Generation draws every random number from random01 in a fixed order, so a seed gives the same
// points on every run.

#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "mapdoc/NamedObject.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Library;
class MapDocument;

class Scenery : public NamedObject {
public:
    enum : int {
        AttrClass = 3,
        AttrLookup,
        AttrDensity,
        AttrClouds,
        AttrBrightness,
        CommonAttributeCount = AttrBrightness, // 7
    };

    // The class kinds (classKind).
    enum Kind : int {
        KindShape = 1, // disk and ellipsoid
        KindSphere = 2,
        KindDiscrete = 3,
    };

    // No single generation call emits more points than this; a request above it emits nothing
    // (generatePoints returns false). The star field has the same bound for its stars, which
    // keeps a hostile density or point list from asking for millions of objects.
    static constexpr uint64_t MaxPoints = uint64_t{1} << 18;

    using PointCallback = std::function<void(const Vec3&)>;

    ~Scenery() override;

    // Builds the object a `scenery` child of the map describes, or reports why not and returns
    // null (the map then fails the child with -3). With `lookup`, the library entry defines the
    // object and the element's own attributes (and points) are applied on top.
    static std::unique_ptr<Scenery> create(XmlElement& element, Text& messages, const Library* library,
                                           const MapDocument& map);

    // Attributes 3 to 7; `name`, `comment` and unknown names go to NamedObject.
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // A scenery element takes no child elements.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* attributeName(int k) const override;

    // Back to the defaults of the class.
    virtual void resetDefaults();
    // (1 - d / R) * brightness for a point at distance d from the centre, R the glow radius; 0
    // at and beyond R and for classes without a glow.
    virtual float glowAt(const Vec3& point) const;
    virtual int classKind() const = 0;
    // Centres and points: (p - centre) * sceneScale; lengths * sceneScale; the shape prepared.
    virtual void toScene(const Vec3& mapCentre, float sceneScale) = 0;
    // How many points generatePoints emits at detail level `level` (0 for a level of 0 or less;
    // saturates instead of overflowing).
    virtual uint64_t elementCount(int level) const = 0;
    // Emits every point of detail level `level`, in scene units once the map is finished. False,
    // and nothing emitted, when elementCount(level) is above MaxPoints.
    bool generatePoints(const PointCallback& emit, int level) const;
    // Applies the attributes of `element` (none required), reads its points when the class has
    // them, and reports its child elements. `last` tells that no element follows, so that a
    // list that is still empty is reported.
    virtual void readElement(XmlElement& element, Text& messages, uint64_t requiredMask, bool last);
    // The radius of the glow (0: none).
    virtual float glowRadius() const { return 0.0f; }

    // The point a scenery object stands at: the centre of a shape, the centroid of a point list.
    virtual Vec3 centre() const = 0;

    int density[3] = {3, 2, 1};
    bool clouds = true;
    float brightness = 1.0f;

protected:
    explicit Scenery(const MapDocument& map) : map_(map) {}

    // The class's required attributes when read from its defining element.
    virtual uint64_t requiredMask() const = 0;
    // Work after all elements were read (defaults that depend on other values).
    virtual void finishReading() {}
    // Emits the points; the count was checked against MaxPoints.
    virtual void emitPoints(const PointCallback& emit, int level) const = 0;

    // (d0 + d1 + d2) * level * n, saturating; 0 for a level of 0 or less.
    uint64_t countFor(int level, uint64_t n) const;

    const MapDocument& map_;

    // The attribute table that the classes build theirs on.
    static const AttributeTable<Scenery>& attributes();

private:
    bool applyDensity(const Text& value, int k);
};

// Random points of the unit ball (rejection from [-1, 1]^3) and the variant multiplied by its
// own length, which gathers points towards the centre.
Vec3 randomBallPoint();
Vec3 concentratedBallPoint();

// The sum of the element counts of `objects` at `level` in decimal digits (the map's
// information text); the sum saturates instead of overflowing.
void appendSceneryElementCount(Text& out, const std::vector<std::unique_ptr<Scenery>>& objects, int level);
