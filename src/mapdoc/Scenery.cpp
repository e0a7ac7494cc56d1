/*
 * Builds scenery objects from XML and holds what their classes share. `create` picks the defining
 * element (the given one or the library entry it looks up), constructs the matching class, reads
 * the attributes and, for a lookup, applies the element's own on top; an object that ends up
 * invalid is dropped. Later `generatePoints` lets the class emit only when its count is within
 * MaxPoints, which is why counts saturate: a wrapped one could look small and pass.
 */
#include "mapdoc/Scenery.h"

#include "foundation/NumberFormat.h"
#include "foundation/Random.h"
#include "mapdoc/DiscreteScenery.h"
#include "mapdoc/ElementValues.h"
#include "mapdoc/Library.h"
#include "mapdoc/ShapeScenery.h"
#include "mapdoc/SphereScenery.h"
#include "xml/KeywordIndex.h"
#include "xml/ValueParsers.h"

#include <cmath>
#include <limits>

namespace {

// The order must match the cases of the switch in `create`, from 0 for disk to 3 for discrete.
const char* const classKeywords[] = {"disk", "ellipsoid", "sphere", "discrete"};

// "Zeile N" and the text: the creation messages carry only the element's line.
void appendLineMessage(Text& messages, const XmlElement& element, const char* text)
{
    messages.append("Zeile ");
    appendInt(messages, element.line);
    messages.append(text);
}

uint64_t saturatingMultiply(uint64_t a, uint64_t b)
{
    // Dividing the limit detects overflow without causing it; a zero `a` is excluded because it is
    // the divisor.
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a)
        return std::numeric_limits<uint64_t>::max();
    return a * b;
}

// A density component: rounded to the nearest integer (ties to even, as the vector rounding),
// held in 31 bits; a larger value asks for more points than any level may generate anyway.
int32_t densityComponent(float value)
{
    double rounded = std::nearbyint(static_cast<double>(value));
    // Compared before the cast, because converting an out-of-range double to an integer is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

} // namespace

Scenery::~Scenery() = default;

std::unique_ptr<Scenery> Scenery::create(XmlElement& element, Text& messages, const Library* library,
                                         const MapDocument& map)
{
    XmlElement* defining = &element;
    XmlElement* overlay = nullptr;
    if (element.hasAttribute("lookup")) {
        if (element.hasAttribute("class")) {
            appendLineMessage(messages, element, ": lookup und class nicht zusammen erlaubt\n");
            return nullptr;
        }
        const Text& name = element.attribute("lookup");
        XmlElement* entry = library != nullptr ? library->find(name) : nullptr;
        if (entry == nullptr) {
            appendLineMessage(messages, element, ": Szenerie '");
            messages.append(name);
            messages.append("' in keiner Bibliothek gefunden\n");
            return nullptr;
        }
        if (!entry->name.equals("scenery")) {
            appendLineMessage(messages, element, ", Typkonflikt: scenery ");
            messages.append(name);
            messages.append(" ist in der Bibliothek ");
            messages.append(entry->name);
            messages.append('\n');
            return nullptr;
        }
        defining = entry;
        overlay = &element;
    }

    std::unique_ptr<Scenery> object;
    static const KeywordIndex classIndex(classKeywords);
    // With a lookup the class comes from the library entry, as the element itself may not have
    // one.
    switch (lookupKeyword(defining->attribute("class").c_str(), classIndex)) {
    case 0:
        object = std::make_unique<ShapeScenery>(map, true);
        break;
    case 1:
        object = std::make_unique<ShapeScenery>(map, false);
        break;
    case 2:
        object = std::make_unique<SphereScenery>(map);
        break;
    case 3:
        object = std::make_unique<DiscreteScenery>(map);
        break;
    default:
        appendLineMessage(messages, element, ": undefinierte Szenerie-Klasse\n");
        return nullptr;
    }

    // Must precede the reading: set afterwards, it would wipe out a failure recorded there.
    object->valid = true;
    // Required attributes are demanded of the defining element alone; the overlay gets a mask of
    // 0, so it may change just one value.
    object->readElement(*defining, messages, object->requiredMask(), overlay == nullptr);
    if (overlay != nullptr)
        object->readElement(*overlay, messages, 0, true);
    if (object->classKind() != KindDiscrete && !defining->children.empty()) {
        appendLineMessage(messages, element, ": Tag muss leer sein\n");
        object->valid = false;
    }
    // Runs after the overlay, so that defaults derived from other values see the final ones.
    object->finishReading();
    if (!object->valid)
        return nullptr;
    return object;
}

