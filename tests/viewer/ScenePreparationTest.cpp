// The scene preparation over small maps: visibility and the in-front bit, the depth order, the
// label decisions (and that switching labels off or to "all" takes effect at once), star sizes
// in scene units and pixels with the mesh they choose, the galaxy map's detail level, volumes
// alone in view, and the planes that follow the statistics.

#include "ViewerFixtures.h"

#include "mapdoc/SceneryStarField.h"
#include "mapdoc/Volume.h"
#include "viewer/ScenePreparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string mapOf(const std::string& children, const std::string& attributes = "")
{
    return "<sxmap name=\"M\" center=\"0,0,0\" radius=\"10\" " + attributes + ">" + children + "</sxmap>";
}

struct Scene {
    explicit Scene(const std::string& document) : map(mapFromText(document))
    {
        placeCamera(camera, 800, 600, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
        if (map)
            prep.bind(*map, nullptr);
    }
    StellarObject& object(const char* name) const
    {
        StellarObject* o = map->findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Places an object directly in scene units.
    void put(const char* name, const Vec3& p) { object(name).position = p; }
    void prepare() { prep.prepare(camera, *map, nullptr, options); }
    std::vector<std::string> drawOrder()
    {
        std::vector<std::string> names;
        prep.buckets.forEachFarToNear([&](DepthNode& n) {
            names.push_back(static_cast<StellarObject*>(n.owner())->displayName());
        });
        return names;
    }

    CanvasCamera camera;
    std::unique_ptr<MapDocument> map;
    ScenePreparation prep;
    SceneOptions options;
};

TEST(ScenePreparation, VisibleInFrontAndBehindObjects)
{
    Scene s(mapOf(systemElement("Vorn", "0,0,0") + systemElement("Hinten", "1,0,0") +
                  systemElement("Seitlich", "2,0,0")));
    ASSERT_TRUE(s.map);
    s.put("Vorn", {0.1f, 0.1f, 0.0f});
    s.put("Hinten", {0.0f, 0.0f, -5.0f});   // behind the eye
    s.put("Seitlich", {10.0f, 0.0f, -2.0f}); // in front, outside the viewport
    s.object("Hinten").setFlag(FlagVisible | FlagInFront, true);
    s.prepare();
    EXPECT_TRUE(s.object("Vorn").hasFlag(FlagVisible));
    EXPECT_TRUE(s.object("Vorn").hasFlag(FlagInFront));
    EXPECT_FALSE(s.object("Hinten").hasFlag(FlagVisible));
    EXPECT_FALSE(s.object("Hinten").hasFlag(FlagInFront));
    EXPECT_FALSE(s.object("Seitlich").hasFlag(FlagVisible));
    EXPECT_TRUE(s.object("Seitlich").hasFlag(FlagInFront));
    EXPECT_EQ(s.prep.stats.visibleObjects, 1u);
    EXPECT_NEAR(s.object("Vorn").node.key, std::sqrt(0.02f + 9.0f), 1e-5);
    // The projected pixel centre: x right of the middle, y above it.
    EXPECT_GT(s.object("Vorn").node.screenX, 400.0f);
    EXPECT_LT(s.object("Vorn").node.screenY, 300.0f);
    EXPECT_EQ(s.drawOrder(), std::vector<std::string>{"Vorn"});
}

TEST(ScenePreparation, DrawOrderIsFarToNearWithEqualDistancesInMapOrder)
{
    Scene s(mapOf(systemElement("A", "0,0,0") + systemElement("B", "1,0,0") + systemElement("C", "2,0,0") +
                  systemElement("D", "3,0,0") + systemElement("E", "4,0,0")));
    ASSERT_TRUE(s.map);
    s.put("A", {0.0f, 0.0f, 1.0f});
    s.put("B", {0.0f, 0.0f, -1.0f});
    s.put("C", {0.3f, 0.0f, 0.0f}); // C, D and E at the same distance
    s.put("D", {-0.3f, 0.0f, 0.0f});
    s.put("E", {0.0f, 0.3f, 0.0f});
    s.prepare();
    EXPECT_EQ(s.drawOrder(), (std::vector<std::string>{"A", "C", "D", "E", "B"}));
    EXPECT_NEAR(s.prep.stats.nearest, 2.0f, 1e-5);
    EXPECT_NEAR(s.prep.stats.farthest, 4.0f, 1e-5);
    // Five objects: the mean leaves out the nearest and the farthest.
    EXPECT_NEAR(s.prep.stats.mean, std::sqrt(9.09f), 1e-4);
}

TEST(ScenePreparation, AllAtOneDistanceLandInOneBucketInMapOrder)
{
    Scene s(mapOf(systemElement("A", "0,0,0") + systemElement("B", "1,0,0") + systemElement("C", "2,0,0")));
    ASSERT_TRUE(s.map);
    s.put("A", {0.0f, 0.0f, 0.0f});
    s.put("B", {0.0f, 0.0f, 0.0f});
    s.put("C", {0.0f, 0.0f, 0.0f});
    s.prepare();
    EXPECT_EQ(s.drawOrder(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(std::isnan(s.prep.stats.mean));
}

TEST(ScenePreparation, LabelDecisions)
{
    Scene s(mapOf(systemElement("Null", "0,0,0", "priority=\"0\"") +
                  systemElement("Nah", "1,0,0", "priority=\"1\"") +
                  systemElement("Fern", "2,0,0", "priority=\"5\"") +
                  systemElement("Deko", "3,0,0", "priority=\"0\" fake=\"true\"")));
    ASSERT_TRUE(s.map);
    for (const char* n : {"Null", "Nah", "Fern", "Deko"})
        s.put(n, {0.0f, 0.0f, 0.0f});
    // priority * distance (3) against the threshold 10: 3 is labelled, 15 is not.
    s.options.labelThreshold = 10.0f;
    s.prepare();
    EXPECT_TRUE(s.object("Null").hasFlag(FlagLabelledInView));
    EXPECT_TRUE(s.object("Nah").hasFlag(FlagLabelledInView));
    EXPECT_FALSE(s.object("Fern").hasFlag(FlagLabelledInView));
    EXPECT_FALSE(s.object("Deko").hasFlag(FlagLabelledInView));

    // A marked object is labelled exactly when the info display is off.
    s.object("Fern").setFlag(FlagMarked, true);
    s.prepare();
    EXPECT_TRUE(s.object("Fern").hasFlag(FlagLabelledInView));
    s.options.infoDisplayShown = true;
    s.prepare();
    EXPECT_FALSE(s.object("Fern").hasFlag(FlagLabelledInView));
    s.object("Fern").setFlag(FlagMarked, false);

    // "All labels" labels every visible object that can carry a label.
    s.options.showAllLabels = true;
    s.prepare();
    EXPECT_TRUE(s.object("Fern").hasFlag(FlagLabelledInView));
    EXPECT_TRUE(s.object("Nah").hasFlag(FlagLabelledInView));
    EXPECT_FALSE(s.object("Deko").hasFlag(FlagLabelledInView));

    // Labels off: no label is left over from the views before.
    s.options.showLabels = false;
    s.prepare();
    for (const char* n : {"Null", "Nah", "Fern", "Deko"})
        EXPECT_FALSE(s.object(n).hasFlag(FlagLabelledInView)) << n;
}

TEST(ScenePreparation, StarSizesPixelRadiiAndMeshes)
{
    Scene s(mapOf(systemElement("Winzig", "0,0,0") + systemElement("Klein", "1,0,0") +
                  systemElement("Gross", "2,0,0")));
    ASSERT_TRUE(s.map);
    for (const char* n : {"Winzig", "Klein", "Gross"})
        s.put(n, {0.0f, 0.0f, 0.0f});
    s.object("Winzig").sizeFactor = 0.001f;
    s.object("Klein").sizeFactor = 0.01f;
    s.object("Gross").sizeFactor = 0.1f;
    s.prepare();
    // Eye 3 from the target: the full star size (starSize 1). 800 x 600 pixels: a projection
    // scale of 2.6 * 1.05 * 400 = 1092 pixels, 1092 / 3.01 per unit at this distance.
    ASSERT_NEAR(s.camera.pixelScale, 1092.0f, 1e-3);
    const float perUnit = 1092.0f / 3.01f;
    EXPECT_FLOAT_EQ(s.prep.starSizeFactor, 1.0f);
    const DepthNode& tiny = s.object("Winzig").node;
    EXPECT_EQ(tiny.pixelRadius, 1.0f);
    EXPECT_NEAR(tiny.drawnSize, 0.75f / perUnit, 1e-7);
    EXPECT_EQ(s.object("Klein").node.pixelRadius, 3.0f);
    EXPECT_NEAR(s.object("Klein").node.drawnSize, 0.01f, 1e-7);
    EXPECT_EQ(s.object("Gross").node.pixelRadius, 36.0f);
    // Stars above 2 pixels are drawn 0.75 of their size farther away.
    const Vec3 p = ScenePreparation::drawingPosition(s.object("Gross"), s.camera.eye);
    EXPECT_NEAR(p.z, 0.075f, 1e-6);
    EXPECT_NEAR(ScenePreparation::drawingPosition(s.object("Winzig"), s.camera.eye).z, 0.0f, 1e-7);

    // Nearer than starSize[1] * 0.06 the stars shrink with the distance.
    s.camera.setCamera({0.0f, 0.0f, -0.03f}, {0.0f, 0.0f, 0.0f});
    s.prepare();
    EXPECT_NEAR(s.prep.starSizeFactor, 0.5f, 1e-5);
    s.options.starScale = 4.0f;
    s.prepare();
    EXPECT_FLOAT_EQ(s.prep.starSizeFactor, 1.0f);
}

TEST(ScenePreparation, MeshByPixelRadius)
{
    const int want[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4};
    for (int r = 0; r < 20; ++r)
        EXPECT_EQ(starMeshIndex(r), want[r]) << r;
    EXPECT_EQ(starMeshIndex(100000), 4);
}

TEST(ScenePreparation, GalaxyMapsHideMinorObjectsBelowTheDetailLevel)
{
    Scene s(mapOf(systemElement("Haupt", "0,0,0", "priority=\"1\"") +
                      systemElement("Neben", "1,0,0", "priority=\"3\"") +
                      systemElement("Gezeigt", "2,0,0", "priority=\"3\""),
                  "type=\"galaxy\""));
    ASSERT_TRUE(s.map);
    ASSERT_EQ(s.map->kind, MapDocument::KindGalaxy);
    for (const char* n : {"Haupt", "Neben", "Gezeigt"})
        s.put(n, {0.0f, 0.0f, 0.0f});
    s.object("Gezeigt").setFlag(FlagAlwaysLabelled, true);
    s.options.detailLevel = 2;
    s.prepare();
    EXPECT_TRUE(s.object("Haupt").hasFlag(FlagVisible));
    EXPECT_FALSE(s.object("Neben").hasFlag(FlagVisible));
    EXPECT_TRUE(s.object("Gezeigt").hasFlag(FlagVisible));
    s.object("Neben").setFlag(FlagMarked, true);
    s.prepare();
    EXPECT_TRUE(s.object("Neben").hasFlag(FlagVisible));
}

TEST(ScenePreparation, OnlyVolumesInViewGiveAFiniteSortAndTheirOwnOrder)
{
    Scene s(mapOf("<sphere name=\"Gross\" center=\"0,0,0\" radius=\"2\" color=\"red\"/>"
                  "<sphere name=\"Klein\" center=\"0,0,0\" radius=\"1\" color=\"blue\"/>"));
    ASSERT_TRUE(s.map);
    ASSERT_EQ(s.map->volumes.size(), 2u);
    s.map->volumes[1]->centre = {0.0f, 0.0f, 1.0f}; // farther
    s.options.filledVolumesShown = true;
    s.prepare();
    EXPECT_EQ(s.prep.stats.visibleObjects, 0u);
    EXPECT_EQ(s.prep.stats.visibleVolumes, 2u);
    EXPECT_TRUE(std::isfinite(s.prep.stats.mean));
    std::vector<const DepthNode*> order;
    s.prep.buckets.forEachFarToNear([&](DepthNode& n) { order.push_back(&n); });
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &s.map->volumes[1]->node);
    EXPECT_EQ(order[1], &s.map->volumes[0]->node);

    // A disabled volume, and a phase that misses the volume, show nothing.
    s.prep.volumeEnabled[0] = false;
    s.options.phaseMask = 0;
    s.prepare();
    EXPECT_EQ(s.prep.stats.visibleVolumes, 0u);
    EXPECT_TRUE(s.prep.buckets.empty());
}

TEST(ScenePreparation, PlanesFollowTheStatistics)
{
    float nearPlane = 0, farPlane = 0;
    viewPlanes({0.0f, 0.0f, -3.0f}, 2.0f, 4.0f, nearPlane, farPlane);
    EXPECT_NEAR(nearPlane, 1.791f, 1e-5); // (2 - 0.01) * 0.9 below 3 - 1.1
    EXPECT_NEAR(farPlane, 4.1f, 1e-5);
    viewPlanes({0.0f, 0.0f, -0.5f}, 1e38f, 0.0f, nearPlane, farPlane);
    EXPECT_FLOAT_EQ(nearPlane, 0.001f);
    EXPECT_NEAR(farPlane, 1.6f, 1e-5);
    viewPlanes({0.0f, 0.0f, -3.0f}, 2.0f, 50.0f, nearPlane, farPlane);
    EXPECT_FLOAT_EQ(farPlane, 50.0f);
    const Vec3 l = cameraLightDirection({0, 1, 0}, {0, 1, 0}, {0, 0, -1});
    EXPECT_NEAR(l.y, 1.2f / std::sqrt(1.44f + 1.0f), 1e-5);
    EXPECT_NEAR(l.z, 1.0f / std::sqrt(1.44f + 1.0f), 1e-5);
}

TEST(ScenePreparation, SceneryStarsOfOnePixelBecomePoints)
{
    Scene s(mapOf(systemElement("A", "0,0,0") +
                  "<scenery class=\"sphere\" center=\"0,0,0\" radius=\"1\" density=\"1,0,0\"/>",
                  "sceneryLevel=\"1\""));
    ASSERT_TRUE(s.map);
    SceneryStarField field;
    ASSERT_TRUE(field.generate(*s.map, 1));
    ASSERT_GT(field.starCount(), 0u);
    s.prep.bind(*s.map, &field);
    s.prep.prepare(s.camera, *s.map, &field, s.options);
    EXPECT_TRUE(s.prep.sceneryPoints);
    size_t visible = 0;
    for (size_t i = 0; i < field.starCount(); ++i)
        visible += field.star(i).hasFlag(FlagVisible) ? 1 : 0;
    EXPECT_GT(visible, 0u);
    // The one pixel stars are not sorted; only the system is.
    EXPECT_EQ(s.prep.buckets.size(), 1u);
}

} // namespace
