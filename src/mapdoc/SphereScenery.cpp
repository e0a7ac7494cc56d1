/*
 * Reads the centre and radius of a sphere from the map document, converts them to scene units and
 * emits its points in three concentric shells. The attribute table drives the reading, and
 * requiredMask names the attributes that must be present. toScene and emitPoints work on the same
 * centre and radius, so the conversion has to come first if the points are to be in scene units.
 */
#include "mapdoc/SphereScenery.h"

#include "foundation/Random.h"
#include "mapdoc/MapDocument.h"
#include "xml/ValueParsers.h"

#include <cmath>

namespace {

// Attribute numbers count from 1: number 8 sets bit 7, the value 128.
constexpr uint64_t bit(int k)
{
    return uint64_t{1} << (k - 1);
}

} // namespace

uint64_t SphereScenery::requiredMask() const
{
    return bit(AttrClass) | bit(AttrCenter) | bit(AttrRadius);
}

const AttributeTable<SphereScenery>& SphereScenery::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    static const AttributeTable<SphereScenery> table(Scenery::attributes(), {
        {"center", R::Custom, {}, &SphereScenery::applyCenter},
        {"radius", R::Float, L::above(0), &SphereScenery::radius},
    });
    return table;
}

ApplyResult SphereScenery::applyAttribute(const Text& name, const Text& value)
{
    return attributes().apply(*this, name, value);
}

const char* SphereScenery::attributeName(int k) const
{
    return attributes().nameOf(k);
}

bool SphereScenery::applyCenter(const Text& value, int)
{
    Vec3 p;
    if (!map_.resolvePosition(value, p))
        return false;
    center = p;
    return true;
}

void SphereScenery::resetDefaults()
{
    Scenery::resetDefaults();
    center = {};
    radius = 0.0f;
}

// Converts in place, so a second call would shift and scale again. The radius is a length and is
// only scaled.
void SphereScenery::toScene(const Vec3& mapCentre, float sceneScale)
{
    center = (center - mapCentre) * sceneScale;
    radius *= sceneScale;
}

uint64_t SphereScenery::elementCount(int level) const
{
    return countFor(level, 1);
}

int SphereScenery::gridSize(uint64_t n)
{
    if (n == 0)
        return 0;
    // 1000 points give about 9.99998, cut to 9: the grid then has 729 cells and at least 271
    // points are left for free drawing.
    return static_cast<int>(std::pow(static_cast<double>(n), static_cast<double>(0.333333f)));
}

void SphereScenery::emitPoints(const PointCallback& emit, int level) const
{
    for (int j = 0; j < 3; ++j) {
        uint64_t n = static_cast<uint64_t>(level) * static_cast<uint64_t>(density[j]);
        const float shellRadius = static_cast<float>(j + 1) * radius * 0.333334f;
        const int m = gridSize(n);
        if (m > 0) {
            const float w = 2.0f / static_cast<float>(m);
            const float s = w / 2.0f - 1.0f;
            for (int a = 0; a < m; ++a) {
                for (int b = 0; b < m; ++b) {
                    for (int c = 0; c < m; ++c) {
                        const float u1 = random01();
                        const float u2 = random01();
                        const float u3 = random01();
                        Vec3 p{s + w * (static_cast<float>(a) + u1), s + w * (static_cast<float>(b) + u2),
                               s + w * (static_cast<float>(c) + u3)};
                        const float q = p.x * p.x + p.y * p.y + p.z * p.z;
                        if (q <= 1.0f && n > 0) {
                            // Multiplying p by its own length squares its distance from the
                            // centre: a candidate at 0.5 lands at 0.25 of the shell radius.
                            emit(p * (shellRadius * std::sqrt(q)) + center);
                            --n;
                        }
                    }
                }
            }
        }
        // The grid has at most n cells; the points it could not place are drawn freely.
        for (; n > 0; --n)
            emit(concentratedBallPoint() * (1.05f * shellRadius) + center);
    }
}
