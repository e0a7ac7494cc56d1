/*
 * Ties one map to its canvas: it copies the map's settings, keeps the mark and the phase, and
 * builds and drops the device's resources. Camera and phase changes go through updateView, which
 * renews planes and light and then prepares the scene from the state sceneOptions gathers. The
 * constructor and reinitialise share one sequence, settings, filled volume count, scenery, binding
 * and camera reset, in which later steps read what earlier ones set. The viewer owns the map, so
 * letGoOfMap must run before the map is replaced or destroyed. Device objects have their own
 * lifetime, and createDevice restores the state that depends on them.
 */
#include "viewer/MapViewer.h"

#include "foundation/InstallDir.h"
#include "graphics/BuiltinImages.h"
#include "graphics/MatrixMath.h"
#include "graphics/ShapeMeshSet.h"
#include "graphics/text/FontSet.h"
#include "graphics/text/LabelRenderer.h"
#include "mapdoc/Label.h"
#include "mapdoc/LinePiece.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/StarSystem.h"
#include "mapdoc/Volume.h"
#include "media/SoundEngine.h"
#include "overlays/CaptionLine.h"
#include "platform/Keys.h"
#include "platform/device/TextureLoader.h"
#include "viewer/CanvasInputDevices.h"
#include "viewer/ClusterPick.h"
#include "viewer/ViewerTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Task id of the caption timer.
constexpr int32_t CaptionTaskId = 4;

ColourValue rgb(float r, float g, float b, float a = 0.0f)
{
    return ColourValue{r, g, b, a};
}

// The contrast shade of a label colour, for objects drawn in it.
uint32_t contrastOf(uint32_t c)
{
    // A light colour loses a quarter of its red and green and keeps its blue: E0E0E0 becomes
    // A8A8E0. A dark one is raised, red the most: 404040 becomes A06E6E. The alpha byte passes
    // through unchanged.
    int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    if (r + g + b > 383) {
        r = 3 * r / 4;
        g = 3 * g / 4;
    } else {
        // The limits 140 and 180 are where each formula reaches 255: 1.25 * 140 + 80, 1.25 * 180 +
        // 30 and (5 * 180 + 120) / 4.
        r = r > 140 ? 255 : int(1.25 * r + 80);
        g = g > 180 ? 255 : int(1.25 * g + 30);
        b = b > 180 ? 255 : (5 * b + 120) / 4;
    }
    return (c & 0xFF000000u) | (uint32_t(std::min(r, 255)) << 16) | (uint32_t(std::min(g, 255)) << 8) |
           uint32_t(std::min(b, 255));
}

// Hides the caption again when its time is up.
class CaptionTimer final : public TimedTask {
public:
    // Keeps a reference to the viewer's own flag, so the task must not outlive the viewer.
    // Finishing and cancelling both clear the flag.
    CaptionTimer(bool& shownFlag, double ms) : TimedTask(CaptionTaskId, ms, FramePhaseEnd), shown(shownFlag) {}
    void update(double) override {}
    void finish() override { shown = false; }
    void cancel() override { shown = false; }
    bool& shown;
};

} // namespace

