#pragma once

// MapViewer: the 3-D view of one loaded map in a top-level window. It owns the map from the
// moment the loader hands it over until another map replaces it or the viewer goes, and
// everything that depends on the map: the viewer's copy of the settings, the display levels and
// the phase, the scene preparation with its depth order, the generated scenery, the render
// resources of its device (shape meshes, batches, halo, cloud and sky textures, fonts, label
// renderer, caption lines) and its sound cues.
//
// A frame (render) runs the passes in a fixed order: sky box, lines, axes and raster, uplines,
// scenery points and star clouds, the depth-sorted stars with their labels and halos, wire
// volumes (or the interleaved walk when filled volumes are shown), the cluster grid, special
// labels, the captions; then the frame end, the tasks after the frame and the input.
//
// Nothing may point into a map after it is deleted: before a map goes, the viewer stops its
// sounds and tasks, forgets the mark and the info object, empties the depth buckets and the
// scenery field, and releases the label renderer, whose pages the map's label slots name.

#include "config/Settings.h"
#include "foundation/Colour.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/SceneryStarField.h"
#include "viewer/ScenePreparation.h"
#include "viewer/ToplevelCanvas.h"

#include "graphics/DeviceResource.h"
#include "graphics/GeodesicCache.h"

#include <memory>
#include <vector>

class BuiltinImages;
class CaptionLine;
class FontService;
class FontSet;
class LabelRenderer;
class ShapeMeshSet;
class SoundEngine;
class SoundService;
class StellarObject;

// What the viewer takes from the program beside the canvas's own services. Any may be null:
// without fonts the viewer draws no text, without sound it is silent, without the built-in
// images it draws no halos and clouds.
struct ViewerServices {
    FontService* fonts = nullptr;
    SoundService* sound = nullptr;
    const BuiltinImages* images = nullptr;
};

// Sound cues (indices into the engine).
enum ViewerCue : int { CueDisplay = 0, CueSelect, CueMove, CueEngine, CueHyper, CueCount };

// One stellar object as the last frame drew it.
struct DrawnObject {
    const StellarObject* object;
    int x;
    int y;
    int pixelRadius;
};

class MapViewer final : public ToplevelCanvas, public PointBatchOwner {
public:
    MapViewer(ToplevelWindow& owner, CanvasEnvironment& environment, std::unique_ptr<MapDocument> map,
              bool windowed, std::unique_ptr<CanvasInput> input, const ViewerServices& services);
    ~MapViewer() override;

    // Canvas and D3DCanvas operations.
    bool createDeviceObjects() override;
    void updateView() override;
    // F11 switches the view between window and full screen; the other keys go to the canvas.
    void keyDown(int key, bool isChar) override;
    void cancel() override;
    void beginFrame() override;
    void titleText(Text& text) override;
    bool createDevice() override;
    void releaseDevice() override;
    void render() override;
    bool toggleFullScreen() override;
    void processInput() override;
    void command(uint32_t id) override;
    void joystickAction(int action) override;
    void startScreenSaver(int mode) override;
    void resetScene() override;
    void recreateDevice() override;
    void statusText(Text& text, bool plain) override;
    void showMapCaption() override;
    void showMapInfo() override;
    void showWelcome() override;
    bool reinitialise(std::unique_ptr<MapDocument>& newMap) override;

    // A full point batch is drawn whole.
    void drawPointBatch(PointBatch& batch) override;

    // Other operations of the viewer.
    void prepareScene();
    void markObject(StellarObject* object, bool noTravel);
    void showCaption(int milliseconds);
    void setPhase(int index);
    void stepPhase(int delta);
    // Opens the text display with a title and a text (the panel itself comes with the overlay
    // displays; the viewer keeps what it was asked to show).
    void showTextDisplay(const Text& title, const Text& text, bool scripted);
    void closeTextDisplay();
    // The cached label, halo, upline, compass and crosshair flags from the viewer's settings
    // (every frame and after toggles).
    void refreshLabelFlags();

    const MapDocument& map() const { return *map_; }
    MapDocument& map() { return *map_; }
    SoundEngine* soundEngine() const { return sound_.get(); }

    // State (the groups of the viewer).
    Settings viewerSettings;
    bool labelsOn = true;
    bool allLabels = false;
    bool halosOn = true;
    bool uplinesOn = false;
    bool newsOn = false;
    bool crosshairOn = false;
    bool affiliationColouring = false;

    int detailLevel = 0;
    int sceneryLevel = 0;
    float labelLevel = 1.0f;
    float lineBrightness = 0.5f;
    float volumeBrightness = 0.5f;
    float starScale = 1.0f;

