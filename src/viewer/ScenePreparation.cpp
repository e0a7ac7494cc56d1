/*
 * Decides what one camera view shows and in which order it is drawn. prepare tests objects,
 * generated stars, cloud points and volumes against the camera, writes flags, distances and pixel
 * sizes into their nodes, and sorts the nodes into depth buckets that the drawing code walks from
 * far to near. Distances have to be gathered before the buckets can be laid out, so testing comes
 * first and insertion last. The results live in the map's own objects, so preparing a second view
 * overwrites the first. bind has to run for a map before prepare, as it sizes the buckets.
 */
#include "viewer/ScenePreparation.h"

#include "graphics/CanvasCamera.h"
#include "mapdoc/LinePiece.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/SceneryStarField.h"
#include "mapdoc/StarSystem.h"
#include "mapdoc/Volume.h"

#include <algorithm>
#include <cmath>

// Gives the mesh number that MapViewer::setMesh expects: 0 for the tetrahedron, 1 to 4 for the
// spheres. A radius of 11 pixels gives 2 and one of 12 gives 3.
int starMeshIndex(int pixelRadius)
{
    if (pixelRadius < 3)
        return 0;
    if (pixelRadius < 6)
        return 1;
    if (pixelRadius < 12)
        return 2;
    if (pixelRadius < 18)
        return 3;
    return 4;
}

// Keeps a sphere of radius 1.1 about the origin and all objects between the planes. With the eye 3
// away, the nearest object at 2.5 and the farthest at 3.8, near is min(1.9, 2.241) = 1.9 and far
// is 4.1. The floor of 0.001 keeps the near plane positive when the eye is inside the sphere.
void viewPlanes(const Vec3& eye, float nearestObject, float farthestObject, float& nearPlane, float& farPlane)
{
    const float d = length(eye);
    nearPlane = std::max(std::min(d - 1.1f, (nearestObject - 0.01f) * 0.9f), 0.001f);
    farPlane = std::max(d + 1.1f, farthestObject);
}

// Mixes both up vectors with the viewing direction. If both are (0, 1, 0) and back is (0, 0, -1),
// the sum is (0, 1.2, 1), which normalizes to about (0, 0.77, 0.64).
Vec3 cameraLightDirection(const Vec3& trueUp, const Vec3& upHint, const Vec3& back)
{
    Vec3 v = (trueUp + upHint) * 0.6f - back;
    normalize(v);
    return v;
}

void ScenePreparation::bind(const MapDocument& map, const SceneryStarField* field)
{
    // Counts everything prepare may insert, so this has to run again whenever the map or the star
    // field gains members.
    const size_t n = map.stellarObjects.size() + (field ? field->starCount() : 0) + map.volumes.size() +
                     map.compassMarks.size();
    buckets.resize(static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX)));
    volumeEnabled.assign(map.volumes.size(), true);
    stats = SceneStatistics();
    cloudCountdown_ = 0;
}

// An emptied volumeEnabled does not hide anything, since an index past its end counts as enabled.
void ScenePreparation::clear()
{
    buckets.clear();
    volumeEnabled.clear();
    stats = SceneStatistics();
    sceneryPoints = false;
}

// Keeps the two largest and two smallest distances in one pass. After 5, 9 and 7 the farthest are
// 9 and 7, the nearest 5 and 7.
void ScenePreparation::noteDistance(float d)
{
    SceneStatistics& s = stats;
    if (d > s.farthest) {
        s.secondFarthest = s.farthest;
        s.farthest = d;
    } else if (d > s.secondFarthest) {
        s.secondFarthest = d;
    }
    if (d < s.nearest) {
        s.secondNearest = s.nearest;
        s.nearest = d;
    } else if (d < s.secondNearest) {
        s.secondNearest = d;
    }
    s.distanceSum += d;
}

