// MapViewer: one frame, its passes in their order, the render-state caches and the ambient
// sound that follows the frame.

#include "viewer/MapViewer.h"

#include "graphics/MatrixMath.h"
#include "graphics/ShapeMeshSet.h"
#include "graphics/text/FontSet.h"
#include "graphics/text/LabelRenderer.h"
#include "mapdoc/Label.h"
#include "mapdoc/LinePiece.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/Volume.h"
#include "media/SoundEngine.h"
#include "overlays/CaptionLine.h"
#include "viewer/CanvasInputDevices.h"
#include "viewer/ClusterPick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float Pi = 3.14159265358979f;

// The default alpha of 0 means opaque, because alpha counts as transparency in the materials of
// this renderer.
ColourValue rgb(float r, float g, float b, float a = 0.0f)
{
    return ColourValue{r, g, b, a};
}

// A packed 0xRRGGBB colour scaled, with the alpha (a transparency) given.
ColourValue packed(uint32_t c, float scale, float a = 0.0f)
{
    // Each byte is shifted down to 0..255 and divided by 255 before scaling. For 0xFF8000 at scale
    // 0.9 this gives red 0.9, green about 0.45 and blue 0.
    return ColourValue{float((c >> 16) & 0xFF) / 255.0f * scale, float((c >> 8) & 0xFF) / 255.0f * scale,
                       float(c & 0xFF) / 255.0f * scale, a};
}

} // namespace

// A nonzero clearColourBase wins outright. Otherwise the background is black, unless transparent
// scenery is on and the scenery level is above 0; then the glow of the scenery objects at the eye
// brightens it.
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
    // Levels below 5 dim the glow in steps of a fifth. A glow sum of 0.8 at level 3 gives 0.4 * 3
    // * 0.2 = 0.24, so red and green become 59 and blue 61, a slightly bluish grey.
    if (sceneryLevel < 5)
        b = b * sceneryLevel * 0.2;
    // The cap holds red and green to at most 147 and blue to at most 153, so each channel stays
    // within its byte when shifted into place.
    b = std::min(b, 0.6);
    const uint32_t rg = uint32_t(b * 245.9), bl = uint32_t(b * 255.9);
    return 0xFF000000u | (rg << 16) | (rg << 8) | bl;
}

// The affiliation colour applies only to real objects whose index lies inside the colour table;
// everything else falls back to the object's own colour.
uint32_t MapViewer::objectColour(const StellarObject& object) const
{
    if (affiliationColouring && !object.isFake() && object.affiliationIndex >= 0 &&
        size_t(object.affiliationIndex) < map_->affiliationPackedColors.size())
        return map_->affiliationPackedColors[size_t(object.affiliationIndex)];
    return object.packedColour;
}

// Cached switch for alpha blending. The factors are inverted from the usual pair, so a material
// alpha of 0.3 keeps 70 percent of the new colour and 30 percent of the picture behind it. Code
// that changes the blend state directly on the device would leave blendOn_ stale and make later
// calls skip needed changes.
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

// Only depth writing is switched here; the depth test stays as it is, so blended things drawn
// without depth writes are still hidden by nearer solid ones.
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
    // The device no longer holds a star material, so the next setStarColour must send its own even
    // if the colour equals the last one.
    colourValid_ = false;
}

// Skips the device call when consecutive objects share a colour. Nearly all of the colour goes
// into the ambient part, 0.9 against 0.0005 diffuse, so the material hardly reacts to the
// direction of the light.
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

// Binds a mesh by number and remembers it, so runs of objects with the same mesh bind once.
// Numbers 1 to 4 are the spheres, and 6 and 8 are the faces and the edges of the same volume
// sphere. Whoever binds buffers without going through here must set currentMesh_ to -1, or the
// next setMesh may skip a bind that is needed.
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