// The base class is initialised before the members, so the settings can still be read through
// shown here; only afterwards does map_ take it over.
MapViewer::MapViewer(ToplevelWindow& owner, CanvasEnvironment& environment, std::unique_ptr<MapDocument> shown,
                     bool windowed, std::unique_ptr<CanvasInput> canvasInput, const ViewerServices& services)
    : ToplevelCanvas(owner, environment, canvasSettingsOf(shown->mapSettings), windowed, std::move(canvasInput)),
      map_(std::move(shown)), services_(services)
{
    // 2 to 4: the map, its settings, the cluster grid, the scenery level.
    takeMapSettings();
    starScale = 1.0f;
    // 5: the sound engine.
    if (services_.sound)
        sound_ = std::make_unique<SoundEngine>(*services_.sound, 1.0f);
    // 6 to 8.
    skyRotation_ = matrixRotationAxis(Vec3{1.0f, 2.0f, -1.0f}, 0.714286f);
    axesWorld_ = makeScaling(1.05f, 1.05f, 1.05f);
    light0.type = D3DLIGHT_DIRECTIONAL;
    light0.diffuse = light0.ambient = rgb(0.8f, 0.8f, 0.8f, 1.0f);
    cameraLight = Vec3{0.5f, -2.0f, 1.0f};
    normalize(cameraLight);
    phase = 0;
    phaseMask = 0xFFFFFFFFu;
    // Needs phaseMask. scene.volumeEnabled has not been filled by this constructor, and volumes
    // without an entry count as enabled.
    countFilledVolumes();
    generateScenery();
    scene.bind(*map_, &scenery);
    detailLevel = viewerSettings.getInt(IntSetting::stdPriority);
    // 9.
    resetScene();
    clusterText = "Cluster ";
    // 10: the cues.
    if (sound_) {
        // Both arrays are indexed by ViewerCue and must follow its order. Without a sound engine
        // the cues keep their initial -1.
        const char* names[CueCount] = {"display", "select", "move", "engine", "hyper"};
        const float volumes[CueCount] = {1.0f, 0.95f, 0.9f, 0.9f, 1.0f};
        for (int i = 0; i < CueCount; ++i)
            cues[i] = sound_->addSound(names[i], volumes[i]);
    }
    // 11.
    refreshLabelFlags();
    labelLevel = 1.0f;
    invertTravelModeY = viewerSettings.getBool(BoolSetting::invertTravelModeY);
}

MapViewer::~MapViewer()
{
    // Stop and release first, then let the map go.
    letGoOfMap();
    // The map must still exist here, because releasing the device objects also resets the map's
    // label slots.
    releaseDevice();
    map_.reset();
}

void MapViewer::takeMapSettings()
{
    MapDocument& m = *map_;
    viewerSettings = m.mapSettings;
    // The map's labelling overrides the label toggles.
    if (m.labelling != 0) {
        // A value of 1 turns labels on with the alternative ones off, 2 turns both on, 3 turns
        // both off; 0 leaves the toggles as the settings have them.
        viewerSettings.setBool(BoolSetting::showLabels, m.labelling != 3);
        viewerSettings.setBool(BoolSetting::showAlternativeLabels, m.labelling == 2);
    }
    // A grid size without a table counts as no grid.
    clusterCount = m.clusters > 0 && !m.clusterTable.empty() ? m.clusters : 0;
    clusterUnderMouse = -1;
    sceneryLevel = m.sceneryLevel;
    affiliationColouring = !m.affiliationPackedColors.empty();
    // The alpha byte is forced to opaque, whatever the map stores there.
    labelColour = m.labelColor | 0xFF000000u;
    clearColourBase = m.bgColor;
}

void MapViewer::generateScenery()
{
    scenery.generate(*map_, sceneryLevel);
}

// The result depends on phaseMask and on the enabled flags, so it has to be counted again whenever
// either changes. filledVolumesShown relies on the stored number.
void MapViewer::countFilledVolumes()
{
    filledVolumes = 0;
    for (size_t i = 0; i < map_->volumes.size(); ++i) {
        const bool enabled = i >= scene.volumeEnabled.size() || scene.volumeEnabled[i];
        if (enabled && map_->volumes[i]->inPhase(phaseMask))
            ++filledVolumes;
    }
}

bool MapViewer::filledVolumesShown() const
{
    return viewerSettings.getBool(BoolSetting::showFilledVolumes) && viewerSettings.getBool(BoolSetting::showVolumes) &&
           filledVolumes > 0;
}

