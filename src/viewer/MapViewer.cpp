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

constexpr float Pi = 3.14159265358979f;

// Task id of the caption timer.
constexpr int32_t CaptionTaskId = 4;

ColourValue rgb(float r, float g, float b, float a = 0.0f)
{
    return ColourValue{r, g, b, a};
}

ColourValue packed(uint32_t c, float scale, float a = 0.0f)
{
    return ColourValue{float((c >> 16) & 0xFF) / 255.0f * scale, float((c >> 8) & 0xFF) / 255.0f * scale,
                       float(c & 0xFF) / 255.0f * scale, a};
}

// The contrast shade of a label colour, for objects drawn in it.
uint32_t contrastOf(uint32_t c)
{
    int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    if (r + g + b > 383) {
        r = 3 * r / 4;
        g = 3 * g / 4;
    } else {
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
    CaptionTimer(bool& shownFlag, double ms) : TimedTask(CaptionTaskId, ms, FramePhaseEnd), shown(shownFlag) {}
    void update(double) override {}
    void finish() override { shown = false; }
    void cancel() override { shown = false; }
    bool& shown;
};

} // namespace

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
    countFilledVolumes();
    generateScenery();
    scene.bind(*map_, &scenery);
    detailLevel = viewerSettings.getInt(IntSetting::stdPriority);
    // 9.
    resetScene();
    clusterText = "Cluster ";
    // 10: the cues.
    if (sound_) {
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
    releaseDevice();
    map_.reset();
}

void MapViewer::takeMapSettings()
{
    MapDocument& m = *map_;
    viewerSettings = m.mapSettings;
    // The map's labelling overrides the label toggles.
    if (m.labelling != 0) {
        viewerSettings.setBool(BoolSetting::showLabels, m.labelling != 3);
        viewerSettings.setBool(BoolSetting::showAlternativeLabels, m.labelling == 2);
    }
    clusterCount = m.clusters > 0 && !m.clusterTable.empty() ? m.clusters : 0;
    clusterUnderMouse = -1;
    sceneryLevel = m.sceneryLevel;
    affiliationColouring = !m.affiliationPackedColors.empty();
    labelColour = m.labelColor | 0xFF000000u;
    clearColourBase = m.bgColor;
}

void MapViewer::generateScenery()
{
    scenery.generate(*map_, sceneryLevel);
}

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
    if (sound_)
        sound_->stopAll();
    if (input)
        input->cancelTasks();
    captionShown = false;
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
    viewPlanes(eye, scene.stats.nearest, scene.stats.farthest, nearPlane, farPlane);
    ToplevelCanvas::updateView();
    cameraLight = cameraLightDirection(trueUp, upHint, backDir);
    prepareScene();
}

void MapViewer::prepareScene()
{
    if (clientWidth == 0)
        return;
    preparedWidth_ = clientWidth;
    preparedHeight_ = clientHeight;
    scene.prepare(*this, *map_, &scenery, sceneOptions());
}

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
    if (!viewerSettings.getBool(BoolSetting::holdDistLines)) {
        distanceTexts.clear();
        distancePairs.clear();
    }
    marked = nullptr;
    if (object->hasFlag(FlagUnplaced)) // cannot be marked
        return;
    marked = object;
    object->setFlag(FlagMarked, true);
    object->setFlag(FlagLabelledInView, !infoDisplayShown);
    infoObject = object;
}

void MapViewer::setPhase(int index)
{
    if (map_->phases < 2)
        return;
    phase = std::clamp(index, 0, map_->phases - 1);
    phaseMask = 1u << (phase & 31);
    countFilledVolumes();
    updateView();
    owner.setMenuItemEnabled(40040, phase > 0);
    owner.setMenuItemEnabled(40041, phase < map_->phases - 1);
    const char* name = map_->phaseName(phase);
    if (name != nullptr && *name != '\0') {
        phaseCaptionText = Text();
        if (phase > 0)
            phaseCaptionText.append("\xAB Shift F9   ");
        phaseCaptionText.append(name);
        if (phase < map_->phases - 1)
            phaseCaptionText.append("   F9 \xBB");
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
    if (!caption)
        return;
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    if (devices)
        devices->clock.cancelTasks(CaptionTaskId);
    caption->setText(captionBuffer);
    captionShown = true;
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
    if (!newMap)
        return false;
    // 1 to 3: stop and release what points into the old map, then delete it.
    letGoOfMap();
    owner.discardMenuDisplays();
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
        releaseDevice();
        return false;
    }
    updateView();
    flightSpeed = 0.0f;
    map_->resetLabelSlots();
    if (marked == nullptr && map_->homeObject)
        markObject(map_->homeObject, true);
    backgroundAndSky();
    startSounds();
    if (map_->phases >= 2)
        setPhase(phase);
    return true;
}