// Draws one frame. The cached render states are reset first, then the passes run from the
// background forward, with captions last. Most passes rely on the culling and depth state they
// find, so a pass that changes them puts them back before it ends.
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
    // The sky box takes over the background, so with one present startDrawing is handed the depth
    // buffer flag alone. The setting, the texture and the mesh must all be there.
    const bool sky = viewerSettings.getBool(BoolSetting::showSkybox) && skyTexture && shapes && shapes->sky;
    if (failed(startDrawing(sky ? D3DCLEAR_ZBUFFER : 0)) || !device)
        return;
    // 5.
    blendOn_ = true;
    // The cached flag was set to the opposite value just before, so this call cannot return early
    // and the device really receives the state. The depth write flag below is primed the same way.
    setBlend(false);
    depthWriteOn_ = false;
    setDepthWrite(true);
    // No mesh has number -1, so the first setMesh of the frame always binds.
    currentMesh_ = -1;
    colourValid_ = false;
    refreshLabelFlags();
    haloBaseSize_ = map_->starSize.z * 4.0f;
    alternativeLabels_ = viewerSettings.getBool(BoolSetting::showAlternativeLabels);
    // Lets drawInterleaved find out whether the axes and raster have been drawn yet in this frame.
    axesDrawn_ = false;
    // Refilled by drawObject. Because this comes after the early returns, a frame that could not
    // start keeps the list of the previous one.
    drawnObjects.clear();
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    if (sky)
        drawSkyBox();
    // 7.
    if (scene.stats.phaseLines > 0 && viewerSettings.getBool(BoolSetting::showLines))
        drawLines();
    // 8.
    if (shapes) {
        // Without filled volumes, each kind of thing gets its own pass and the depth buffer sorts
        // the solid ones. Filled volumes are blended, so the objects behind, inside and before
        // them have to be drawn in that order, which needs a single mixed walk.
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

// Draws the box around the eye with its own projection and without depth writes, so everything
// drawn later covers it whatever its distance. Projection, texture, addressing, depth writes and
// culling are put back at the end.
void MapViewer::drawSkyBox()
{
    device->setTransform(D3DTS_PROJECTION, matrixPerspectiveFovLH(Pi / 4.0f, aspect, 0.01f, 10000.0f));
    Matrix world = skyRotation_;
    // The fourth row is the translation. Moving the box along with the eye keeps the viewer at its
    // centre, so only rotation changes what is seen of it.
    world.m[3][0] = eye.x;
    world.m[3][1] = eye.y;
    world.m[3][2] = eye.z;
    device->setTransform(D3DTS_WORLD, world);
    device->setTexture(0, skyTexture.get());
    // With wrapping, filtering at a texture border would mix in texels from the opposite border
    // and show as seams between the faces.
    device->setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    const float s = map_->skyboxBrightness;
    // With no diffuse part the sky shows the same brightness on all faces, whatever the direction
    // of the light.
    setMaterial(rgb(0, 0, 0, s), rgb(s, s, s, s));
    // The camera is inside the box and sees the inner faces, so culling is the reverse of that
    // used for the star meshes.
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    setDepthWrite(false);
    shapes->sky->bind();
    shapes->sky->draw();
    // The box was bound without setMesh, so the cached mesh number no longer holds.
    currentMesh_ = -1;
    device->setTransform(D3DTS_PROJECTION, projection);
    device->setTexture(0, nullptr);
    device->setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device->setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    setDepthWrite(true);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// Draws the lines of the current phase one at a time in world coordinates. Brightness scales the
// colour but leaves the transparency alone. Blending is still on when this returns, so the next
// pass has to choose its own setting.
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
        // The segment has just been replaced, so the cached number is dropped to make setMesh bind
        // the line again for each one.
        currentMesh_ = -1;
        setMesh(7);
        line->draw();
    }
}