void MapViewer::refreshLabelFlags()
{
    // sceneOptions reads these cached copies rather than the settings, so a changed toggle has no
    // effect on the scene until this has run.
    labelsOn = viewerSettings.getBool(BoolSetting::showLabels);
    allLabels = viewerSettings.getBool(BoolSetting::showAllLabels);
    halosOn = viewerSettings.getBool(BoolSetting::showHalos);
    uplinesOn = viewerSettings.getBool(BoolSetting::showUplines);
    newsOn = viewerSettings.getBool(BoolSetting::showNEWS);
    crosshairOn = viewerSettings.getBool(BoolSetting::showCrosshair);
}

SceneOptions MapViewer::sceneOptions() const
{
    SceneOptions o;
    o.detailLevel = detailLevel;
    // The map's factor scales the viewer's level: level 1 and factor 1 give a threshold of 0.5.
    o.labelThreshold = labelLevel * map_->labelFactor * 0.5f;
    o.starScale = starScale;
    o.phaseMask = phaseMask;
    o.showLabels = labelsOn;
    o.showAllLabels = allLabels;
    o.showNEWS = newsOn;
    o.filledVolumesShown = filledVolumesShown();
    o.flightMode = flightMode;
    o.infoDisplayShown = infoDisplayShown;
    o.smoothedSeconds = frameSeconds;
    return o;
}

void MapViewer::letGoOfMap()
{
    // Sounds and tasks are stopped first, so nothing still running can meet the state that is
    // taken apart below.
    if (sound_)
        sound_->stopAll();
    if (input)
        input->cancelTasks();
    captionShown = false;
    // The pointers are dropped without clearing the flags on the objects, since the objects go
    // together with the map.
    marked = nullptr;
    infoObject = nullptr;
    infoDisplayShown = false;
    distanceTexts.clear();
    distancePairs.clear();
    drawnObjects.clear();
    scene.clear();
    scenery.clear();
}

// ---------------------------------------------------------------------------------------------
// Camera and scene.

void MapViewer::updateView()
{
    // The planes are computed before prepareScene runs, so they rest on the stats already in the
    // scene, not on those of this preparation.
    viewPlanes(eye, scene.stats.nearest, scene.stats.farthest, nearPlane, farPlane);
    ToplevelCanvas::updateView();
    // Comes after the canvas has updated its view, so that the light follows the current camera
    // axes.
    cameraLight = cameraLightDirection(trueUp, upHint, backDir);
    prepareScene();
}

void MapViewer::prepareScene()
{
    // Without a width there is nothing to project for. The recorded size stays as it was, so it
    // names only sizes a preparation was really made for.
    if (clientWidth == 0)
        return;
    preparedWidth_ = clientWidth;
    preparedHeight_ = clientHeight;
    scene.prepare(*this, *map_, &scenery, sceneOptions());
}

// Returns the camera to the map's own view and distance limits. The speeds are zeroed so that
// earlier motion does not carry on from there. Mark, phase and flight mode are left alone;
// reinitialise resets those itself.
void MapViewer::resetScene()
{
    readModifiers();
    if (input)
        input->tick();
    eye = map_->view;
    target = map_->focus;
    upHint = Vec3{0.0f, 1.0f, 0.0f};
    minDistance = map_->minDistance;
    maxDistance = map_->maxDistance;
    flightSpeed = 0.0f;
    yawSpeed = pitchSpeed = zoomSpeed = 0.0f;
    starScale = 1.0f;
    updateView();
    if (sound_)
        sound_->stop(cues[CueMove]);
}

