#pragma once

// SceneryStarField: the generated stars and star-cloud points of all scenery objects of a map at
// one scenery level. Each scenery object generates its points twice: at three times the level
// for stars (fake stellar objects that the viewer sorts and draws like other stars, with a small
// random size and a grey tint of the map's scenery colour) and, when it has clouds, at the level
// itself for cloud points, of which every N-th is a giant cloud.
//
// The viewer rebuilds the field when the scenery level or the map changes; the field owns what
// it generated.

#include "foundation/Vec3.h"
#include "mapdoc/StellarObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MapDocument;
class Scenery;

// A generated star: a stellar object without attributes, names or information text.
class SceneryStar : public StellarObject {
public:
    // Unplaced, Upline, Rotate, Fake and Halo.
    SceneryStar();

    int distanceIndex(const NameList&) const override { return -1; }
    bool matchesName(const char*) const override { return false; }
    void writeInfo(const InfoContext&, Text&, Text&, Text&, Text&, Text&, bool) const override {}
    bool hasPlanetTable() const override { return false; }
    void writeClassRelations(Text&, bool&) const override {}
};

struct CloudPoint {
    enum : uint32_t {
        FlagVisible = 0x1, // the viewer's
        FlagGiant = 0x2,
    };
    Vec3 position;
    uint32_t flags = 0;
};

class SceneryStarField {
public:
    // At most this many stars; a level that asks for more generates nothing. Each star is a full
    // stellar object (some 770 bytes), so this keeps the field near 200 MB at worst.
    static constexpr size_t MaxStars = size_t{1} << 18;

    // Where each scenery object's stars and cloud points lie in the arrays.
    struct Range {
        size_t firstStar = 0;
        size_t starCount = 0;
        size_t firstCloud = 0;
        size_t cloudCount = 0;
    };

    // Empties the field, then generates the scenery of `map` at `level` (scene units). False,
    // with the field left empty, when the stars would be more than MaxStars. A level of 0 or
    // less gives an empty field and true.
    bool generate(const MapDocument& map, int level);
    void clear();

    // 3 * the sum of the element counts at `level`, and the sum over the objects with clouds
    // (saturating).
    static uint64_t starCountFor(const MapDocument& map, int level);
    static uint64_t cloudCountFor(const MapDocument& map, int level);

    size_t starCount() const { return starCount_; }
    SceneryStar& star(size_t i) { return stars_[i]; }
    const SceneryStar& star(size_t i) const { return stars_[i]; }
    const std::vector<CloudPoint>& clouds() const { return clouds_; }
    std::vector<CloudPoint>& clouds() { return clouds_; }
    const std::vector<Range>& ranges() const { return ranges_; }
    int level() const { return level_; }

private:
    std::unique_ptr<SceneryStar[]> stars_;
    size_t starCount_ = 0;
    std::vector<CloudPoint> clouds_;
    std::vector<Range> ranges_;
    int level_ = 0;
};