void MapViewer::drawAxesAndRaster()
{
    // Set even when both settings turn out to be off, so the interleaved walk asks for the axes
    // and raster once at most.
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
        // These lines are drawn under the identity matrix set for the raster, not under
        // axesWorld_.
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

// Collects the uplines of all visible objects into one batch with a single material. The
// interleaved path does not use this; there each object draws its own drop line, so that it sorts
// with the volumes.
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

// Draws the generated stars that prepare found to be no larger than one pixel. The larger ones are
// in the depth buckets and come out of drawObject as meshes.
void MapViewer::drawSceneryPoints()
{
    if (!scene.sceneryPoints || !points)
        return;
    setBlend(true);
    const Vec3& s = map_->sceneryColor;
    setMaterial(rgb(s.x, s.y, s.z, 0.5f), rgb(s.x, s.y, s.z, 0.5f));
    device->setRenderState(D3DRS_POINTSPRITEENABLE, 0);
    // drawStarClouds leaves point scaling on, so it is switched off here; otherwise the size of
    // 1.0 below would not mean one pixel.
    device->setRenderState(D3DRS_POINTSCALEENABLE, 0);
    // Render states take an integer, so a float is handed over as its bit pattern.
    device->setRenderState(D3DRS_POINTSIZE, floatBits(1.0f));
    device->setTransform(D3DTS_WORLD, Matrix::identity());
    points->bind();
    points->begin();
    for (size_t i = 0; i < scenery.starCount(); ++i) {
        const SceneryStar& star = scenery.star(i);
        // This limit is the exact complement of the test in prepare, so no star is drawn both as a
        // point and as a mesh, and none is lost between the two.
        if (star.hasFlag(FlagVisible) && star.node.pixelRadius <= 1.0f)
            points->add(star.position);
    }
    points->finish();
    currentMesh_ = -1;
    setBlend(false);
}

// Draws ordinary cloud points as textured sprites that shrink with distance, then the giants as
// camera-facing quads with the same texture. Needs shapes to be set, which render checks. Depth
// writes stay off so the clouds do not hide one another or what follows.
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
    // The three factors weigh a constant, the distance and its square. At distance 1 they add up
    // to 0.61, so a size of 0.0575 in a viewport 1000 pixels high gives about 74 pixels; at
    // distance 2 the sum is 2.21 and the sprite about 39 pixels.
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
        // The quad must show from whichever side it faces the camera, so culling is off while the
        // giants are drawn.
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        const Vec3& c = map_->sceneryColor;
        setMaterial(rgb(0.75f * c.x * 0.0005f, 0.75f * c.y * 0.0005f, 0.7725f * c.z * 0.0005f),
                    rgb(0.75f * c.x * 0.9f, 0.75f * c.y * 0.9f, 0.7725f * c.z * 0.9f));
        for (const CloudPoint& p : scenery.clouds()) {
            if ((p.flags & CloudPoint::FlagVisible) && (p.flags & CloudPoint::FlagGiant)) {
                device->setTransform(D3DTS_WORLD, billboardAt(map_->cloudSize, p.position));
                shapes->ground->draw();
            }
        }
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    device->setTexture(0, nullptr);
    setDepthWrite(true);
    setBlend(false);
    // The white cloud light was only for this pass; the later ones expect light0 in slot 0.
    device->setLight(0, light0);
}

// Draws one object from the depth walk: a compass mark as text, anything else as a mesh. A label
// follows its object at once, so nearer objects drawn later can still cover it. Depth writes must
// be on when this is called, as the text parts switch them back on.
void MapViewer::drawObject(StellarObject& object)
{
    DepthNode& node = object.node;
    if (object.marker == StyleCompass) {
        if (!labels)
            return;
        setDepthWrite(false);
        // For compass marks prepare stores a text size class from 0 to 7 in pixelRadius, not a
        // radius.
        const int cls = int(node.pixelRadius);
        labels->drawLabelText(false, Text(object.displayName()), int(node.screenX),
                              int(node.screenY) - labels->classLineHeight(cls) / 2, cls, 0x80565684u, false, true);
        setDepthWrite(true);
        return;
    }
    setStarColour(object.isFake() ? object.packedColour : objectColour(object));
    // Mesh detail follows the size on screen: a radius of 7 pixels gives number 2, which setMesh
    // turns into spheres[1].
    setMesh(object.marker == StyleIrregular ? 5 : starMeshIndex(int(node.pixelRadius)));
    const Vec3 at = ScenePreparation::drawingPosition(object, eye);
    device->setTransform(D3DTS_WORLD, makeScaleTranslate(node.drawnSize, at));
    // Relies on the setMesh call above having stored the number, so every value other than 0 and 5
    // has to be a sphere number from 1 to 4.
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
    // Keeps a plain pointer with the screen position, so an entry is only good while the map still
    // owns the object. Entries stand in drawing order; after a plain depth walk the nearer objects
    // come later.
    if (!object.isFake())
        drawnObjects.push_back(DrawnObject{&object, int(node.screenX), int(node.screenY), int(node.pixelRadius)});
    if (!object.isFake() && labelsOn && node.hasFlag(FlagLabelledInView))
        drawObjectLabel(object);
}