void MapViewer::markObject(StellarObject* object, bool noTravel)
{
    if (object == nullptr) {
        if (marked)
            marked->setFlag(FlagMarked, false);
        marked = nullptr;
        infoObject = nullptr;
        infoDisplayShown = false;
        return;
    }
    if (object == marked) {
        // Travelling to the marked object is the navigation's; without it nothing happens.
        (void)noTravel;
        return;
    }
    if (marked)
        marked->setFlag(FlagMarked, false);
    // Texts and pairs belong together and are emptied together. With holdDistLines set they
    // survive the change of mark.
    if (!viewerSettings.getBool(BoolSetting::holdDistLines)) {
        distanceTexts.clear();
        distancePairs.clear();
    }
    // The old mark has already been removed here, so a request for an unplaced object leaves
    // nothing marked.
    marked = nullptr;
    if (object->hasFlag(FlagUnplaced)) // cannot be marked
        return;
    marked = object;
    object->setFlag(FlagMarked, true);
    // Follows the info display as it stands at this moment: with the display open, the flag is
    // cleared.
    object->setFlag(FlagLabelledInView, !infoDisplayShown);
    infoObject = object;
}

void MapViewer::setPhase(int index)
{
    // A map with fewer than two phases returns before anything is changed, so its mask keeps all
    // bits set. reinitialise handles the menu items and the caption for such a map.
    if (map_->phases < 2)
        return;
    phase = std::clamp(index, 0, map_->phases - 1);
    // One bit per phase: phase 3 gives 8. The index is masked because a shift by 32 or more is
    // undefined, so phase 32 shares bit 0 with phase 0. The mask must be set before the count and
    // the view update below, which both use it.
    phaseMask = 1u << (phase & 31);
    countFilledVolumes();
    updateView();
    // The first item is disabled at the first phase, the second at the last one. With three
    // phases, phase 1 enables both.
    owner.setMenuItemEnabled(40040, phase > 0);
    owner.setMenuItemEnabled(40041, phase < map_->phases - 1);
    const char* name = map_->phaseName(phase);
    if (name != nullptr && *name != '\0') {
        // Rebuilt from scratch, with a key hint only for a direction that leads somewhere: the
        // first of several phases shows the name and the F9 hint, the last one the Shift F9 hint
        // and the name.
        phaseCaptionText = Text();
        if (phase > 0)
            phaseCaptionText.append("\xAB Shift F9   ");
        phaseCaptionText.append(name);
        if (phase < map_->phases - 1)
            phaseCaptionText.append("   F9 \xBB");
        // The caption line exists only while there is a device with fonts. The text is kept
        // anyway, and createDevice calls setPhase again to fill a new line.
        if (phaseCaption)
            phaseCaption->setText(phaseCaptionText);
        phaseCaptionShown = true;
    } else {
        phaseCaptionShown = false;
    }
}

void MapViewer::stepPhase(int delta)
{
    if (map_->phases < 2)
        return;
    // Clamping makes a step past either end land on the current phase, and the comparison below
    // then saves a needless scene preparation. With four phases, a step of +1 from phase 3 does
    // nothing.
    const int next = std::clamp(phase + delta, 0, map_->phases - 1);
    if (next != phase)
        setPhase(next);
}

// ---------------------------------------------------------------------------------------------
// Texts.

void MapViewer::titleText(Text& text)
{
    appendTitleText(*map_, text);
}

void MapViewer::statusText(Text& text, bool plain)
{
    ToplevelCanvas::statusText(text, plain);
    appendMapStatus(map_.get(), text, plain, sceneryLevel);
}

void MapViewer::showCaption(int milliseconds)
{
    // The caller fills captionBuffer beforehand. Without a caption line the request is dropped.
    if (!caption)
        return;
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    // The old timer goes before the flag is set, because its cancel clears captionShown and would
    // hide the new caption; left running, it would end the new caption too early.
    if (devices)
        devices->clock.cancelTasks(CaptionTaskId);
    caption->setText(captionBuffer);
    captionShown = true;
    // Without input devices there is no clock, so the caption then stays until something else
    // clears the flag.
    if (devices)
        devices->clock.addTask(std::make_unique<CaptionTimer>(captionShown, milliseconds));
}

void MapViewer::showMapCaption()
{
    captionBuffer = mapCaptionText(*map_);
    showCaption(3000);
}

void MapViewer::showTextDisplay(const Text& title, const Text& text, bool)
{
    textDisplayTitle = title;
    textDisplayText = text;
    textDisplayShown = true;
}