bool MapViewer::createDeviceObjects()
{
    if (!ToplevelCanvas::createDeviceObjects())
        return false;
    Device& d = *device;
    shapes = std::make_unique<ShapeMeshSet>(d, geodesics_, map_->rasterWidth,
                                            std::clamp(viewerSettings.getInt(IntSetting::subdivisions), 0, 5));
    uplines = std::make_unique<UplineBatch>(d, uint32_t(std::max<size_t>(256, map_->stellarObjects.size())));
    line = std::make_unique<LineMesh>(d, 2);
    points = std::make_unique<PointBatch>(d, 16384, *this);
    if (services_.images && services_.images->prepared()) {
        haloTexture = services_.images->haloImage.createTexture(d);
        rayedHaloTexture = services_.images->rayedHaloImage.createTexture(d);
        cloudTexture = services_.images->cloudImage.createTexture(d);
        if (!cloudTexture)
            return false;
    }
    if (services_.fonts) {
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
    if (labels)
        labels->destroyLabelRenderer();
    labels.reset();
    if (map_)
        map_->resetLabelSlots();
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
    if (!device)
        return;
    if (viewerSettings.getBool(BoolSetting::showSkybox)) {
        if (!skyTexture) {
            const Text name =
                findDataFile(map_->skyboxName.isEmpty() ? Text("sky_default.jpg") : map_->skyboxName, "pix");
            if (failed(createTextureFromFileEx(*device, name, 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                               D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER, D3DX_FILTER_NONE, 0, nullptr,
                                               skyTexture))) {
                skyTexture.reset();
                viewerSettings.setBool(BoolSetting::showSkybox, false);
            }
        }
    } else {
        skyTexture.reset();
    }
}

void MapViewer::startSounds()
{
    if (!sound_ || sound_->muted())
        return;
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
    const int64_t t = devices ? devices->clock.nowMsInt : 0;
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
            if (m.wheel != 0)
                moved = zoom(float(m.wheel) / 120.0f * 0.1f, false) || moved;
            if (m.leftDown)
                moved = dragMotion(dx, dy, 0.0f) || moved;
        }
        if (globalSettings().getBool(BoolSetting::joystickOn) && devices->joystick)
            devices->joystick->pollJoystick();
    }
    if (moved)
        updateView();
}

void MapViewer::command(uint32_t) {}

void MapViewer::joystickAction(int) {}

void MapViewer::startScreenSaver(int) {}

// ---------------------------------------------------------------------------------------------
// One frame.

uint32_t MapViewer::backgroundColour() const
{
    if (clearColourBase != 0)
        return clearColourBase;
    if (!viewerSettings.getBool(BoolSetting::showTransparentScenery) || sceneryLevel <= 0)
        return 0xFF000000u;
    double sum = 0.0;
    for (const auto& s : map_->sceneryObjects)
        sum += s->glowAt(eye);
    double b = sum * 0.5;
    if (sceneryLevel < 5)
        b = b * sceneryLevel * 0.2;
    b = std::min(b, 0.6);
    const uint32_t rg = uint32_t(b * 245.9), bl = uint32_t(b * 255.9);
    return 0xFF000000u | (rg << 16) | (rg << 8) | bl;
}

uint32_t MapViewer::objectColour(const StellarObject& object) const
{
    if (affiliationColouring && !object.isFake() && object.affiliationIndex >= 0 &&
        size_t(object.affiliationIndex) < map_->affiliationPackedColors.size())
        return map_->affiliationPackedColors[size_t(object.affiliationIndex)];
    return object.packedColour;
}

void MapViewer::setBlend(bool on)
{
    if (on == blendOn_)
        return;
    blendOn_ = on;
    device->setRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
    if (on) {
        // Material and texture alpha are transparencies here.
        device->setRenderState(D3DRS_SRCBLEND, D3DBLEND_INVSRCALPHA);
        device->setRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
    }
}