void MapViewer::drawObjectLabel(StellarObject& object)
{
    if (!labels)
        return;
    // Text that wrote depth would block things drawn after it, even where its letters are
    // transparent.
    setDepthWrite(false);
    labels->drawObjectLabel(object, alternativeLabels_ ? 1 : 0);
    setDepthWrite(true);
}

// Walks the buckets from far to near. The solid meshes would come out right in any order, but the
// labels drawn in between need this one.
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

// Scales the three axis rows of the camera-facing matrix and replaces its translation row, so the
// size does not affect the position.
Matrix MapViewer::billboardAt(float size, const Vec3& at) const
{
    Matrix w = billboard;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            w.m[i][j] *= size;
    w.m[3][0] = at.x;
    w.m[3][1] = at.y;
    w.m[3][2] = at.z;
    return w;
}

// The diffuse part is a fixed 1 percent, while ambientShare separates bright edges (1.0) from dim
// filled shells (0.25). With volumeBrightness 0.5, f is 1.5, so a colour part of 0.8 gives ambient
// 1.2 for edges and 0.3 for a shell. The transparency is passed through unscaled.
void MapViewer::setVolumeMaterial(const RGBA& c, float ambientShare)
{
    const float f = 3.0f * volumeBrightness;
    setMaterial(rgb(0.01f * f * c.r, 0.01f * f * c.g, 0.01f * f * c.b, c.a),
                rgb(ambientShare * f * c.r, ambientShare * f * c.g, ambientShare * f * c.b, c.a));
}

// Draws one halo and expects the caller to have bound mesh 9 and haloTexture, with blending on,
// depth writes off and culling off. drawHalos does this once for all objects, drawInterleaved for
// each object.
void MapViewer::drawHalo(StellarObject& object)
{
    const DepthNode& node = object.node;
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    float size = haloBaseSize_ * node.drawnSize;
    const bool isMarked = node.hasFlag(FlagMarked);
    // Marked objects pulse: a clock value of 0.5 enlarges the halo 2.1 times, and without input
    // devices the factor stays at 1.29.
    if (isMarked)
        size *= 1.2f + 1.8f * (devices ? devices->clock.pulseFast : 0.05f);
    if (node.hasFlag(FlagSpecial)) {
        const float q = devices ? devices->clock.pulseSlow : 0.05f;
        // The character code of the name's first letter shifts the phase, so names with different
        // first letters run through the colours out of step.
        const float a = 2.0f * Pi * q + float(static_cast<unsigned char>(object.displayName()[0]));
        Material m;
        m.diffuse = rgb(0.0f, 0.0f, 0.0f);
        // Three cosines a third of a turn apart keep each channel between 0.75 and 1.0, so the
        // halo drifts through pale tints without going dark.
        m.ambient = rgb(0.875f + 0.125f * std::cos(a), 0.875f + 0.125f * std::cos(a + 2.0f * Pi / 3.0f),
                        0.875f + 0.125f * std::cos(a + 4.0f * Pi / 3.0f));
        device->setMaterial(m);
        // This material went straight to the device, so the cached star colour must not be trusted
        // for the next halo.
        colourValid_ = false;
    } else {
        setStarColour(objectColour(object));
    }
    if (isMarked && rayedHaloTexture)
        device->setTexture(0, rayedHaloTexture.get());
    // Uses the same shifted position as the star's mesh, so the halo lies in a plane through the
    // centre of the drawn star.
    device->setTransform(D3DTS_WORLD, billboardAt(size, ScenePreparation::drawingPosition(object, eye)));
    shapes->ground->draw();
    // The next halo counts on the plain texture being bound.
    if (isMarked && rayedHaloTexture)
        device->setTexture(0, haloTexture.get());
}