void MapViewer::closeTextDisplay()
{
    textDisplayShown = false;
}

void MapViewer::showMapInfo()
{
    Text text;
    statusText(text, false);
    showTextDisplay("Astrava-Info", text, false);
}

void MapViewer::showWelcome()
{
    Text title, text;
    if (welcomeText(*map_, title, text))
        showTextDisplay(title, text, false);
}

// ---------------------------------------------------------------------------------------------
// Another map.

bool MapViewer::reinitialise(std::unique_ptr<MapDocument>& newMap)
{
    // Without a new map the current one stays untouched. Otherwise ownership passes from the
    // caller's pointer to the viewer.
    if (!newMap)
        return false;
    // 1 to 3: stop and release what points into the old map, then delete it.
    letGoOfMap();
    owner.discardMenuDisplays();
    // This assignment deletes the old map, so what pointed into it has to be gone by now.
    map_ = std::move(newMap);
    textDisplayShown = false;
    // 4.
    takeMapSettings();
    captionShown = false;
    // 5.
    flightMode = false;
    autopilot = false;
    phase = 0;
    phaseMask = 0xFFFFFFFFu;
    // 6: the batches and the raster follow the new map.
    if (device) {
        // The batch has room for every stellar object, and for at least 256. Without a device
        // nothing is built here, as createDeviceObjects sizes the batch from the map then current.
        uplines = std::make_unique<UplineBatch>(*device, uint32_t(std::max<size_t>(256, map_->stellarObjects.size())));
        if (shapes)
            shapes->replaceRaster(*device, map_->rasterWidth);
    }
    // 7, 8.
    scene.volumeEnabled.assign(map_->volumes.size(), true);
    countFilledVolumes();
    generateScenery();
    scene.bind(*map_, &scenery);
    map_->resetLabelSlots();
    backgroundAndSky();
    // 9.
    detailLevel = viewerSettings.getInt(IntSetting::stdPriority);
    refreshLabelFlags();
    resetScene();
    setPhase(0);
    // setPhase returns early for such a map, so the items and the caption left by the previous one
    // are switched off here.
    if (map_->phases < 2) {
        owner.setMenuItemEnabled(40040, false);
        owner.setMenuItemEnabled(40041, false);
        phaseCaptionShown = false;
    }
    // 10.
    markObject(nullptr, true);
    if (map_->homeObject)
        markObject(map_->homeObject, true);
    // 11.
    startSounds();
    showWelcome();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Device.

bool MapViewer::createDevice()
{
    if (!ToplevelCanvas::createDevice())
        return false;
    if (!createDeviceObjects()) {
        // Undoes a partial creation, so a failure leaves no half-built set of resources behind.
        releaseDevice();
        return false;
    }
    updateView();
    flightSpeed = 0.0f;
    // The label renderer is new, so slots handed out by an earlier one no longer mean anything.
    map_->resetLabelSlots();
    // An existing mark is kept, so recreating the device does not throw the selection back to the
    // home object.
    if (marked == nullptr && map_->homeObject)
        markObject(map_->homeObject, true);
    backgroundAndSky();
    startSounds();
    // Repeats the current phase in order to write its text into the newly made caption line.
    if (map_->phases >= 2)
        setPhase(phase);
    return true;
}

bool MapViewer::createDeviceObjects()
{
    if (!ToplevelCanvas::createDeviceObjects())
        return false;
    Device& d = *device;
    // The subdivision setting is held within 0 to 5, whatever the settings contain.
    shapes = std::make_unique<ShapeMeshSet>(d, geodesics_, map_->rasterWidth,
                                            std::clamp(viewerSettings.getInt(IntSetting::subdivisions), 0, 5));
    uplines = std::make_unique<UplineBatch>(d, uint32_t(std::max<size_t>(256, map_->stellarObjects.size())));
    line = std::make_unique<LineMesh>(d, 2);
    points = std::make_unique<PointBatch>(d, 16384, *this);
    if (services_.images && services_.images->prepared()) {
        haloTexture = services_.images->haloImage.createTexture(d);
        rayedHaloTexture = services_.images->rayedHaloImage.createTexture(d);
        cloudTexture = services_.images->cloudImage.createTexture(d);
        // Just the cloud texture is required once the images are prepared; a halo texture that
        // could not be made stays null.
        if (!cloudTexture)
            return false;
    }
    if (services_.fonts) {
        // The factor scales the base sizes 13 and 16, rounded to the nearest whole number: 1.25
        // gives 16 and 20.
        const float factor = viewerSettings.getFloat(FloatSetting::fontSizeFactor);
        const Text& display = viewerSettings.getText(TextSetting::fontDisplay);
        labels = std::make_unique<LabelRenderer>();
        LabelCanvas lc{&d, sprite.get(), environment.maxTextureSize(), textFormat, overlayAlpha};
        if (!labels->createLabelRenderer(*services_.fonts, lc, viewerSettings.getText(TextSetting::fontNormal),
                                         int(std::lround(13.0 * factor))))
            return false;
        labels->labelColour = labelColour;
        labels->contrastColour = contrastOf(labelColour);
        smallFont = std::make_unique<FontSet>();
        largeFont = std::make_unique<FontSet>();
        smallFont->createFontSet(*services_.fonts, d, display, "Verdana", int(std::lround(13.0 * factor)));
        largeFont->createFontSet(*services_.fonts, d, display, "Verdana", int(std::lround(16.0 * factor)));
        PanelCanvas pc{&d, environment.maxTextureSize(), textFormat, overlayAlpha};
        // Both caption lines take the large font and the position needs its height, so the font
        // must be created first. With a client height of 600 and a font height of 20 the caption
        // starts at 576; the phase caption starts at the top.
        caption = std::make_unique<CaptionLine>(pc, *largeFont, int(clientWidth),
                                                int(clientHeight) - largeFont->height - 4, false);
        phaseCaption = std::make_unique<CaptionLine>(pc, *largeFont, int(clientWidth), 0, true);
        if (!caption->ready || !phaseCaption->ready)
            return false;
    }
    return true;
}

void MapViewer::releaseDeviceObjects()
{
    // Also runs after a failed creation and again at destruction, so each step accepts objects
    // that were never made or are already gone.
    if (labels)
        labels->destroyLabelRenderer();
    labels.reset();
    if (map_)
        map_->resetLabelSlots();
    // The caption lines were built on the large font and are released before it.
    caption.reset();
    phaseCaption.reset();
    smallFont.reset();
    largeFont.reset();
    shapes.reset();
    billboardQuad.reset();
    uplines.reset();
    line.reset();
    points.reset();
    haloTexture.reset();
    rayedHaloTexture.reset();
    cloudTexture.reset();
    skyTexture.reset();
}

void MapViewer::releaseDevice()
{
    // The resources go while their device still exists; the canvas then releases the device
    // itself.
    releaseDeviceObjects();
    ToplevelCanvas::releaseDevice();
}

void MapViewer::recreateDevice()
{
    if (input)
        input->tick();
    releaseDevice();
    if (createDevice()) {
        readModifiers();
        if (sound_)
            sound_->stop(cues[CueMove]);
    }
}

bool MapViewer::toggleFullScreen()
{
    const bool ok = ToplevelCanvas::toggleFullScreen();
    // Read after the switch, so the item matches the mode actually in force, even if the switch
    // failed.
    owner.setMenuItemEnabled(40001, windowed());
    return ok;
}

void MapViewer::backgroundAndSky()
{
    clearColourBase = map_->bgColor;
    labelColour = map_->labelColor | 0xFF000000u;
    if (labels) {
        labels->labelColour = labelColour;
        labels->contrastColour = contrastOf(labelColour);
    }
    // The colours above are taken over without a device too. The sky texture needs one, and
    // createDevice calls this again once it exists.
    if (!device)
        return;
    if (viewerSettings.getBool(BoolSetting::showSkybox)) {
        if (!skyTexture) {
            const Text name =
                findDataFile(map_->skyboxName.isEmpty() ? Text("sky_default.jpg") : map_->skyboxName, "pix");
            if (failed(createTextureFromFileEx(*device, name, 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                               D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER, D3DX_FILTER_NONE, 0, nullptr,
                                               skyTexture))) {
                // A sky that cannot be loaded turns the option off in the viewer's own settings,
                // so later calls do not try the same file again and the map is shown without it.
                skyTexture.reset();
                viewerSettings.setBool(BoolSetting::showSkybox, false);
            }
        }
    } else {
        // Switching the sky box off frees its texture; switching it on again loads the file anew.
        skyTexture.reset();
    }
}

void MapViewer::startSounds()
{
    if (!sound_ || sound_->muted())
        return;
    // A cue still at -1 has no sound behind it and is not played.
    if (viewerSettings.getBool(BoolSetting::playAmbient) && cues[CueHyper] >= 0)
        sound_->play(cues[CueHyper], true);
}

// ---------------------------------------------------------------------------------------------
// Input and commands.

void MapViewer::keyDown(int key, bool isChar)
{
    // Passed on, F11 would reach the window, which shows the built-in map for a window without
    // a document.
    if (!isChar && key == VK_F11) {
        // isChar is checked because code 0x7A is both VK_F11 and the letter z; a typed z goes on
        // to the canvas.
        if (!toggleFullScreen())
            environment.fatalError("interner Direct3D-Fehler");
        return;
    }
    ToplevelCanvas::keyDown(key, isChar);
}

void MapViewer::cancel()
{
    markObject(nullptr, true);
    ToplevelCanvas::cancel();
}

void MapViewer::beginFrame()
{
    ToplevelCanvas::beginFrame();
    // The light of filled volumes wanders: both angles run from 0 to pi / 2 and jump back.
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    // Without a clock both angles are 0 and the light stays at (1, 0, 0).
    const int64_t t = devices ? devices->clock.nowMsInt : 0;
    // The remainder is taken in integers, since a large millisecond count would lose precision as
    // a float. The angles take about 100 and 50 seconds per run; the two periods share no factor,
    // so the pair repeats only after some 58 days. The resulting vector has length 1 by
    // construction.
    const float a = float(t % 100003) * 0.000015707492f;
    const float b = float(t % 50021) * 0.00003140274f;
    wanderingLight = Vec3{std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)};
}

