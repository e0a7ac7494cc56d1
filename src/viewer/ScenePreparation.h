#pragma once

// ScenePreparation: what the viewer works out whenever the camera or the display options
// change, never on its own every frame: which objects, scenery stars, star-cloud points and
// volumes can be seen, which objects get a label, how large each star is drawn (in scene units
// and in pixels), the distance statistics the near and far planes follow, and the depth order
// of everything translucent (far to near).
//
// The results live in the objects' depth nodes (flags, key, projected point, drawn size, pixel
// radius; for a compass mark the pixel radius holds its text size class) and in the buckets.
// The map and the star field must outlive the buckets' contents: clear() before either goes.

#include "foundation/Vec3.h"
#include "viewer/DepthBuckets.h"

#include <cstdint>
#include <utility>
#include <vector>

class CanvasCamera;
class MapDocument;
class SceneryStarField;
class StellarObject;

// The mesh a star of this pixel radius is drawn with: the tetrahedron (0) up to 2 pixels, then
// the spheres of 0 to 3 subdivisions (1 to 4) from 3, 6, 12 and 18 pixels on.
int starMeshIndex(int pixelRadius);

// The near and far planes for an eye at distance |eye| from the map centre, kept clear of the
// nearest object and beyond the farthest of the last preparation.
void viewPlanes(const Vec3& eye, float nearestObject, float farthestObject, float& nearPlane, float& farPlane);
// The direction of the main light for the camera: from above and behind the eye.
Vec3 cameraLightDirection(const Vec3& trueUp, const Vec3& upHint, const Vec3& back);

// The viewer state the preparation reads.
struct SceneOptions {
    int detailLevel = 0;
    float labelThreshold = 0.5f; // label level * map labelFactor * 0.5
    float starScale = 1.0f;
    uint32_t phaseMask = 0xFFFFFFFFu;
    bool showLabels = true;
    bool showAllLabels = false;
    bool showNEWS = false;
    bool filledVolumesShown = false; // the interleaved path: volumes are sorted with the objects
    bool flightMode = false;
    bool infoDisplayShown = false;
    float smoothedSeconds = 0.02f;
};

struct SceneStatistics {
    float nearest = 1e38f;
    float secondNearest = 1e38f;
    float farthest = 0.0f;
    float secondFarthest = 0.0f;
    float mean = 0.0f;
    double distanceSum = 0.0;
    uint32_t visibleObjects = 0;
    uint32_t visibleVolumes = 0;
    uint32_t phaseLines = 0;
};

class ScenePreparation {
public:
    // Sizes the buckets for the map's objects, the field's stars and the volumes, and enables
    // every volume.
    void bind(const MapDocument& map, const SceneryStarField* field);
    // Forgets everything that points into a map or a star field.
    void clear();
    void prepare(const CanvasCamera& camera, MapDocument& map, SceneryStarField* field, const SceneOptions& options);

    // Where a star is drawn: stars larger than 2 pixels move away from the eye along the view
    // ray by 0.75 of their size, so a halo is not hidden inside its own sphere.
    static Vec3 drawingPosition(const StellarObject& object, const Vec3& eye);

    DepthBuckets buckets;
    SceneStatistics stats;
    float starSizeFactor = 1.0f; // s of the last preparation
    bool sceneryPoints = false;  // scenery stars of one pixel or less are to be drawn as points
    // One flag per volume of the map (the legend switches them); disabled ones are not shown.
    std::vector<bool> volumeEnabled;

private:
    bool testObject(const CanvasCamera& camera, StellarObject& object);
    void noteDistance(float d);
    void sizeObject(const CanvasCamera& camera, StellarObject& object);

    int cloudCountdown_ = 0;
    std::vector<std::pair<float, DepthNode*>> visible_; // kept, so its memory is reused
};