// Draws the halos after all objects, blended and from far to near. Solid stars have already
// written their depth, so a halo behind a nearer star stays hidden.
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

// Draws only the edges of the visible volumes, which is why map order is enough and no sorting is
// done.
void MapViewer::drawWireVolumes()
{
    if (!viewerSettings.getBool(BoolSetting::showVolumes) || map_->volumes.empty() || !shapes->volumeSphere)
        return;
    setBlend(true);
    setMesh(8);
    Light volumeLight = light0;
    // Volumes are lit from the wandering direction instead of the camera light; light0 is put back
    // after the loop.
    volumeLight.direction = Vector3{wanderingLight.x, wanderingLight.y, wanderingLight.z};
    device->setLight(0, volumeLight);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    for (const auto& v : map_->volumes) {
        if (!v->node.hasFlag(FlagVisible))
            continue;
        setVolumeMaterial(v->colour, 1.0f);
        device->setTransform(D3DTS_WORLD, makeWorld(v->axes, v->rotation, v->orientation, v->centre));
        shapes->volumeSphere->drawEdges();
    }
    device->setLight(0, light0);
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// Draws volumes and objects in one walk from far to near. A volume with assigned objects comes out
// as edges, far shell, its objects, then near shell, so the objects appear to be inside the tinted
// sphere. Those objects are skipped when the walk reaches their own nodes.
void MapViewer::drawInterleaved()
{
    drawSceneryPoints();
    device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    setBlend(false);
    // During the walk a pixel at exactly the depth already stored is rejected. The usual
    // comparison must come back at the end, since other passes run with it.
    device->setRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // Draws an object with its drop line and halo together, so they all take the object's place in
    // the order. It sets blending and culling itself, because it is called from between volume
    // shells that leave both changed.
    auto drawSingle = [&](StellarObject& object) {
        setBlend(false);
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        drawObject(object);
        if (object.isFake() || object.marker == StyleCompass)
            return;
        // An object lying in the plane y = 0 would have a drop line of no length.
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
            // Puts the raster plane into the order: volumes on the far side of it come first, then
            // the plane, then those on the eye's side. With the eye at y = 2, a volume at y = -1
            // gives -2 and is drawn without it, while one at y = 0.5 gives 1 and has the plane
            // drawn first. This must precede the volume's own states, which drawAxesAndRaster
            // overwrites.
            if (!axesDrawn_ && eye.y * v.centre.y >= 0.0f)
                drawAxesAndRaster();
            setBlend(true);
            setVolumeMaterial(v.colour, 1.0f);
            const Matrix world = makeWorld(v.axes, v.rotation, v.orientation, v.centre);
            device->setTransform(D3DTS_WORLD, world);
            setMesh(8);
            shapes->volumeSphere->drawEdges();
            if (v.assignedCount > 0) {
                // The shrinking is on the left of the product, so it acts in the sphere's own
                // space and leaves the centre where it is. The shell lies just inside the edges
                // and does not compete with them in depth.
                const Matrix inner = makeScaling(0.99f, 0.99f, 0.99f) * world;
                device->setTransform(D3DTS_WORLD, inner);
                setVolumeMaterial(v.colour, 0.25f);
                // This culling leaves the half of the shell facing away from the viewer, the
                // background for the contents; the second draw uses the opposite culling for the
                // near half.
                device->setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
                setDepthWrite(false);
                setMesh(6);
                shapes->volumeSphere->draw();
                setDepthWrite(true);
                // Contents come in map order, not by distance; the depth buffer sorts their solid
                // meshes.
                for (const auto& o : map_->stellarObjects)
                    if (o->containingVolume == &v && o->hasFlag(FlagVisible))
                        drawSingle(*o);
                // drawSingle has changed blending, material, transform and mesh, so everything is
                // set again for the near half.
                setBlend(true);
                setVolumeMaterial(v.colour, 0.25f);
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
        // Any node that is not a volume belongs to a StellarObject here, including scenery stars
        // and compass marks.
        StellarObject& object = *static_cast<StellarObject*>(node.owner());
        const Volume* in = object.containingVolume;
        bool inEnabled = false;
        if (in) {
            // Volumes beyond the end of volumeEnabled count as enabled, the same rule that prepare
            // uses.
            for (size_t i = 0; i < map_->volumes.size(); ++i)
                if (map_->volumes[i].get() == in)
                    inEnabled = i >= scene.volumeEnabled.size() || scene.volumeEnabled[i];
        }
        // Must stay the counterpart of the volume branch above. An object is drawn here only if
        // its volume will not draw it: there is none, or it is disabled, has no assigned objects
        // or is not visible. If the two drift apart, objects appear twice or vanish.
        if (in == nullptr || !inEnabled || in->assignedCount == 0 || !in->node.hasFlag(FlagVisible))
            drawSingle(object);
    });
    device->setRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // Covers the case where no volume on the eye's side of the plane came up during the walk.
    if (!axesDrawn_)
        drawAxesAndRaster();
}

// Finds the cell of the n by n raster under the mouse and shows it as a pulsing cube with its
// number above. While the left button is held the last cell stays selected, as the lookup is
// skipped.
void MapViewer::drawClusterGrid()
{
    const int n = clusterCount;
    CanvasInputDevices* devices = CanvasInputDevices::of(input.get());
    if (devices && !devices->mouse.leftDown) {
        // The mouse point at depth 0, back into the scene.
        Matrix inverse;
        if (matrixInverse(viewProj, inverse)) {
            // Turns pixels into the range -1 to 1 with y pointing up. In a window 800 pixels wide,
            // a cursor at x = 600 gives (600 - 400) / 400 = 0.5.
            const float nx = (float(devices->mouse.cursorX) - halfWidthF) / halfWidthF;
            const float ny = (halfHeightF - float(devices->mouse.cursorY)) / halfHeightF;
            // The point is the row vector (nx, ny, 0, 1), so the third matrix row drops out. The
            // result has to be divided by w, and a w of zero yields no point.
            const float w = nx * inverse.m[0][3] + ny * inverse.m[1][3] + inverse.m[3][3];
            if (w != 0.0f) {
                const Vec3 p{(nx * inverse.m[0][0] + ny * inverse.m[1][0] + inverse.m[3][0]) / w,
                             (nx * inverse.m[0][1] + ny * inverse.m[1][1] + inverse.m[3][1]) / w,
                             (nx * inverse.m[0][2] + ny * inverse.m[1][2] + inverse.m[3][2]) / w};
                int ix = 0, iz = 0;
                // A miss leaves the whole function, so no cube is drawn, while clusterUnderMouse
                // keeps its last value.
                if (!pickClusterCell(eye, p, n, ix, iz))
                    return;
                clusterCellX = ix;
                clusterCellZ = iz;
                // The table starts with the row of highest z, so iz is turned round: with n = 8,
                // cell (3, 0) is entry 7 * 8 + 3 = 59.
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
    // The cell indices count from the corner, while the raster is centred on the origin. With n =
    // 8 and a width of 10, cell 5 has its centre at (5 - 4 + 0.5) * 10 = 15. Half a width of
    // height puts the cube on the plane.
    const Vec3 centre{(float(clusterCellX - h) + 0.5f) * w, w / 2.0f, (float(clusterCellZ - h) + 0.5f) * w};
    // The factor is half the space diagonal of a cube with edge w, which fits a mesh whose corners
    // lie at distance 1 from its centre.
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
    // The pulse moves the transparency of the faces; a clock value of 0.5 gives 0.75.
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
        // One cell width, projected along the camera's right axis, sets the text size: 120 pixels
        // on screen give class 4, and the class stops at 7.
        const int cls = std::min(7, std::abs(x2 - x1) / 30);
        labels->drawLabelText(false, clusterText, x1, y1, cls, 0xFFFF2020u, true, true);
    }
}

// Draws the map's free-standing labels for the current phase in map order, after all objects.
// Depth writes are off so that overlapping labels do not cut into one another.
void MapViewer::drawSpecialLabels()
{
    if (!labels)
        return;
    setDepthWrite(false);
    for (const auto& l : map_->labels) {
        if (!l->inPhase(phaseMask))
            continue;
        // eyeOffset points away from the scene, so a value of zero or more means the label is
        // level with the camera or behind it, where a projection would give a mirrored position.
        if (dot(l->position - eye, eyeOffset) >= 0.0f)
            continue;
        float nx = 0.0f, ny = 0.0f;
        // The margin of 0.1 keeps labels whose anchor is just off the screen while part of the
        // text may still reach into it.
        if (!projectToNdc(l->position, nx, ny) || std::fabs(nx) > 1.1f || std::fabs(ny) > 1.1f)
            continue;
        // Larger labels use the largest class the renderer has; clamped before the conversion,
        // since a huge size would not fit an int.
        const float scaled = std::clamp(l->size * 10.0f, 0.0f, float(LabelRenderer::ClassCount - 1));
        // A size of 0.34 becomes 3.4 and then class 3, provided the renderer has that many
        // classes.
        const int cls = int(scaled);
        const int x = halfWidthPx + int(std::trunc(nx * halfWidthF));
        const int y = halfHeightPx - int(std::trunc(ny * halfHeightF)) - labels->classLineHeight(cls) / 2;
        // Two independent bits: bit 0 turns centring off and bit 1 raises the text, so a value of
        // 2 is centred and raised.
        const bool centre = (l->alignment & 1) == 0;
        const bool raise = (l->alignment & 2) != 0;
        // Half-transparent black copies one pixel above and below go first, giving the text an
        // edge against bright backgrounds.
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

// Sets volume and pan of the ambient loop from what surrounds the eye, on one call in 40. sound_
// must not be null; render checks it, and also skips the call while muted, which stops the
// countdown.
void MapViewer::ambientSoundUpdate()
{
    if (--ambientCountdown > 0)
        return;
    // Restarted before the setting is tested, so ambience that is switched on may take up to 40
    // calls to be adjusted.
    ambientCountdown = 40;
    if (!viewerSettings.getBool(BoolSetting::playAmbient) || cues[CueHyper] < 0)
        return;
    double sum = 0.0, pan = 0.0;
    int count = 0;
    auto add = [&](const Vec3& p, bool weightedPan) {
        const Vec3 d = p - eye;
        const float d2 = lengthSquared(d);
        // The weight falls with the square root of the distance, hence two roots of the squared
        // distance: 4 units away gives 0.3 / 2 = 0.15. Below 0.1 units it is held at 0.95, which
        // joins the curve almost without a step.
        const double w = d2 < 0.01f ? 0.95 : 0.3 / std::sqrt(std::sqrt(double(d2)));
        Vec3 u = d;
        normalize(u);
        sum += w;
        // The dot product of the unit direction with the camera's right axis runs from -1 on the
        // left to 1 on the right. Scenery pans by its weight, volumes in full.
        pan += (weightedPan ? w : 1.0) * dot(u, right);
        ++count;
    };
    for (const auto& s : map_->sceneryObjects)
        if (s->classKind() != Scenery::KindDiscrete)
            add(s->centre(), true);
    for (size_t i = 0; i < map_->volumes.size(); ++i) {
        const Volume& v = *map_->volumes[i];
        const bool enabled = i >= scene.volumeEnabled.size() || scene.volumeEnabled[i];
        // Only volumes whose centre is within one unit of the eye are heard.
        if (enabled && lengthSquared(v.centre - eye) <= 1.0f)
            add(v.centre, false);
    }
    // With no source near, the map's origin stands in, which also keeps the division by count
    // below from being by zero.
    if (count == 0)
        add(Vec3{}, true);
    // The volume starts at 0.55 and reaches its cap of 0.8 at a weight sum of 1; a single source
    // of weight 0.15 gives about 0.59.
    sound_->setVolume(cues[CueHyper], float(std::min(0.8, sum * 0.25 + 0.55)));
    sound_->setPan(cues[CueHyper], float(pan / count));
}
