/*
 * Reads a list of coordinates from an element's text and scatters random stars around each point
 * in it. Each call of readElement adds its points to the same list, and finishReading then takes
 * their mean as the centre. toScene moves the points, the centre and the variation from map to
 * scene units in place, and emitPoints works on whatever values stand at that moment.
 */
#include "mapdoc/DiscreteScenery.h"

#include "foundation/Random.h"
#include "mapdoc/ElementValues.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

namespace {

// Attribute numbers count from 1, so number 8 sets bit 7 (mask 0x80). A k of 0 would shift by a
// negative amount, which is undefined.
constexpr uint64_t bit(int k)
{
    return uint64_t{1} << (k - 1);
}

// Shell radii of the cloud around each point.
constexpr float shellRadii[3] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f};

// Only a digit or a sign marks a number group; a word such as ".5,1,2" goes to parsePosition
// instead.
bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

} // namespace

uint64_t DiscreteScenery::requiredMask() const
{
    return bit(AttrVariation);
}

const AttributeTable<DiscreteScenery>& DiscreteScenery::attributes()
{
    static const AttributeTable<DiscreteScenery> table(Scenery::attributes(), {
        {"variation", ValueReader::SceneVector, ValueLimits::atLeast(0).finite(), &DiscreteScenery::variation},
    });
    return table;
}

ApplyResult DiscreteScenery::applyAttribute(const Text& name, const Text& value)
{
    return attributes().apply(*this, name, value);
}

const char* DiscreteScenery::attributeName(int k) const
{
    return attributes().nameOf(k);
}

void DiscreteScenery::resetDefaults()
{
    Scenery::resetDefaults();
    variation = {};
    points.clear();
    syntaxError_ = false;
    centroid = {};
}

bool DiscreteScenery::scanPoints(const char* text, std::vector<Vec3>& out)
{
    bool ok = true;
    const char* p = text;
    for (;;) {
        while (isWhitespace(*p))
            ++p;
        if (*p == '\0')
            break;
        const char* word = p;
        while (*p != '\0' && !isWhitespace(*p))
            ++p;
        if (startsNumber(*word)) {
            float v[3];
            int count = 0;
            const char* end = nullptr;
            if (parseFloatList(word, v, 3, count, &end) == ParseOk && isFiniteVec({v[0], v[1], v[2]})) {
                // The document's vertical axis comes third but is stored second, so "1,2,3"
                // becomes (1, 3, 2). The group may span several words, so scanning resumes at the
                // parser's end and not at the end of the first word.
                out.push_back({v[0], v[2], v[1]});
                p = end;
                continue;
            }
            // A group that fails is skipped word by word: scanning goes on after its first word.
            ok = false;
            continue;
        }
        Text token;
        token.assign(word, static_cast<int>(p - word));
        float v[3];
        // The components are stored in the order parsePosition delivers them, so there is no swap
        // here as there is for number groups.
        if (parsePosition(token.c_str(), v) && isFiniteVec({v[0], v[1], v[2]}))
            out.push_back({v[0], v[1], v[2]});
        else
            ok = false;
    }
    return ok;
}

// Points and the error flag pile up over several calls until resetDefaults clears them, so only
// the call with `last` set can judge that the list is empty.
void DiscreteScenery::readElement(XmlElement& element, Text& messages, uint64_t required, bool last)
{
    Scenery::readElement(element, messages, required, last);
    Text text;
    if (singleText(element, text) && !scanPoints(text.c_str(), points)) {
        messagePrefix(element, messages);
        messages.append("Syntax-Fehler bei Koordinatenliste\n");
        valid = false;
        syntaxError_ = true;
    }
    // A list that failed was reported already; an empty one is only news without that.
    if (last && points.empty() && !syntaxError_) {
        // This message has no line break of its own.
        messagePrefix(element, messages);
        messages.append("keine Koordinaten gefunden");
        valid = false;
    }
}

void DiscreteScenery::finishReading()
{
    Vec3 sum;
    for (const Vec3& p : points)
        sum += p;
    // An empty list keeps the zero vector, which avoids a division by zero.
    centroid = points.empty() ? Vec3{} : sum / static_cast<float>(points.size());
}

void DiscreteScenery::toScene(const Vec3& mapCentre, float sceneScale)
{
    for (Vec3& p : points)
        p = (p - mapCentre) * sceneScale;
    // The centre gets the same shift and scale as the points and so stays their mean. The
    // variation is an extent, not a place, and is only scaled: with centre x 10 and scale 0.5, a
    // point at x 14 moves to 2, and a variation of 4 becomes 2.
    centroid = (centroid - mapCentre) * sceneScale;
    variation *= sceneScale;
}

uint64_t DiscreteScenery::elementCount(int level) const
{
    return countFor(level, points.size());
}

void DiscreteScenery::emitPoints(const PointCallback& emit, int level) const
{
    for (const Vec3& centre : points) {
        for (int j = 0; j < 3; ++j) {
            // Must agree with elementCount: densities 5, 3 and 2 at level 2 give 20 stars per
            // point. The level must not be negative, because the cast would turn it into a huge
            // count.
            const uint64_t n = static_cast<uint64_t>(level) * static_cast<uint64_t>(density[j]);
            for (uint64_t i = 0; i < n; ++i) {
                const Vec3 r = randomBallPoint() * shellRadii[j];
                emit({r.x * variation.x + centre.x, r.y * variation.y + centre.y,
                      r.z * variation.z + centre.z});
            }
        }
    }
}
