#pragma once

// Volume: a sphere or an ellipsoid of a map, drawn as a wire frame or a filled body and used as
// a region of influence. It answers whether a point lies inside it and whether it overlaps
// another volume; the map uses that to tell which region a star system belongs to (the
// exclusive volumes of a phase and assignToVolumes below).
//
// Positions are map units while loading and scene units after toScene. The ellipsoid is a body
// of revolution around its orientation: the first axis runs along it, the second across.
// The viewer places the volume's mesh with the world matrix makeWorld(axes, rotation,
// orientation, centre) (for a sphere: uniform scaling by the radius, translated to the centre);
// the document keeps exactly these values.

#include "foundation/Colour.h"
#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "mapdoc/DepthNode.h"
#include "xml/AttributeTable.h"
#include "xml/DocumentObject.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class Library;
class MapDocument;
class StellarObject;

class Volume final : public DocumentObject {
public:
    enum Shape : int {
        ShapeSphere = 0,
        ShapeEllipsoid = 1,
    };
    enum : int {
        AttrName = 1,
        AttrLabel,
        AttrStatus,
        AttrCenter,
        AttrOrientation,
        AttrRotation,
        AttrRadius,
        AttrAxes,
        AttrColor,
        AttrColorText,
        AttrNocaption,
        AttrPhase,
        AttrLookup,
        AttrTranslate,
        AttributeCount = AttrTranslate, // 14
    };
    static constexpr uint64_t RequiredCenterAndColor =
        (uint64_t{1} << (AttrCenter - 1)) | (uint64_t{1} << (AttrColor - 1));

    // Reads the element (through its library entry when it has a `lookup`), then completes the
    // caption colour and the label. `map` resolves object names in `center` (null: coordinates
    // only); `library` may be null.
    Volume(XmlElement& element, Text& messages, Shape shape, const Library* library,
           const MapDocument* map);
    ~Volume() override;

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // Volumes have no children.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* displayName() const override { return name.c_str(); }
    const char* attributeName(int k) const override;

    // centre = (centre - mapCentre) * sceneScale; the axes scaled; the bounding radius becomes
    // the largest axis.
    void toScene(const Vec3& mapCentre, float sceneScale);

    // Scene units, after the map was finished.
    bool containsPoint(const Vec3& p) const;
    // Whether the two volumes overlap (exactly for two spheres, by a cheaper bound otherwise).
    static bool overlaps(const Volume& a, const Volume& b);

    bool isSphere() const { return shape == ShapeSphere; }
    float sphereRadius() const { return axes.x; }
    bool inPhase(uint32_t mask) const { return (phaseMask & mask) != 0; }
    // Whether the volume legend lists it in the phase `mask`: a caption is wanted, the phase
    // matches and the label is not empty and does not begin with a digit.
    bool listedInLegend(uint32_t mask) const;

    uint32_t phaseMask = 0xFFFFFFFFu;
    Text name;
    Text label;         // the caption; the name when none was given
    bool status = true; // only volumes with status take part in influence
    Vec3 centre;
    Vec3 orientation{1.0f, 0.0f, 0.0f}; // unit vector (a zero vector stays zero)
    Vec3 rotation;                      // angles in radians
    Vec3 axes;                          // a sphere: the radius three times
    float boundingRadius = 0.0f;        // the largest axis, set by toScene
    Shape shape;
    bool nocaption = false;
    RGBA colour;         // alpha from the value's top byte (a transparency)
    Vec3 captionColour;
    bool captionColourGiven = false;
    const MapDocument* map;
    bool exclusive = false;  // kept by updateExclusiveVolumes
    int assignedCount = 0;   // objects assigned by assignToVolumes
    DepthNode node;

private:
    static const AttributeTable<Volume>& attributes();
    bool applyCentre(const Text& value, int k);
    bool applyOrientation(const Text& value, int k);
    bool applyRotation(const Text& value, int k);
    bool applyRadius(const Text& value, int k);
    bool applyAxes(const Text& value, int k);
    void storeCaptionColour(const AttributeValue& value, int k);
    bool applyTranslate(const Text& value, int k);
};

// The influence operations of a map, over its volumes in map order.
//
// For the phase mask m: a volume with status in a phase of m is exclusive unless it overlaps an
// earlier such volume (then neither is). The result is the number of exclusive volumes.
int updateExclusiveVolumes(const std::vector<std::unique_ptr<Volume>>& volumes, uint32_t mask);
// Each placed object goes to the exclusive volume with status that contains it and whose centre
// is nearest (the first in map order on ties); the volume's count goes up. Objects in no such
// volume are left without one. The result is the number of objects assigned.
int assignToVolumes(const std::vector<std::unique_ptr<StellarObject>>& objects,
                    const std::vector<std::unique_ptr<Volume>>& volumes);
