// The map viewer as the program makes it for a window: through the composition root over the
// fake desktop, device, fonts and sound. What a frame draws (order, meshes by pixel radius,
// materials), labels switched off at once, a second map in the same view, and a lost device.

#include "support/ServicesFixture.h"

#include "foundation/Random.h"
#include "graphics/BuiltinImages.h"
#include "graphics/ShapeMeshSet.h"
#include "mapdoc/DocumentLoader.h"
#include "mapdoc/StarSystem.h"
#include "mapdoc/Volume.h"
#include "media/SoundEngine.h"
#include "overlays/CaptionLine.h"
#include "platform/Keys.h"
#include "platform/sound/FakeSoundService.h"
#include "viewer/MapViewer.h"
#include "xml/XmlReader.h"

#include <string>
#include <vector>

namespace {

// Builds the document by plain concatenation without escaping, so names and attributes must
// already be valid XML. The attributes go into the tag as they stand, with the radius and view the
// same for all maps here.
std::string mapText(const std::string& name, const std::string& children, const std::string& attributes = "")
{
    return "<sxmap name=\"" + name + "\" center=\"0,0,0\" radius=\"10\" view=\"30,0,0\" " + attributes + ">" +
           children + "</sxmap>";
}

// One star as a child for mapText; extra takes further attributes such as color or priority,
// already quoted.
std::string star(const std::string& name, const std::string& position, const std::string& extra = "")
{
    return "<system name=\"" + name + "\" position=\"" + position + "\" " + extra + "/>";
}

// Runs the viewer over services that also have a fake sound service and drawn icon images, and
// offers shortcuts from a window to its viewer and device.
class MapViewerTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // The settings are global to the process, so they are put back to their defaults before
        // anything is made from them.
        globalSettings() = Settings();
        ServiceDrivers drivers = fakeDrivers();
        // The sound driver has to be in place before the drivers are moved into the services.
        drivers.sound = std::make_unique<FakeSoundService>();
        services = std::make_unique<Services>(std::move(drivers));
        // As the start-up draws them.
        seedRandom(7);
        // The fixed seed set just before makes the random parts of the images the same in each
        // run. They must be drawn before a canvas is made, as its icon sheets come from them.
        services->builtinImages.prepare(21);
    }

    // Shows the map in the window as document loading does.
    void show(ToplevelWindow& w, const std::string& document)
    {
        XmlStringReader reader(document.c_str());
        std::unique_ptr<XmlNode> node = reader.readNode();
        // A failed ASSERT leaves just this helper, not the calling test, which is why the tests
        // check the viewer pointer themselves afterwards.
        ASSERT_TRUE(node && node->isElement());
        DocumentLoad load;
        // Fills load.map and collects the loader's messages, which are printed if the outcome is
        // not a loaded map.
        load.outcome = dispatchDocumentRoot(static_cast<XmlElement&>(*node), load.messages, globalSettings(), load.map);
        ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << load.messages.c_str();
        w.showDocument(load);
    }

    // Gives null when the window has no canvas or one of another kind. The viewer stays owned by
    // the window.
    MapViewer* viewerOf(ToplevelWindow& w) { return dynamic_cast<MapViewer*>(w.canvas.get()); }
    // Needs an existing device. The reference ends with that device, so it has to be fetched again
    // after a loss.
    FakeDevice& deviceOf(MapViewer& v) { return static_cast<FakeDevice&>(*v.device); }

    // The names in the order in which the objects were drawn in the latest frame.
    std::vector<std::string> drawnNames(const MapViewer& v)
    {
        std::vector<std::string> names;
        for (const DrawnObject& d : v.drawnObjects)
            names.push_back(d.object->displayName());
        return names;
    }

    // Counts over the whole log, so the log has to be cleared before the frame in question.
    int labelDraws(FakeDevice& d) { return d.countCalls("sprite.draw texture"); }
};