void Scenery::readElement(XmlElement& element, Text& messages, uint64_t required, bool)
{
    checkAttributes(element, messages, required);
    checkChildren(element, messages);
}

const AttributeTable<Scenery>& Scenery::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    static const AttributeTable<Scenery> table(NamedObject::attributes(), {
        // Both were looked at when the object was chosen.
        {"class", R::Ignored},
        {"lookup", R::Ignored},
        {"density", R::Custom, {}, &Scenery::applyDensity},
        {"clouds", R::Bool, {}, &Scenery::clouds},
        {"brightness", R::Float, L::above(0), &Scenery::brightness},
    });
    return table;
}

ApplyResult Scenery::applyAttribute(const Text& name, const Text& value)
{
    return attributes().apply(*this, name, value);
}

bool Scenery::applyDensity(const Text& value, int)
{
    // Parsed into a local array first, so a refused value leaves `density` as it was.
    float p[3];
    if (!readNonNegativeVector(value.c_str(), p))
        return false;
    for (int i = 0; i < 3; ++i)
        density[i] = densityComponent(p[i]);
    return true;
}

ApplyResult Scenery::applyChild(XmlElement&, Text&)
{
    return ApplyResult::unknown();
}

const char* Scenery::attributeName(int k) const
{
    return attributes().nameOf(k);
}

void Scenery::resetDefaults()
{
    density[0] = 3;
    density[1] = 2;
    density[2] = 1;
    clouds = true;
    brightness = 1.0f;
}

// The negated comparisons also turn a NaN radius or distance into 0. With radius 10, distance 4
// and brightness 2 the result is (1 - 0.4) * 2 = 1.2.
float Scenery::glowAt(const Vec3& point) const
{
    const float r = glowRadius();
    if (!(r > 0.0f))
        return 0.0f;
    const float d = length(point - centre());
    if (!(d < r))
        return 0.0f;
    return (1.0f - d / r) * brightness;
}

bool Scenery::generatePoints(const PointCallback& emit, int level) const
{
    if (elementCount(level) > MaxPoints)
        return false;
    if (level > 0)
        emitPoints(emit, level);
    return true;
}

// Density 3, 2, 1 at level 2 with n = 100 gives 6 * 2 * 100 = 1200. The level is tested first
// because a negative one would become huge as unsigned, and the components are widened before
// adding because their sum may exceed an int.
uint64_t Scenery::countFor(int level, uint64_t n) const
{
    if (level <= 0)
        return 0;
    uint64_t perLevel = static_cast<uint64_t>(density[0]) + static_cast<uint64_t>(density[1])
        + static_cast<uint64_t>(density[2]);
    return saturatingMultiply(saturatingMultiply(perLevel, static_cast<uint64_t>(level)), n);
}

// Points outside the ball are redrawn, about 1.9 tries on average, which keeps the distribution
// uniform. Each try draws x, y and z in this order; changing that changes the points a seed
// produces.
Vec3 randomBallPoint()
{
    for (;;) {
        Vec3 p;
        p.x = random01() * 2.0f - 1.0f;
        p.y = random01() * 2.0f - 1.0f;
        p.z = random01() * 2.0f - 1.0f;
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f)
            return p;
    }
}

Vec3 concentratedBallPoint()
{
    Vec3 p = randomBallPoint();
    // A point at length 0.5 moves to 0.25; its direction stays.
    return p * std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

void appendSceneryElementCount(Text& out, const std::vector<std::unique_ptr<Scenery>>& objects, int level)
{
    uint64_t sum = 0;
    for (const auto& scenery : objects) {
        const uint64_t n = scenery->elementCount(level);
        sum = n > std::numeric_limits<uint64_t>::max() - sum ? std::numeric_limits<uint64_t>::max() : sum + n;
    }
    char digits[24];
    int i = 0;
    // Digits come out lowest first and are appended backwards below. The do loop gives a sum of 0
    // its one digit, and the largest sum needs 20 of the 24 places.
    do {
        digits[i++] = static_cast<char>('0' + sum % 10);
        sum /= 10;
    } while (sum != 0);
    while (i > 0)
        out.append(digits[--i]);
}