void MapViewer::processInput()
{
    drainKeyEvents();
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    bool moved = cursorKeyMotion();
    if (devices) {
        devices->mouse.pollMouse();
        const MouseDevice& m = devices->mouse;
        if ((m.leftDown && (m.dx != 0 || m.dy != 0)) || m.wheel != 0) {
            const float dx = float(m.dx) * 0.01f, dy = float(m.dy) * 0.01f;
            // The call stands before the || on purpose: the other way round, an earlier motion
            // would short-circuit it and the zoom would be lost. One wheel notch is 120 units and
            // gives a step of 0.1.
            if (m.wheel != 0)
                moved = zoom(float(m.wheel) / 120.0f * 0.1f, false) || moved;
            if (m.leftDown)
                moved = dragMotion(dx, dy, 0.0f) || moved;
        }
        // This switch comes from the program-wide settings, not from the viewer's copy.
        if (globalSettings().getBool(BoolSetting::joystickOn) && devices->joystick)
            devices->joystick->pollJoystick();
    }
    // Keys, wheel and drag are gathered first, so several motions in one frame cost a single scene
    // preparation here.
    if (moved)
        updateView();
}

void MapViewer::command(uint32_t) {}

void MapViewer::joystickAction(int) {}

void MapViewer::startScreenSaver(int) {}
