/*
 * Generates the star field of a map at one level and lists, per scenery object, the number of
 * stars and cloud points and where the first few lie. The ranges run parallel to the map's scenery
 * objects, and each range is an offset and a count into star and cloud lists shared by the whole
 * field.
 */
#include "SceneryReport.h"

#include "CheckFormat.h"

#include "foundation/Encoding.h"
#include "foundation/Random.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/SceneryStarField.h"

#include <cstdio>

namespace {

// Limits only the listed positions, not the counts: 12 stars give `Sterne: 12` and five lines.
constexpr size_t ShownPositions = 5;

void appendPosition(std::string& out, const Vec3& p)
{
    // The longest float in %.6g, such as -1.23457e+38, takes 12 characters, so at most 40 are
    // written.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "  %.6g %.6g %.6g", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    out += buffer;
}

} // namespace

void appendSceneryReport(std::string& out, const MapDocument& map, int level)
{
    startLine(out);
    out += "=== scenery " + std::to_string(level) + "\n";
    // A fixed seed, so that the points do not depend on what the load drew before.
    seedRandom(0);
    SceneryStarField field;
    if (!field.generate(map, level)) {
        out += "nicht erzeugt: " + std::to_string(SceneryStarField::starCountFor(map, level))
            + " Sterne, h\xC3\xB6" "chstens " + std::to_string(SceneryStarField::MaxStars) + "\n";
        return;
    }
    const auto& ranges = field.ranges();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const Scenery& scenery = *map.sceneryObjects[i];
        const auto& range = ranges[i];
        out += "--- " + std::to_string(i + 1);
        if (scenery.hasName())
            out += " " + escapeForCheck(Text(scenery.displayName()));
        out += "\nSterne: " + std::to_string(range.starCount) + "\n";
        for (size_t k = 0; k < range.starCount && k < ShownPositions; ++k) {
            appendPosition(out, field.star(range.firstStar + k).position);
            out += "\n";
        }
        out += "Wolkenpunkte: " + std::to_string(range.cloudCount) + "\n";
        for (size_t k = 0; k < range.cloudCount && k < ShownPositions; ++k) {
            const CloudPoint& cloud = field.clouds()[range.firstCloud + k];
            appendPosition(out, cloud.position);
            if ((cloud.flags & CloudPoint::FlagGiant) != 0)
                out += " Riese";
            out += "\n";
        }
    }
}