// The visibility test of a point object: in front of the camera, then inside the viewport.
bool ScenePreparation::testObject(const CanvasCamera& camera, StellarObject& object)
{
    DepthNode& node = object.node;
    const Vec3 relative = object.position - camera.eye;
    // eyeOffset points from the scene to the camera, so zero or more means level with the camera
    // or behind it. Such a point must be dropped before projection.
    if (dot(relative, camera.eyeOffset) >= 0.0f) {
        node.setFlag(FlagVisible | FlagInFront, false);
        return false;
    }
    node.setFlag(FlagInFront, true);
    float x = 0.0f, y = 0.0f;
    const bool projected = camera.projectToNdc(object.position, x, y);
    // The screen position is stored even for points outside the viewport; only the flag says
    // whether they show. With a half width of 400, x = 0.5 becomes 600.
    node.screenX = camera.halfWidthF + x * camera.halfWidthF;
    node.screenY = camera.halfHeightF - y * camera.halfHeightF;
    if (!projected || std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) {
        node.setFlag(FlagVisible, false);
        return false;
    }
    node.setFlag(FlagVisible, true);
    // The key is the straight distance to the eye, not the depth along the viewing axis. It is
    // refreshed only for visible objects.
    node.key = length(relative);
    return true;
}

// Needs the key that testObject has just stored, and starSizeFactor set for this view. At 100
// pixels per unit, a size of 0.05 gives radius 5, while 0.005 would be half a pixel and is
// enlarged to 0.0075 with radius 1, so distant stars do not vanish.
void ScenePreparation::sizeObject(const CanvasCamera& camera, StellarObject& object)
{
    DepthNode& node = object.node;
    const float perUnit = camera.pixelScale / (node.key + camera.nearPlane);
    float size = object.sizeFactor * starSizeFactor;
    float radius = std::trunc(perUnit * size);
    if (perUnit * size < 0.75f) {
        radius = 1.0f;
        size = 0.75f / perUnit;
    }
    node.drawnSize = size;
    node.pixelRadius = radius;
}

// Moves larger stars away from the eye along the line of sight, so the screen position stays the
// same. A star of drawn size 0.2 at distance 10 is drawn at 10.15. An eye exactly on the object
// has no line of sight, and the position is returned as it is.
Vec3 ScenePreparation::drawingPosition(const StellarObject& object, const Vec3& eye)
{
    if (object.node.pixelRadius <= 2.0f)
        return object.position;
    const Vec3 ray = object.position - eye;
    const float d = length(ray);
    if (!(d > 0.0f))
        return object.position;
    return object.position + ray * (0.75f * object.node.drawnSize / d);
}