    int phase = 0;
    uint32_t phaseMask = 0xFFFFFFFFu;
    int filledVolumes = 0; // filled volumes of the current phase

    ScenePreparation scene;
    SceneryStarField scenery;

    StellarObject* marked = nullptr;
    StellarObject* infoObject = nullptr;
    bool infoDisplayShown = false;

    Text captionBuffer;
    bool captionShown = false;
    bool phaseCaptionShown = false;
    Text phaseCaptionText;

    Text textDisplayTitle;
    Text textDisplayText;
    bool textDisplayShown = false;

    std::vector<Text> distanceTexts; // oldest first
    std::vector<std::pair<StellarObject*, StellarObject*>> distancePairs;

    bool flightMode = false;
    float flightSpeed = 0.0f;
    bool autopilot = false;
    bool invertTravelModeY = false;

    int clusterCount = 0; // N of the N x N grid, 0 for none
    int clusterUnderMouse = -1;
    int clusterCellX = 0;
    int clusterCellZ = 0;
    Text clusterText;
    int clusterTextHalfWidth = 0;

    int cues[CueCount] = {-1, -1, -1, -1, -1};
    int ambientCountdown = 40;
    uint32_t clearColourBase = 0; // the map's bgColor (0: computed each frame)
    uint32_t labelColour = 0xFFE0E0E0u;
    Vec3 wanderingLight{0.0f, 1.0f, 0.0f};
    Vec3 cameraLight{0.0f, 1.0f, 0.0f};

    // The stellar objects the last frame drew, far to near.
    std::vector<DrawnObject> drawnObjects;

    // Render resources of the device.
    std::unique_ptr<ShapeMeshSet> shapes;
    std::unique_ptr<TexturedStrip> billboardQuad;
    std::unique_ptr<UplineBatch> uplines;
    std::unique_ptr<LineMesh> line;
    std::unique_ptr<PointBatch> points;
    std::unique_ptr<Texture> haloTexture;
    std::unique_ptr<Texture> rayedHaloTexture;
    std::unique_ptr<Texture> cloudTexture;
    std::unique_ptr<Texture> skyTexture;
    std::unique_ptr<FontSet> smallFont;
    std::unique_ptr<FontSet> largeFont;
    std::unique_ptr<LabelRenderer> labels;
    std::unique_ptr<CaptionLine> caption;
    std::unique_ptr<CaptionLine> phaseCaption;

private:
    // Construction steps shared with the re-initialisation: everything read from the map.
    void takeMapSettings();
    void generateScenery();
    void countFilledVolumes();
    bool filledVolumesShown() const;
    SceneOptions sceneOptions() const;
    // Stops and forgets everything that points into the map or its scenery.
    void letGoOfMap();
    void startSounds();
    void backgroundAndSky();
    void releaseDeviceObjects();

    // Passes.
    void setBlend(bool on);
    void setDepthWrite(bool on);
    void setMesh(int index);
    void setStarColour(uint32_t packed);
    void setMaterial(const ColourValue& diffuse, const ColourValue& ambient);
    // The outer (ambient share 1) or inner (0.25) material of a volume of that colour.
    void setVolumeMaterial(const RGBA& colour, float ambientShare);
    // The billboard matrix scaled by `size` and moved to `at`.
    Matrix billboardAt(float size, const Vec3& at) const;
    void drawSkyBox();
    void drawLines();
    void drawAxesAndRaster();
    void drawUplines();
    void drawSceneryPoints();
    void drawStarClouds();
    void drawObjects();
    void drawObject(StellarObject& object);
    void drawObjectLabel(StellarObject& object);
    void drawHalos();
    void drawHalo(StellarObject& object);
    void drawWireVolumes();
    void drawInterleaved();
    void drawClusterGrid();
    void drawSpecialLabels();
    void drawCaptions();
    void ambientSoundUpdate();
    uint32_t backgroundColour() const;
    uint32_t objectColour(const StellarObject& object) const;

    std::unique_ptr<MapDocument> map_;
    ViewerServices services_;
    std::unique_ptr<SoundEngine> sound_;
    GeodesicCache geodesics_;
    Matrix skyRotation_;
    Matrix axesWorld_;
    bool blendOn_ = false;
    bool depthWriteOn_ = true;
    int currentMesh_ = -1;
    uint32_t currentColour_ = 0xFFFFFFFFu;
    bool colourValid_ = false;
    bool axesDrawn_ = false;
    bool alternativeLabels_ = false;
    float haloBaseSize_ = 4.0f;
    // The canvas size the last scene preparation projected for; a frame at another size
    // prepares again (full screen and back, a resized window).
    uint32_t preparedWidth_ = 0;
    uint32_t preparedHeight_ = 0;
};
