#include "mapdoc/SceneryStarField.h"

#include "foundation/Colour.h"
#include "foundation/Random.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Scenery.h"

#include <cmath>
#include <limits>

namespace {

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Every N-th cloud point is a giant, N the integer part of 1 / fraction; 0: no giants. The
// quotient is taken in single precision, the fraction's own: a fraction read as 0.1 or 0.2 lies
// a little above the decimal value, so that in double precision 1 / fraction falls just short
// of 10 or 5 and every 9th or 4th point would be a giant.
uint64_t giantSpacing(float fraction)
{
    if (!(fraction > 0.0f))
        return 0;
    const double n = std::floor(static_cast<double>(1.0f / fraction));
    if (n >= 1.8e19)
        return std::numeric_limits<uint64_t>::max();
    return n < 1.0 ? 1 : static_cast<uint64_t>(n);
}

} // namespace

SceneryStar::SceneryStar()
{
    setFlag(FlagUnplaced | FlagUpline | FlagRotate | FlagFake | FlagHalo, true);
}

uint64_t SceneryStarField::starCountFor(const MapDocument& map, int level)
{
    uint64_t sum = 0;
    for (const auto& scenery : map.sceneryObjects)
        sum = saturatingAdd(sum, scenery->elementCount(level));
    return sum > std::numeric_limits<uint64_t>::max() / 3 ? std::numeric_limits<uint64_t>::max() : 3 * sum;
}

uint64_t SceneryStarField::cloudCountFor(const MapDocument& map, int level)
{
    uint64_t sum = 0;
    for (const auto& scenery : map.sceneryObjects) {
        if (scenery->clouds)
            sum = saturatingAdd(sum, scenery->elementCount(level));
    }
    return sum;
}

void SceneryStarField::clear()
{
    stars_.reset();
    starCount_ = 0;
    clouds_.clear();
    clouds_.shrink_to_fit();
    ranges_.clear();
    level_ = 0;
}

bool SceneryStarField::generate(const MapDocument& map, int level)
{
    clear();
    if (level <= 0)
        return true;
    const uint64_t stars = starCountFor(map, level);
    if (stars > MaxStars)
        return false;
    level_ = level;
    starCount_ = static_cast<size_t>(stars);
    stars_ = std::make_unique<SceneryStar[]>(starCount_);
    clouds_.reserve(static_cast<size_t>(cloudCountFor(map, level)));
    ranges_.reserve(map.sceneryObjects.size());

    // The size factor is worked out factor by factor from the left, per star, so that it
    // rounds as (u + 1) / 2 * starSize.x * 0.001 * 0.35 does; a product folded in advance
    // rounds differently in the last bit.
    const float starSizeX = map.starSize.x;
    const Vec3 tint = map.sceneryColor * 0.375f;
    const uint64_t giantEvery = giantSpacing(map.cloudGiants);
    // Only reached with few stars, so the tripled level is small unless no object generates
    // anything at all.
    const int starLevel = level > std::numeric_limits<int>::max() / 3 ? std::numeric_limits<int>::max()
                                                                         : 3 * level;
    size_t next = 0;
    for (const auto& scenery : map.sceneryObjects) {
        Range range;
        range.firstStar = next;
        scenery->generatePoints(
            [&](const Vec3& p) {
                if (next >= starCount_)
                    return;
                SceneryStar& star = stars_[next++];
                star.position = p;
                const float u = random01();
                star.sizeFactor = (u + 1.0f) / 2.0f * starSizeX * 0.001f * 0.35f;
                star.colour.x = 0.05f * static_cast<float>(nextInt() & 1) + tint.x;
                star.colour.y = 0.05f * static_cast<float>(nextInt() & 1) + tint.y;
                star.colour.z = 0.05f * static_cast<float>(nextInt() & 1) + tint.z;
                star.packedColour = vecToColour(star.colour, 0);
            },
            starLevel);
        range.starCount = next - range.firstStar;
        range.firstCloud = clouds_.size();
        if (scenery->clouds) {
            scenery->generatePoints(
                [&](const Vec3& p) {
                    CloudPoint cloud;
                    cloud.position = p;
                    if (giantEvery != 0 && clouds_.size() % giantEvery == 0)
                        cloud.flags |= CloudPoint::FlagGiant;
                    clouds_.push_back(cloud);
                },
                level);
        }
        range.cloudCount = clouds_.size() - range.firstCloud;
        ranges_.push_back(range);
    }
    return true;
}
