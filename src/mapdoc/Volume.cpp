/*
 * Builds the sphere and ellipsoid volumes of a map and finds out which objects lie inside them.
 * The constructor reads the attributes through a static table, whose handlers refuse values that
 * do not suit the shape, and then fills in a missing caption colour and label. toScene moves a
 * volume to scene units and sets the bounding radius that containsPoint uses.
 * updateExclusiveVolumes has to run before assignToVolumes, which considers only the volumes left
 * exclusive.
 */
#include "mapdoc/Volume.h"

#include "mapdoc/ElementValues.h"
#include "mapdoc/Library.h"
#include "mapdoc/StellarObject.h"
#include "xml/ValueParsers.h"

#include <cmath>

namespace {

// readSwappedVector, refusing components beyond the float range.
bool readFiniteSwappedVector(const char* text, Vec3& out, VectorMode mode)
{
    // A local vector, so a failure leaves the caller's field as it was; applyRotation passes its
    // member directly and relies on this.
    Vec3 v;
    if (!readSwappedVector(text, v, mode) || !isFiniteVec(v))
        return false;
    out = v;
    return true;
}

// To length 1, computed in double so that large components do not overflow; a zero vector stays
// zero.
Vec3 unitVector(const Vec3& v)
{
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    const double q = x * x + y * y + z * z;
    // Guards the division below; the negated form also lets NaN through unchanged.
    if (!(q > 0.0))
        return v;
    const double f = 1.0 / std::sqrt(q);
    return {static_cast<float>(x * f), static_cast<float>(y * f), static_cast<float>(z * f)};
}

// "a,b" gives (a, b, a); "a,b,c" gives (a, c, b) (anything after the third number is ignored, as
// after every parsed value); one value or a value not above 0 fails.
bool readAxes(const char* text, Vec3& out)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    Vec3 axes;
    if (parseFloatList(text, v, 3, count) == ParseOk) {
        axes = {v[0], v[2], v[1]};
    } else {
        // Two values end the text: the list of three stopped at its end. One or more blanks or a
        // ',' (with blanks around it) ends a number; only whitespace may follow the last one.
        const char* end = nullptr;
        // The second parse runs only after exactly two numbers were found, and it refills v and
        // sets `end`. "3,2" gives (3, 2, 3), while "3,2x" fails because of the text after the last
        // number.
        if (count != 2 || parseFloatList(text, v, 2, count, &end) != ParseOk || !onlyWhitespace(end))
            return false;
        axes = {v[0], v[1], v[0]};
    }
    // Written as a negation so that NaN is refused as well as 0 and negative values.
    if (!(axes.x > 0.0f && axes.y > 0.0f && axes.z > 0.0f))
        return false;
    out = axes;
    return true;
}

} // namespace

Volume::Volume(XmlElement& element, Text& messages, Shape volumeShape, const Library* library,
               const MapDocument* owningMap)
    : shape(volumeShape), map(owningMap), node(this, DepthNode::KindVolume)
{
    const LookupRules rules = {
        shape == ShapeSphere ? "sphere" : "ellipsoid",
        RequiredCenterAndColor,
        false, // the entry's children before the element's (volumes have none)
        volumeTypeConflict,
    };
    // The handlers called from here test the shape and use the map, so both are already set in the
    // initializer list. The defaults below have to wait until the attributes are in.
    applyLookup(*this, element, messages, library, rules);
    // Derived from the volume's own colour, so it must follow the loading of color. An explicit
    // color_text is left as given.
    if (!captionColourGiven) {
        captionColour = {colour.r, colour.g, colour.b};
        towardsWhite(captionColour);
    }
    if (label.isEmpty())
        label = name;
}

Volume::~Volume() = default;