void MapViewer::setDepthWrite(bool on)
{
    if (on == depthWriteOn_)
        return;
    depthWriteOn_ = on;
    device->setRenderState(D3DRS_ZWRITEENABLE, on ? 1 : 0);
}

void MapViewer::setMaterial(const ColourValue& diffuse, const ColourValue& ambient)
{
    Material m;
    m.diffuse = diffuse;
    m.ambient = ambient;
    device->setMaterial(m);
    colourValid_ = false;
}

void MapViewer::setStarColour(uint32_t c)
{
    if (colourValid_ && c == currentColour_)
        return;
    Material m;
    m.diffuse = packed(c, 0.0005f);
    m.ambient = packed(c, 0.9f);
    device->setMaterial(m);
    currentColour_ = c;
    colourValid_ = true;
}

void MapViewer::setMesh(int index)
{
    if (index == currentMesh_ || !shapes)
        return;
    currentMesh_ = index;
    switch (index) {
    case 0:
        shapes->tetrahedron->bind();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        shapes->spheres[size_t(index - 1)]->bind();
        break;
    case 5:
        shapes->lumpySphere->bind();
        break;
    case 6:
        shapes->volumeSphere->bind();
        break;
    case 7:
        line->bind();
        break;
    case 8:
        shapes->volumeSphere->bindEdges();
        break;
    case 9:
        shapes->ground->bind();
        break;
    default:
        break;
    }
}

void MapViewer::render()
{
    if (!device)
        return;
    if (clientWidth != preparedWidth_ || clientHeight != preparedHeight_) {
        updateSizes();
        updateView();
    }
    // 1, 2.
    beginFrame();
    light0.direction = Vector3{cameraLight.x, cameraLight.y, cameraLight.z};
    // 3, 4.
    clearColour = backgroundColour();
    const bool sky = viewerSettings.getBool(BoolSetting::showSkybox) && skyTexture && shapes && shapes->sky;
    if (failed(startDrawing(sky ? D3DCLEAR_ZBUFFER : 0)) || !device)
        return;
    // 5.
    blendOn_ = true;
    setBlend(false);
    depthWriteOn_ = false;
    setDepthWrite(true);
    currentMesh_ = -1;
    colourValid_ = false;
    refreshLabelFlags();
    haloBaseSize_ = map_->starSize.z * 4.0f;
    alternativeLabels_ = viewerSettings.getBool(BoolSetting::showAlternativeLabels);
    axesDrawn_ = false;
    drawnObjects.clear();
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    if (sky)
        drawSkyBox();
    // 7.
    if (scene.stats.phaseLines > 0 && viewerSettings.getBool(BoolSetting::showLines))
        drawLines();
    // 8.
    if (shapes) {
        if (!filledVolumesShown()) {
            drawAxesAndRaster();
            drawUplines();
            if (sceneryLevel > 0) {
                drawSceneryPoints();
                if (!scenery.clouds().empty() && viewerSettings.getBool(BoolSetting::showTransparentScenery))
                    drawStarClouds();
            }
            drawObjects();
            drawHalos();
            drawWireVolumes();
        } else {
            drawInterleaved();
        }
    }
    // 9, 10.
    if (clusterCount > 0 && shapes)
        drawClusterGrid();
    if (labelsOn && viewerSettings.getBool(BoolSetting::showXtraLabels))
        drawSpecialLabels();
    // 14.
    drawCaptions();
    // 16, 17.
    finishDrawing();
    endFrame();
    // 18, 19.
    if (sound_ && !sound_->muted())
        ambientSoundUpdate();
    processInput();
}