void ScenePreparation::prepare(const CanvasCamera& camera, MapDocument& map, SceneryStarField* field,
                               const SceneOptions& options)
{
    stats = SceneStatistics();
    sceneryPoints = false;

    // 11. Star size: full size from a distance of starSize[1] * 0.06 on, smaller when nearer.
    // It depends on nothing the passes find, so the objects are sized as they are tested.
    float e = options.flightMode ? 0.035f : length(camera.eye - camera.target);
    e *= options.starScale;
    const float reference = map.starSize.y * 0.06f;
    // With starSize.y = 10 the reference is 0.6, so an eye 0.3 from its target at scale 1 halves
    // the stars. A reference of zero or less gives full size instead of a division by zero.
    starSizeFactor = map.starSize.x * (reference > 0.0f ? std::min(1.0f, e / reference) : 1.0f);

    // 1, 2. Stellar objects; in a galaxy map the detail level hides the minor ones.
    const bool galaxyMap = map.kind == MapDocument::KindGalaxy;
    visible_.clear();
    std::vector<std::pair<float, DepthNode*>>& visible = visible_;
    // 3 in the same pass (the objects are large; one walk over them is half the memory
    // traffic). Labels off means no object keeps a label from an earlier view; "all labels"
    // labels every visible object that can carry one.
    for (auto& owned : map.stellarObjects) {
        StellarObject& object = *owned;
        // A negative detail level counts as 0 and leaves only priority 0, apart from marked and
        // always labelled objects. The flags are cleared because the object skips the test and
        // would otherwise keep those of the last view.
        if (galaxyMap && object.priority > static_cast<uint32_t>(std::max(options.detailLevel, 0)) &&
            !object.hasFlag(FlagMarked) && !object.hasFlag(FlagAlwaysLabelled)) {
            object.setFlag(FlagVisible | FlagInFront | FlagLabelledInView, false);
            continue;
        }
        if (testObject(camera, object)) {
            noteDistance(object.node.key);
            ++stats.visibleObjects;
            // Held back with its key, because the buckets cannot be set up until all distances are
            // known.
            visible.emplace_back(object.node.key, &object.node);
            sizeObject(camera, object);
        }
        bool label = false;
        // Marked objects go without a label while the info display is shown. Ordinary ones are
        // compared by priority times distance, so priority 3 at distance 2 needs a threshold above
        // 6.
        if (options.showLabels && object.hasFlag(FlagVisible) && !object.isFake()) {
            if (options.showAllLabels)
                label = true;
            else if (object.hasFlag(FlagMarked))
                label = !options.infoDisplayShown;
            else if (object.hasFlag(FlagAlwaysLabelled) || object.priority == 0)
                label = true;
            else
                label = static_cast<double>(object.priority) * object.node.key < options.labelThreshold;
        }
        object.setFlag(FlagLabelledInView, label);
    }

    // 4. Generated scenery stars.
    std::vector<StellarObject*> sceneryVisible;
    if (field) {
        for (size_t i = 0; i < field->starCount(); ++i) {
            StellarObject& star = field->star(i);
            if (testObject(camera, star))
                sceneryVisible.push_back(&star);
        }
    }

    // 5. Star-cloud points; in fast flight only every third preparation.
    if (field && !field->clouds().empty()) {
        bool test = true;
        // The countdown runs 0, 2, 1 and back to 0, testing only at 0; in between the points keep
        // their old flags. Once frames take longer than 0.07 seconds, every preparation tests
        // again.
        if (options.flightMode && options.smoothedSeconds <= 0.07f) {
            test = cloudCountdown_ <= 0;
            cloudCountdown_ = test ? 2 : cloudCountdown_ - 1;
        }
        if (test) {
            for (CloudPoint& p : field->clouds()) {
                float x = 0.0f, y = 0.0f;
                const bool inFront = dot(p.position - camera.eye, camera.backDir) <= -0.001f;
                const bool in = inFront && camera.projectToNdc(p.position, x, y) && std::fabs(x) <= 1.1f &&
                                std::fabs(y) <= 1.1f;
                if (in)
                    p.flags |= CloudPoint::FlagVisible;
                else
                    p.flags &= ~CloudPoint::FlagVisible;
            }
        }
    }

    // 6. Volumes of the phase.
    std::vector<Volume*> volumesVisible;
    float volumeNear = 1e38f, volumeFar = 0.0f;
    for (size_t i = 0; i < map.volumes.size(); ++i) {
        Volume& v = *map.volumes[i];
        bool shown = false;
        const bool enabled = i >= volumeEnabled.size() || volumeEnabled[i];
        const float r = v.boundingRadius;
        // Half a radius is added to the distance, so a volume sorts behind an object at its centre
        // and is drawn before it.
        const float d = length(v.centre - camera.eye) + r * 0.5f;
        if (enabled && v.inPhase(options.phaseMask)) {
            if (dot(v.centre - camera.eye, camera.eyeOffset) >= 0.0f) {
                // With its centre behind the camera, a volume still shows if the eye is within 1.5
                // radii: for r = 2, d is the distance plus 1, which must not exceed 4.
                shown = 2.0f * r >= d;
            } else {
                float x = 0.0f, y = 0.0f;
                shown = true;
                // Tests the volume's outermost points: if even the top lies below the screen, the
                // volume is out of view, and likewise for the other sides. A point that cannot be
                // projected does not hide it.
                if (camera.projectToNdc(v.centre + camera.trueUp * r, x, y) && y < -1.3f)
                    shown = false;
                else if (camera.projectToNdc(v.centre - camera.trueUp * r, x, y) && y > 1.3f)
                    shown = false;
                else if (camera.projectToNdc(v.centre + camera.right * r, x, y) && x < -1.3f)
                    shown = false;
                else if (camera.projectToNdc(v.centre - camera.right * r, x, y) && x > 1.3f)
                    shown = false;
            }
        }
        v.node.setFlag(FlagVisible, shown);
        if (!shown)
            continue;
        v.node.key = d;
        stats.farthest = std::max(stats.farthest, r + d);
        volumeNear = std::min(volumeNear, d);
        volumeFar = std::max(volumeFar, d);
        ++stats.visibleVolumes;
        volumesVisible.push_back(&v);
    }

    // 7. Lines of the phase.
    for (const auto& line : map.lines)
        if (line->inPhase(options.phaseMask))
            ++stats.phaseLines;

    // 8. Nothing to sort.
    if (stats.visibleObjects == 0 && stats.visibleVolumes == 0) {
        // Without this the drawing code would walk the nodes of the previous view.
        buckets.clear();
        return;
    }

    // 9, 10. The mean splits the bucket table. With only volumes in view there is no object
    // distance to average: the volumes' own depths span the table.
    if (stats.visibleObjects == 0) {
        stats.mean = volumeNear * 0.5f + volumeFar * 0.5f;
        buckets.setup(volumeNear, volumeFar, stats.mean);
    } else {
        SceneStatistics& s = stats;
        const double count = s.visibleObjects;
        // From four objects on, the two extremes are left out. Distances 1, 2, 3 and 10 with no
        // volume in view average to (16 - 1 - 10) / 2 = 2.5 instead of 4.
        if (s.visibleObjects < 4)
            s.mean = static_cast<float>(s.distanceSum / count);
        else
            s.mean = static_cast<float>((s.distanceSum - s.nearest - s.farthest) / (count - 2.0));
        if (!(s.farthest - 0.001f > s.nearest)) {
            s.nearest -= 0.001f;
            s.farthest += 0.001f;
        }
        // A mean within one percent of either end would leave almost no room on that side of the
        // split, so the midpoint is used.
        if (std::fabs(s.mean - s.nearest) <= std::fabs(s.nearest) * 0.01f ||
            std::fabs(s.farthest - s.mean) <= std::fabs(s.farthest) * 0.01f)
            s.mean = s.nearest * 0.5f + s.farthest * 0.5f;
        // The second nearest and second farthest bound the table, so a single outlier cannot
        // stretch it.
        buckets.setup(s.secondNearest, s.secondFarthest, s.mean);
    }

    // 12. Stellar objects (sized in the first pass).
    for (const auto& [key, node] : visible)
        buckets.insert(*node, key);

    // 13. Scenery stars: points when no larger than a pixel.
    for (StellarObject* star : sceneryVisible) {
        sizeObject(camera, *star);
        if (star->node.pixelRadius > 1.0f)
            buckets.insert(star->node);
        else
            sceneryPoints = true;
    }

    // 14. Volumes sort with the objects on the interleaved path.
    if (options.filledVolumesShown)
        for (Volume* v : volumesVisible)
            buckets.insert(v->node);

    // 15. Compass marks, their text size class in the pixel radius.
    if (options.showNEWS) {
        for (auto& mark : map.compassMarks) {
            if (!testObject(camera, *mark))
                continue;
            // The class is derived from the star size and the distance, then limited to 0..7;
            // drawObject reads it back from pixelRadius as a text size.
            const float cls = std::trunc(starSizeFactor * camera.pixelScale * 0.0075f /
                                         (mark->node.key + camera.nearPlane));
            mark->node.pixelRadius = std::clamp(cls, 0.0f, 7.0f);
            buckets.insert(mark->node);
        }
    } else {
        // Switched off marks still carry flags from the last view, so these are cleared.
        for (auto& mark : map.compassMarks)
            mark->setFlag(FlagVisible | FlagInFront, false);
    }
}