const AttributeTable<Volume>& Volume::attributes()
{
    using R = ValueReader;
    // Numbering starts at AttrName, as there is no base table here; the order of the entries has
    // to match the header's numbers.
    static const AttributeTable<Volume> table(AttrName, {
        {"name", R::Text, {}, &Volume::name},
        {"label", R::Text, {}, &Volume::label},
        {"status", R::Bool, {}, &Volume::status},
        {"center", R::Custom, {}, &Volume::applyCentre},
        {"orientation", R::Custom, {}, &Volume::applyOrientation},
        {"rotation", R::Custom, {}, &Volume::applyRotation},
        {"radius", R::Custom, {}, &Volume::applyRadius},
        {"axes", R::Custom, {}, &Volume::applyAxes},
        {"color", R::Colour, {}, &Volume::colour},
        {"color_text", R::Colour, {}, &Volume::storeCaptionColour},
        {"nocaption", R::Bool, {}, &Volume::nocaption},
        {"phase", R::PhaseSet, {}, &Volume::phaseMask},
        // Followed before the attributes are applied.
        {"lookup", R::Ignored},
        {"translate", R::Custom, {}, &Volume::applyTranslate},
    });
    return table;
}

const char* Volume::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult Volume::applyChild(XmlElement&, Text&)
{
    return ApplyResult::unknown();
}

ApplyResult Volume::applyAttribute(const Text& attribute, const Text& value)
{
    return attributes().apply(*this, attribute, value);
}

bool Volume::applyCentre(const Text& value, int)
{
    return resolveElementPosition(map, value, centre);
}

// Orientation, rotation and axes belong to ellipsoids, the radius to spheres.
bool Volume::applyOrientation(const Text& value, int)
{
    Vec3 o;
    if (isSphere() || !readFiniteSwappedVector(value.c_str(), o, VectorMode::Plain))
        return false;
    // containsPoint and overlaps project onto this vector with a plain dot product, which gives a
    // distance only if its length is 1.
    orientation = unitVector(o);
    return true;
}

bool Volume::applyRotation(const Text& value, int)
{
    return !isSphere() && readFiniteSwappedVector(value.c_str(), rotation, VectorMode::Angle);
}

bool Volume::applyRadius(const Text& value, int)
{
    float r = 0.0f;
    if (!isSphere() || parseFloat(value.c_str(), r) != ParseOk || !(r > 0.0f))
        return false;
    // Three equal axes let toScene and overlaps treat a sphere like the other shape.
    axes = {r, r, r};
    return true;
}

bool Volume::applyAxes(const Text& value, int)
{
    return !isSphere() && readAxes(value.c_str(), axes);
}

void Volume::storeCaptionColour(const AttributeValue& value, int)
{
    captionColour = colourToVec(value.bits);
    // Black or any other colour may be a deliberate choice, so the constructor needs this flag to
    // know that one was given.
    captionColourGiven = true;
}

bool Volume::applyTranslate(const Text& value, int)
{
    return applyTranslation(value, centre);
}

void Volume::toScene(const Vec3& mapCentre, float sceneScale)
{
    centre = (centre - mapCentre) * sceneScale;
    axes *= sceneScale;
    // Must follow the scaling of the axes, because containsPoint compares it with distances in
    // scene units.
    boundingRadius = maxComponent(axes);
}

bool Volume::containsPoint(const Vec3& p) const
{
    const Vec3 d = p - centre;
    if (isSphere())
        return length(d) <= sphereRadius();
    // A body of revolution around the orientation: half-length a along it, radius b across.
    if (length(d) > boundingRadius)
        return false;
    const float a = axes.x;
    const float b = axes.y;
    if (!(a > 0.0f))
        return false;
    // Splits the offset into r along the orientation and the remainder across it, which is
    // measured in the last line.
    const float r = dot(d, orientation);
    if (std::fabs(r) > a)
        return false;
    const float ratio = b / a;
    // The ellipsoid equation solved for the squared distance across, without a root. With a = 4, b
    // = 2 and r = 2 the left side is 0.25 * (16 - 4) = 3, so points up to about 1.73 from the axis
    // are inside.
    return ratio * ratio * (a * a - r * r) >= lengthSquared(d - orientation * r);
}