void MapViewer::drawSkyBox()
{
    device->setTransform(D3DTS_PROJECTION, matrixPerspectiveFovLH(Pi / 4.0f, aspect, 0.01f, 10000.0f));
    Matrix world = skyRotation_;
    world.m[3][0] = eye.x;
    world.m[3][1] = eye.y;
    world.m[3][2] = eye.z;
    device->setTransform(D3DTS_WORLD, world);
    device->setTexture(0, skyTexture.get());
    device->setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    const float s = map_->skyboxBrightness;
    setMaterial(rgb(0, 0, 0, s), rgb(s, s, s, s));
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    setDepthWrite(false);
    shapes->sky->bind();
    shapes->sky->draw();
    currentMesh_ = -1;
    device->setTransform(D3DTS_PROJECTION, projection);
    device->setTexture(0, nullptr);
    device->setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device->setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    setDepthWrite(true);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void MapViewer::drawLines()
{
    setBlend(true);
    device->setTransform(D3DTS_WORLD, Matrix::identity());
    const float v = volumeBrightness;
    for (const auto& l : map_->lines) {
        if (!l->inPhase(phaseMask))
            continue;
        setMaterial(rgb(l->colour.r * v, l->colour.g * v, l->colour.b * v, l->colour.a),
                    rgb(l->colour.r * v, l->colour.g * v, l->colour.b * v, l->colour.a));
        line->setSegment(l->from, l->to);
        currentMesh_ = -1;
        setMesh(7);
        line->draw();
    }
}

void MapViewer::drawAxesAndRaster()
{
    axesDrawn_ = true;
    setBlend(false);
    const float b = lineBrightness;
    const bool axesOn = viewerSettings.getBool(BoolSetting::showCoordSys);
    if (axesOn && shapes->axes) {
        device->setTransform(D3DTS_WORLD, axesWorld_);
        const ColourValue c = rgb(0.52f * b, 0.52f * b, 0.73f * b, 0.3f);
        setMaterial(c, c);
        shapes->axes->bind();
        shapes->axes->draw();
        currentMesh_ = -1;
    }
    if (viewerSettings.getBool(BoolSetting::showRaster)) {
        device->setTransform(D3DTS_WORLD, Matrix::identity());
        const ColourValue c = rgb(0.4f * b, 0.4f * b, 0.58f * b, 0.3f);
        setMaterial(c, c);
        if (!axesOn && shapes->axes) {
            // The X and Z axes still show, in the raster's colour.
            shapes->axes->bind();
            shapes->axes->drawLines(8);
        }
        if (shapes->raster) {
            shapes->raster->bind();
            shapes->raster->draw();
        }
        currentMesh_ = -1;
    }
}

void MapViewer::drawUplines()
{
    if (scene.stats.visibleObjects == 0 || !uplinesOn || !uplines)
        return;
    setBlend(true);
    device->setTransform(D3DTS_WORLD, Matrix::identity());
    const float b = lineBrightness;
    const ColourValue c = rgb(0.45f * b, 0.45f * b, 0.6f * b, 0.3f);
    setMaterial(c, c);
    uplines->begin();
    for (const auto& o : map_->stellarObjects)
        if (o->hasFlag(FlagVisible) && o->hasFlag(FlagUpline))
            uplines->add(o->position);
    uplines->finish();
    currentMesh_ = -1;
}

void MapViewer::drawPointBatch(PointBatch& batch)
{
    batch.bind();
    device->drawPrimitive(D3DPT_POINTLIST, 0, batch.capacity);
}

void MapViewer::drawSceneryPoints()
{
    if (!scene.sceneryPoints || !points)
        return;
    setBlend(true);
    const Vec3& s = map_->sceneryColor;
    setMaterial(rgb(s.x, s.y, s.z, 0.5f), rgb(s.x, s.y, s.z, 0.5f));
    device->setRenderState(D3DRS_POINTSPRITEENABLE, 0);
    device->setRenderState(D3DRS_POINTSCALEENABLE, 0);
    device->setRenderState(D3DRS_POINTSIZE, floatBits(1.0f));
    device->setTransform(D3DTS_WORLD, Matrix::identity());
    points->bind();
    points->begin();
    for (size_t i = 0; i < scenery.starCount(); ++i) {
        const SceneryStar& star = scenery.star(i);
        if (star.hasFlag(FlagVisible) && star.node.pixelRadius <= 1.0f)
            points->add(star.position);
    }
    points->finish();
    currentMesh_ = -1;
    setBlend(false);
}

void MapViewer::drawStarClouds()
{
    if (!points || !cloudTexture)
        return;
    Light cloudLight = light0;
    cloudLight.diffuse = cloudLight.ambient = rgb(1, 1, 1, 1);
    device->setLight(0, cloudLight);
    setDepthWrite(false);
    setBlend(true);
    device->setTexture(0, cloudTexture.get());
    device->setRenderState(D3DRS_POINTSPRITEENABLE, 1);
    device->setRenderState(D3DRS_POINTSCALEENABLE, 1);
    device->setRenderState(D3DRS_POINTSIZE, floatBits(0.0575f));
    device->setRenderState(D3DRS_POINTSIZE_MIN, floatBits(0.001f));
    device->setRenderState(D3DRS_POINTSIZE_MAX, floatBits(1000.0f));
    device->setRenderState(D3DRS_POINTSCALE_A, floatBits(0.01f));
    device->setRenderState(D3DRS_POINTSCALE_B, floatBits(0.1f));
    device->setRenderState(D3DRS_POINTSCALE_C, floatBits(0.5f));
    const Vec3 s = map_->sceneryColor * 0.9f;
    setMaterial(rgb(s.x, s.y, s.z, 0.5f), rgb(s.x, s.y, s.z, 0.5f));
    device->setTransform(D3DTS_WORLD, Matrix::identity());
    points->bind();
    points->begin();
    for (const CloudPoint& p : scenery.clouds())
        if ((p.flags & CloudPoint::FlagVisible) && !(p.flags & CloudPoint::FlagGiant))
            points->add(p.position);
    points->finish();
    device->setRenderState(D3DRS_POINTSPRITEENABLE, 0);
    currentMesh_ = -1;
    if (viewerSettings.getBool(BoolSetting::showCloudGiants) && map_->cloudGiants != 0.0f && shapes->ground) {
        setMesh(9);
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        const Vec3& c = map_->sceneryColor;
        setMaterial(rgb(0.75f * c.x * 0.0005f, 0.75f * c.y * 0.0005f, 0.7725f * c.z * 0.0005f),
                    rgb(0.75f * c.x * 0.9f, 0.75f * c.y * 0.9f, 0.7725f * c.z * 0.9f));
        for (const CloudPoint& p : scenery.clouds()) {
            if ((p.flags & CloudPoint::FlagVisible) && (p.flags & CloudPoint::FlagGiant)) {
                Matrix w = billboard;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        w.m[i][j] *= map_->cloudSize;
                w.m[3][0] = p.position.x;
                w.m[3][1] = p.position.y;
                w.m[3][2] = p.position.z;
                device->setTransform(D3DTS_WORLD, w);
                shapes->ground->draw();
            }
        }
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    device->setTexture(0, nullptr);
    setDepthWrite(true);
    setBlend(false);
    device->setLight(0, light0);
}

void MapViewer::drawObject(StellarObject& object)
{
    DepthNode& node = object.node;
    if (object.marker == StyleCompass) {
        if (!labels)
            return;
        setDepthWrite(false);
        const int cls = int(node.pixelRadius);
        labels->drawLabelText(false, Text(object.displayName()), int(node.screenX),
                              int(node.screenY) - labels->classLineHeight(cls) / 2, cls, 0x80565684u, false, true);
        setDepthWrite(true);
        return;
    }
    setStarColour(object.isFake() ? object.packedColour : objectColour(object));
    setMesh(object.marker == StyleIrregular ? 5 : starMeshIndex(int(node.pixelRadius)));
    const Vec3 at = ScenePreparation::drawingPosition(object, eye);
    device->setTransform(D3DTS_WORLD, makeScaleTranslate(node.drawnSize, at));
    switch (currentMesh_) {
    case 0:
        shapes->tetrahedron->draw();
        break;
    case 5:
        shapes->lumpySphere->draw();
        break;
    default:
        shapes->spheres[size_t(currentMesh_ - 1)]->draw();
        break;
    }
    if (!object.isFake())
        drawnObjects.push_back(DrawnObject{&object, int(node.screenX), int(node.screenY), int(node.pixelRadius)});
    if (!object.isFake() && labelsOn && node.hasFlag(FlagLabelledInView))
        drawObjectLabel(object);
}

void MapViewer::drawObjectLabel(StellarObject& object)
{
    if (!labels)
        return;
    setDepthWrite(false);
    labels->drawObjectLabel(object, alternativeLabels_ ? 1 : 0);
    setDepthWrite(true);
}

void MapViewer::drawObjects()
{
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    setBlend(false);
    scene.buckets.forEachFarToNear([&](DepthNode& node) {
        if (node.kind() != DepthNode::KindObject || !node.hasFlag(FlagVisible))
            return;
        drawObject(*static_cast<StellarObject*>(node.owner()));
    });
}

void MapViewer::drawHalo(StellarObject& object)
{
    const DepthNode& node = object.node;
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    float size = haloBaseSize_ * node.drawnSize;
    const bool isMarked = node.hasFlag(FlagMarked);
    if (isMarked)
        size *= 1.2f + 1.8f * (devices ? devices->clock.pulseFast : 0.05f);
    if (node.hasFlag(FlagSpecial)) {
        const float q = devices ? devices->clock.pulseSlow : 0.05f;
        const float a = 2.0f * Pi * q + float(static_cast<unsigned char>(object.displayName()[0]));
        Material m;
        m.diffuse = rgb(0.0f, 0.0f, 0.0f);
        m.ambient = rgb(0.875f + 0.125f * std::cos(a), 0.875f + 0.125f * std::cos(a + 2.0f * Pi / 3.0f),
                        0.875f + 0.125f * std::cos(a + 4.0f * Pi / 3.0f));
        device->setMaterial(m);
        colourValid_ = false;
    } else {
        setStarColour(objectColour(object));
    }
    if (isMarked && rayedHaloTexture)
        device->setTexture(0, rayedHaloTexture.get());
    Matrix w = billboard;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            w.m[i][j] *= size;
    const Vec3 at = ScenePreparation::drawingPosition(object, eye);
    w.m[3][0] = at.x;
    w.m[3][1] = at.y;
    w.m[3][2] = at.z;
    device->setTransform(D3DTS_WORLD, w);
    shapes->ground->draw();
    if (isMarked && rayedHaloTexture)
        device->setTexture(0, haloTexture.get());
}

void MapViewer::drawHalos()
{
    if (scene.stats.visibleObjects == 0 || !halosOn || !haloTexture || !shapes->ground)
        return;
    setMesh(9);
    device->setTexture(0, haloTexture.get());
    device->setTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC);
    device->setTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->setTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    setBlend(true);
    setDepthWrite(false);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    scene.buckets.forEachFarToNear([&](DepthNode& node) {
        if (node.kind() == DepthNode::KindObject && node.hasFlag(FlagVisible) && node.hasFlag(FlagHalo))
            drawHalo(*static_cast<StellarObject*>(node.owner()));
    });
    setBlend(false);
    setDepthWrite(true);
    device->setTexture(0, nullptr);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void MapViewer::drawWireVolumes()
{
    if (!viewerSettings.getBool(BoolSetting::showVolumes) || map_->volumes.empty() || !shapes->volumeSphere)
        return;
    setBlend(true);
    setMesh(8);
    Light volumeLight = light0;
    volumeLight.direction = Vector3{wanderingLight.x, wanderingLight.y, wanderingLight.z};
    device->setLight(0, volumeLight);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    const float f = 3.0f * volumeBrightness;
    for (const auto& v : map_->volumes) {
        if (!v->node.hasFlag(FlagVisible))
            continue;
        const RGBA& c = v->colour;
        setMaterial(rgb(0.01f * f * c.r, 0.01f * f * c.g, 0.01f * f * c.b, c.a), rgb(f * c.r, f * c.g, f * c.b, c.a));
        device->setTransform(D3DTS_WORLD, makeWorld(v->axes, v->rotation, v->orientation, v->centre));
        shapes->volumeSphere->drawEdges();
    }
    device->setLight(0, light0);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void MapViewer::drawInterleaved()
{
    drawSceneryPoints();
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    setBlend(false);
    device->setRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    const float f = 3.0f * volumeBrightness;
    auto drawSingle = [&](StellarObject& object) {
        setBlend(false);
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        drawObject(object);
        if (object.isFake() || object.marker == StyleCompass)
            return;
        if (uplinesOn && object.hasFlag(FlagUpline) && object.position.y != 0.0f) {
            setBlend(true);
            const float b = lineBrightness;
            const ColourValue c = rgb(0.45f * b, 0.45f * b, 0.6f * b, 0.3f);
            setMaterial(c, c);
            line->setDropLine(object.position);
            currentMesh_ = -1;
            setMesh(7);
            device->setTransform(D3DTS_WORLD, Matrix::identity());
            line->draw();
        }
        if (halosOn && object.hasFlag(FlagHalo) && haloTexture && shapes->ground) {
            setMesh(9);
            device->setTexture(0, haloTexture.get());
            setBlend(true);
            setDepthWrite(false);
            device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            drawHalo(object);
            device->setTexture(0, nullptr);
            setDepthWrite(true);
            device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        }
    };
    scene.buckets.forEachFarToNear([&](DepthNode& node) {
        if (node.kind() == DepthNode::KindVolume) {
            Volume& v = *static_cast<Volume*>(node.owner());
            if (!axesDrawn_ && eye.y * v.centre.y >= 0.0f)
                drawAxesAndRaster();
            setBlend(true);
            setMaterial(rgb(0.01f * f * v.colour.r, 0.01f * f * v.colour.g, 0.01f * f * v.colour.b, v.colour.a),
                        rgb(f * v.colour.r, f * v.colour.g, f * v.colour.b, v.colour.a));
            const Matrix world = makeWorld(v.axes, v.rotation, v.orientation, v.centre);
            device->setTransform(D3DTS_WORLD, world);
            setMesh(8);
            shapes->volumeSphere->drawEdges();
            if (v.assignedCount > 0) {
                const Matrix inner = makeScaling(0.99f, 0.99f, 0.99f) * world;
                const ColourValue id = rgb(0.01f * f * v.colour.r, 0.01f * f * v.colour.g, 0.01f * f * v.colour.b,
                                           v.colour.a);
                const ColourValue ia = rgb(0.25f * f * v.colour.r, 0.25f * f * v.colour.g, 0.25f * f * v.colour.b,
                                           v.colour.a);
                device->setTransform(D3DTS_WORLD, inner);
                setMaterial(id, ia);
                device->setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
                setDepthWrite(false);
                setMesh(6);
                shapes->volumeSphere->draw();
                setDepthWrite(true);
                for (const auto& o : map_->stellarObjects)
                    if (o->containingVolume == &v && o->hasFlag(FlagVisible))
                        drawSingle(*o);
                setBlend(true);
                setMaterial(id, ia);
                device->setTransform(D3DTS_WORLD, inner);
                device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
                setDepthWrite(false);
                setMesh(6);
                shapes->volumeSphere->draw();
                setDepthWrite(true);
            }
            return;
        }
        if (!node.hasFlag(FlagVisible))
            return;
        StellarObject& object = *static_cast<StellarObject*>(node.owner());
        const Volume* in = object.containingVolume;
        bool inEnabled = false;
        if (in) {
            for (size_t i = 0; i < map_->volumes.size(); ++i)
                if (map_->volumes[i].get() == in)
                    inEnabled = i >= scene.volumeEnabled.size() || scene.volumeEnabled[i];
        }
        if (in == nullptr || !inEnabled || in->assignedCount == 0 || !in->node.hasFlag(FlagVisible))
            drawSingle(object);
    });
    device->setRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    if (!axesDrawn_)
        drawAxesAndRaster();
}

void MapViewer::drawClusterGrid()
{
    const int n = clusterCount;
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    if (devices && !devices->mouse.leftDown) {
        // The mouse point at depth 0, back into the scene.
        Matrix inverse;
        if (matrixInverse(viewProj, inverse)) {
            const float nx = (float(devices->mouse.cursorX) - halfWidthF) / halfWidthF;
            const float ny = (halfHeightF - float(devices->mouse.cursorY)) / halfHeightF;
            const float w = nx * inverse.m[0][3] + ny * inverse.m[1][3] + inverse.m[3][3];
            if (w != 0.0f) {
                const Vec3 p{(nx * inverse.m[0][0] + ny * inverse.m[1][0] + inverse.m[3][0]) / w,
                             (nx * inverse.m[0][1] + ny * inverse.m[1][1] + inverse.m[3][1]) / w,
                             (nx * inverse.m[0][2] + ny * inverse.m[1][2] + inverse.m[3][2]) / w};
                int ix = 0, iz = 0;
                if (!pickClusterCell(eye, p, n, ix, iz))
                    return;
                clusterCellX = ix;
                clusterCellZ = iz;
                clusterUnderMouse = map_->clusterTable[size_t((n - 1 - iz) * n + ix)];
                char digits[16];
                std::snprintf(digits, sizeof digits, "%04d", clusterUnderMouse);
                clusterText = "Cluster ";
                clusterText.append(digits);
                clusterTextHalfWidth = largeFont ? largeFont->fontWidth(false, clusterText.c_str()) / 2 : 0;
            }
        }
    }
    if (clusterUnderMouse <= 0 || !shapes->cube)
        return;
    const float w = map_->rasterWidth;
    const int h = n / 2;
    const Vec3 centre{(float(clusterCellX - h) + 0.5f) * w, w / 2.0f, (float(clusterCellZ - h) + 0.5f) * w};
    device->setTransform(D3DTS_WORLD, makeScaleTranslate(std::sqrt(3.0f) / 2.0f * w, centre));
    setBlend(false);
    setMaterial(rgb(0.4f, 0.4f, 0.4f, 0.75f), rgb(0.4f, 0.4f, 0.4f, 0.75f));
    shapes->cube->bindEdges();
    shapes->cube->drawEdges();
    setBlend(true);
    Light clusterLight = light0;
    clusterLight.diffuse = clusterLight.ambient = rgb(1, 1, 1, 1);
    clusterLight.direction = Vector3{-0.7f, 2.0f, 0.8f};
    device->setLight(0, clusterLight);
    const float wave = devices ? devices->clock.pulseMid : 0.05f;
    setMaterial(rgb(0.3f, 0.3f, 0.35f, 0.6f + 0.3f * wave), rgb(0.3f, 0.3f, 0.35f, 0.6f + 0.3f * wave));
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    shapes->cube->bind();
    shapes->cube->draw();
    currentMesh_ = -1;
    device->setLight(0, light0);
    setBlend(false);
    if (labels) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        const Vec3 top = centre + Vec3{0.0f, 0.55f * w, 0.0f};
        projectToScreen(top, x1, y1);
        projectToScreen(top + right * w, x2, y2);
        const int cls = std::min(7, std::abs(x2 - x1) / 30);
        labels->drawLabelText(false, clusterText, x1, y1, cls, 0xFFFF2020u, true, true);
    }
}

void MapViewer::drawSpecialLabels()
{
    if (!labels)
        return;
    setDepthWrite(false);
    for (const auto& l : map_->labels) {
        if (!l->inPhase(phaseMask))
            continue;
        if (dot(l->position - eye, eyeOffset) >= 0.0f)
            continue;
        float nx = 0.0f, ny = 0.0f;
        if (!projectToNdc(l->position, nx, ny) || std::fabs(nx) > 1.1f || std::fabs(ny) > 1.1f)
            continue;
        int cls = int(l->size * 10.0f);
        // Larger labels use the largest class the renderer has.
        cls = std::clamp(cls, 0, LabelRenderer::ClassCount - 1);
        const int x = halfWidthPx + int(std::trunc(nx * halfWidthF));
        const int y = halfHeightPx - int(std::trunc(ny * halfHeightF)) - labels->classLineHeight(cls) / 2;
        const bool centre = (l->alignment & 1) == 0;
        const bool raise = (l->alignment & 2) != 0;
        labels->drawLabelText(false, l->text, x, y - 1, cls, 0x80000000u, raise, centre);
        labels->drawLabelText(false, l->text, x, y + 1, cls, 0x80000000u, raise, centre);
        labels->drawLabelText(false, l->text, x, y, cls, l->colour, raise, centre);
    }
    setDepthWrite(true);
}

void MapViewer::drawCaptions()
{
    if (phaseCaptionShown && phaseCaption)
        phaseCaption->draw();
    if (captionShown && caption)
        caption->draw();
}

void MapViewer::ambientSoundUpdate()
{
    if (--ambientCountdown > 0)
        return;
    ambientCountdown = 40;
    if (!viewerSettings.getBool(BoolSetting::playAmbient) || cues[CueHyper] < 0)
        return;
    double sum = 0.0, pan = 0.0;
    int count = 0;
    auto add = [&](const Vec3& p, bool weightedPan) {
        const Vec3 d = p - eye;
        const float d2 = lengthSquared(d);
        const double w = d2 < 0.01f ? 0.95 : 0.3 / std::sqrt(std::sqrt(double(d2)));
        Vec3 u = d;
        normalize(u);
        sum += w;
        pan += (weightedPan ? w : 1.0) * dot(u, right);
        ++count;
    };
    for (const auto& s : map_->sceneryObjects)
        if (s->classKind() != Scenery::KindDiscrete)
            add(s->centre(), true);
    for (size_t i = 0; i < map_->volumes.size(); ++i) {
        const Volume& v = *map_->volumes[i];
        const bool enabled = i >= scene.volumeEnabled.size() || scene.volumeEnabled[i];
        if (enabled && lengthSquared(v.centre - eye) <= 1.0f)
            add(v.centre, false);
    }
    if (count == 0)
        add(Vec3{}, true);
    sound_->setVolume(cues[CueHyper], float(std::min(0.8, sum * 0.25 + 0.55)));
    sound_->setPan(cues[CueHyper], float(pan / count));
}