TEST_F(MapViewerTest, ADocumentShownInAWindowBecomesAViewerThatDrawsItsStars)
{
    ToplevelWindow& w = openWindow();
    show(w, mapText("Drei", star("Fern", "-5,0,0") + star("Mitte", "0,0,0") + star("Nah", "5,0,0"),
                    "author=\"Ada\""));
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->device);
    EXPECT_TRUE(fake.messageBoxes.empty());
    Text title;
    v->titleText(title);
    EXPECT_STREQ(title.c_str(), "Drei");
    v->showMapCaption();
    EXPECT_TRUE(v->captionShown);
    EXPECT_STREQ(v->caption->text().c_str(), "Karte: Drei (Ada)");

    // Drops what the set-up and the caption logged, so that the positions found below belong to
    // this one frame.
    deviceOf(*v).clearLog();
    v->render();
    EXPECT_TRUE(deviceOf(*v).errors().empty()) << deviceOf(*v).errors().front();
    // The camera looks along the x axis from +x: "Fern" at -x is farthest, drawn first.
    const Vec3 eye = v->eye;
    ASSERT_GT(eye.x, 0.0f);
    EXPECT_EQ(drawnNames(*v), (std::vector<std::string>{"Fern", "Mitte", "Nah"}));
    // The frame: clear, begin, the passes, end, present.
    const auto& log = deviceOf(*v).log();
    // Gives the index of the first entry that starts with the prefix, or -1 if there is none.
    // rfind with position 0 looks at the start of the entry alone.
    const auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0)
                return int(i);
        return -1;
    };
    // A missing entry gives -1, which would pass as smaller than any other. Once the clear is
    // known to be there, the chain of comparisons also proves that the later entries exist.
    ASSERT_GE(at("clear"), 0);
    EXPECT_LT(at("clear"), at("beginScene"));
    EXPECT_LT(at("beginScene"), at("drawIndexedPrimitive"));
    EXPECT_LT(at("drawIndexedPrimitive"), at("endScene"));
    EXPECT_LT(at("endScene"), at("present"));
}

TEST_F(MapViewerTest, StarsTakeTheMeshOfTheirPixelRadiusAndTheirColourInTheAmbientTerm)
{
    ToplevelWindow& w = openWindow();
    show(w, mapText("Gross", star("Klein", "0,0,0", "color=\"#FF8000\"")));
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    StellarObject& s = *v->map().stellarObjects[0];
    // A mesh of -1 leaves the index open: the test then checks just that the mesh chosen for the
    // pixel radius is the one drawn.
    struct Case {
        float size;
        int mesh; // 0 tetrahedron, 1..4 the spheres
    };
    for (const Case c : {Case{0.0001f, 0}, Case{0.02f, -1}, Case{0.5f, -1}}) {
        // The pixel radius and the drawn size are derived from the factor during the scene
        // preparation, so that has to run before either is read.
        s.sizeFactor = c.size;
        v->prepareScene();
        const int r = int(s.node.pixelRadius);
        const int mesh = starMeshIndex(r);
        if (c.mesh >= 0) {
            EXPECT_EQ(mesh, c.mesh) << r;
        }
        FakeDevice& d = deviceOf(*v);
        d.clearDraws();
        v->render();
        // Index 0 is the tetrahedron and the spheres start at 1, hence the shift by one: mesh 3 is
        // spheres[2].
        const VertexBuffer* want =
            mesh == 0 ? v->shapes->tetrahedron->buffer() : v->shapes->spheres[size_t(mesh - 1)]->buffer();
        bool found = false;
        // A frame has draws from other buffers too. Those are skipped, and found makes sure that
        // at least one draw used the wanted mesh.
        for (const FakeDraw& draw : d.draws()) {
            if (draw.stream != want || draw.type != D3DPT_TRIANGLELIST)
                continue;
            found = true;
            EXPECT_NEAR(draw.material.ambient.r, 0.9f, 1e-5);
            // The colour #FF8000 is 255, 128, 0. Scaled by 0.9 this gives 0.9, about 0.452 and 0
            // in the ambient term, while the diffuse term stays close to black.
            EXPECT_NEAR(draw.material.ambient.g, 0.9f * 128.0f / 255.0f, 1e-3);
            EXPECT_NEAR(draw.material.ambient.b, 0.0f, 1e-6);
            EXPECT_NEAR(draw.material.diffuse.r, 0.0005f, 1e-7);
            // The first element of the world matrix carries the scale, so the mesh is drawn at the
            // prepared size.
            EXPECT_NEAR(draw.world.m[0][0], s.node.drawnSize, 1e-6);
        }
        EXPECT_TRUE(found) << "pixel radius " << r;
    }
}

TEST_F(MapViewerTest, LabelsOffStopDrawingThemInTheNextFrameAndAllLabelsLabelEveryVisibleObject)
{
    ToplevelWindow& w = openWindow();
    show(w, mapText("L", star("A", "0,0,0", "priority=\"0\"") + star("B", "0,3,0", "priority=\"9\"")));
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    FakeDevice& d = deviceOf(*v);
    v->render();
    d.clearLog();
    v->render();
    // A count above zero here gives the later zero its meaning: the labels were really drawn
    // before they were switched off.
    const int withLabels = labelDraws(d);
    EXPECT_GT(withLabels, 0);

    // Switched off between two frames, without a new scene preparation.
    v->viewerSettings.setBool(BoolSetting::showLabels, false);
    d.clearLog();
    v->render();
    EXPECT_EQ(labelDraws(d), 0);

    v->viewerSettings.setBool(BoolSetting::showLabels, true);
    v->viewerSettings.setBool(BoolSetting::showAllLabels, true);
    // The label flags are kept on the objects, so after this setting changes they are refreshed
    // and the scene is prepared again before they are checked.
    v->refreshLabelFlags();
    v->prepareScene();
    for (const auto& o : v->map().stellarObjects)
        if (o->hasFlag(FlagVisible)) {
            EXPECT_TRUE(o->hasFlag(FlagLabelledInView)) << o->displayName();
        }
}