bool Volume::overlaps(const Volume& a, const Volume& b)
{
    const float distance = length(b.centre - a.centre);
    if (a.isSphere() && b.isSphere())
        return distance < a.sphereRadius() + b.sphereRadius();
    const float reachA = a.axes.x > a.axes.y ? a.axes.x : a.axes.y;
    const float reachB = b.axes.x > b.axes.y ? b.axes.x : b.axes.y;
    // Each volume fits in a sphere of its larger half-axis, so at this distance they cannot
    // overlap. Volumes that only touch do not count as overlapping.
    if (distance >= reachA + reachB)
        return false;
    // Two ellipsoids get no finer test: once their enclosing spheres meet, they count as
    // overlapping.
    if (!a.isSphere() && !b.isSphere())
        return true;
    const Volume& sphere = a.isSphere() ? a : b;
    const Volume& ellipsoid = a.isSphere() ? b : a;
    const Vec3& o = ellipsoid.orientation;
    const Vec3 v = sphere.centre - ellipsoid.centre;
    const float u = dot(v, o);
    if (std::fabs(u) >= ellipsoid.axes.x + sphere.sphereRadius())
        return false;
    // Together with the check along the axis this tests a cylinder around the ellipsoid, so it
    // leans towards overlap. With half-axes 4 and 2, a sphere of radius 1 at 4 along and 2.5
    // across counts as overlapping, although a gap remains.
    return ellipsoid.axes.y + sphere.sphereRadius() >= length(v - o * u);
}

bool Volume::listedInLegend(uint32_t mask) const
{
    const char first = label.first();
    // An empty label or one that starts with a digit keeps the volume out of the legend. The label
    // is the name when none was given.
    return !nocaption && inPhase(mask) && first != '\0' && !(first >= '0' && first <= '9');
}

int updateExclusiveVolumes(const std::vector<std::unique_ptr<Volume>>& volumes, uint32_t mask)
{
    for (size_t i = 0; i < volumes.size(); ++i) {
        Volume& volume = *volumes[i];
        volume.exclusive = volume.status && volume.inPhase(mask);
        if (!volume.exclusive)
            continue;
        for (size_t j = 0; j < i; ++j) {
            Volume& earlier = *volumes[j];
            // Tests status and phase of the earlier volume, not its exclusive flag, which may
            // already be gone. If A meets B and B meets C, B loses the flag to A but must still
            // take it from C.
            if (earlier.status && earlier.inPhase(mask) && Volume::overlaps(volume, earlier)) {
                volume.exclusive = false;
                earlier.exclusive = false;
            }
        }
    }
    // Counted in a second pass, because a later volume can still clear the flag of an earlier one.
    int count = 0;
    for (const auto& volume : volumes) {
        if (volume->exclusive)
            ++count;
    }
    return count;
}

int assignToVolumes(const std::vector<std::unique_ptr<StellarObject>>& objects,
                    const std::vector<std::unique_ptr<Volume>>& volumes)
{
    int assigned = 0;
    for (const auto& object : objects) {
        Volume* best = nullptr;
        float bestDistance = 0.0f;
        for (const auto& volume : volumes) {
            if (!volume->status || !volume->exclusive || !volume->containsPoint(object->position))
                continue;
            const float d = lengthSquared(object->position - volume->centre);
            // Spheres that touch are both exclusive and both contain the point they share, so the
            // nearer centre decides; at equal distance the first in the list stays.
            if (best == nullptr || d < bestDistance) {
                best = volume.get();
                bestDistance = d;
            }
        }
        // Stored even when null, so an object that is now outside loses its former volume.
        object->containingVolume = best;
        if (best != nullptr) {
            // Only counted up here, so a repeated call adds to the counts of the one before.
            ++best->assignedCount;
            ++assigned;
        }
    }
    return assigned;
}