TEST_F(MapViewerTest, ASecondMapKeepsTheViewerItsSizeAndDeviceAndNothingPointsIntoTheFirst)
{
    ToplevelWindow& w = openWindow();
    show(w, mapText("Erste", star("Heim", "0,0,0") + star("Zwei", "1,0,0"), "home=\"Heim\""));
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->marked, nullptr);
    EXPECT_STREQ(v->marked->displayName(), "Heim");
    v->render();
    // Remembered for comparison after the second map: the viewer, its device and its size must be
    // carried over, not made anew.
    const Device* device = v->device.get();
    const uint32_t width = v->clientWidth, height = v->clientHeight;

    show(w, mapText("Zweite", star("Neu", "0,0,0"), "home=\"Neu\""));
    EXPECT_EQ(viewerOf(w), v);
    EXPECT_EQ(v->device.get(), device);
    EXPECT_EQ(v->clientWidth, width);
    EXPECT_EQ(v->clientHeight, height);
    Text title;
    v->titleText(title);
    EXPECT_STREQ(title.c_str(), "Zweite");
    ASSERT_NE(v->marked, nullptr);
    EXPECT_STREQ(v->marked->displayName(), "Neu");
    // Both pointers lead into the map's objects, so both have to move to the new home star
    // together.
    EXPECT_EQ(v->infoObject, v->marked);
    // Every sorted node belongs to the new map.
    v->scene.buckets.forEachFarToNear([&](DepthNode& n) {
        // Nodes are part of the map's objects, so comparing addresses tells whose they are. A node
        // left over from the first map would match none of the three lists.
        bool ours = false;
        for (const auto& o : v->map().stellarObjects)
            ours = ours || &o->node == &n;
        for (const auto& vol : v->map().volumes)
            ours = ours || &vol->node == &n;
        for (const auto& m : v->map().compassMarks)
            ours = ours || &m->node == &n;
        EXPECT_TRUE(ours);
    });
    v->render();
    EXPECT_EQ(drawnNames(*v), std::vector<std::string>{"Neu"});
    EXPECT_TRUE(deviceOf(*v).errors().empty());
}

TEST_F(MapViewerTest, ALostDeviceIsMadeAgainWithItsObjects)
{
    ToplevelWindow& w = openWindow();
    show(w, mapText("Verloren", star("A", "0,0,0")));
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    // The loss is noticed by the next render(), which makes the device and its objects again. The
    // second render() then draws the scene, so the names are checked after that one.
    deviceOf(*v).loseDevice();
    v->render();
    ASSERT_TRUE(v->device);
    ASSERT_TRUE(v->shapes);
    EXPECT_TRUE(v->caption && v->caption->ready);
    v->render();
    EXPECT_EQ(drawnNames(*v), std::vector<std::string>{"A"});
}

TEST_F(MapViewerTest, TheFiveCuesAreLoadedIntoTheViewersEngine)
{
    ToplevelWindow& w = openWindow();
    show(w, mapText("Klang", star("A", "0,0,0")));
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->soundEngine(), nullptr);
    // Loading goes through the fake sound service from SetUp, so the count needs no sound
    // hardware.
    EXPECT_EQ(v->soundEngine()->soundCount(), CueCount);
}

} // namespace

namespace {

TEST_F(MapViewerTest, F11WithoutADocumentShowsTheBuiltInMapInFullScreenAndInAViewSwitchesIt)
{
    ToplevelWindow& w = openWindow();
    ASSERT_EQ(w.canvas, nullptr);
    // With no canvas in the window, the window itself handles the key and makes a viewer with the
    // built-in map, in full screen from the start.
    w.onKey(VK_F11, false);
    MapViewer* v = viewerOf(w);
    ASSERT_NE(v, nullptr);
    Text title;
    v->titleText(title);
    EXPECT_STREQ(title.c_str(), "keine Karte geladen");
    EXPECT_FALSE(v->windowed());
    // In the view F11 switches back and keeps the map.
    v->pushKeyDown(VK_F11, false);
    // The key is only queued by pushKeyDown; the frame takes it up, so the switch shows after
    // render().
    v->render();
    EXPECT_TRUE(v->windowed());
    EXPECT_EQ(viewerOf(w), v);
    Text again;
    v->titleText(again);
    EXPECT_STREQ(again.c_str(), "keine Karte geladen");
}

} // namespace
