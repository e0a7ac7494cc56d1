#pragma once

// What the parts of the GL device share: the state behind a GlDevice (context, program, the
// device states as last set and what of them GL has yet to be told) and the base of every GL
// resource. The device's files include this; nothing outside the device does.

#include "platform/device/Device.h"
#include "platform/device/GlShaders.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <QWindow>

#include <memory>
#include <set>
#include <vector>

// What changed since GL was last told.
enum Dirty : uint32_t {
    DirtyRender = 1u << 0,
    DirtyTransforms = 1u << 1,
    DirtyLight = 1u << 2,
    DirtyTexture = 1u << 3,
    DirtyStream = 1u << 4,
    DirtyIndices = 1u << 5,
    DirtyConstants = 1u << 6,
    DirtyTarget = 1u << 7,
    DirtyAll = 0xFFFFFFFFu,
};

// Colour 0xAARRGGBB as floats r, g, b, a in 0 ... 1.
void colourToFloats(uint32_t c, float out[4]);

class GlResource;
class GlSurface;
class GlTexture;

struct GlProgramUniforms {
    GLint sprite, targetSize, view, viewProj, lighting, hasNormal, lightDirection, lightDiffuse, lightAmbient,
        globalAmbient, pointScale, pointSize, pointMin, pointMax, pointABC, textured, textureOpaque, alphaModulate,
        pointSprite, texture, points;
};

struct PendingRun {
    bool active = false;
    bool indexed = false;
    D3DPrimitiveType type = D3DPT_POINTLIST;
    uint32_t first = 0;
    uint32_t primitiveCount = 0;
    uint32_t minIndex = 0;
    uint32_t vertexCount = 0;
    std::vector<float> instances;
    uint32_t instanceCount = 0;
};

class GlDeviceState {
public:
    QOpenGLContext* context = nullptr;
    std::unique_ptr<QOpenGLContext> ownedContext;
    std::unique_ptr<QOffscreenSurface> offscreen;
    QSurface* surface = nullptr;
    QWindow* window = nullptr;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    QOpenGLFunctions* base = nullptr; // the generic vertex attribute values live here
    std::unique_ptr<QOpenGLFunctions_3_3_Core> functions;
    bool alive = false;
    bool instancing = false;
    bool anisotropy = false;
    float maxAnisotropy = 1.0f;
    float maxPointSize = 1.0f;
    GLint maxTextureSize = 0;
    uint64_t drawCalls = 0;

    PresentParameters params;
    GLuint program = 0;
    GlProgramUniforms u{};
    GLuint vao = 0;
    GLuint spriteVao = 0;
    GLuint spriteBuffer = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceBufferSize = 0;
    GLuint sampler = 0;
    GLuint spriteSampler = 0;

    std::unique_ptr<GlSurface> backBuffer;
    std::unique_ptr<GlSurface> depthBuffer;
    GlSurface* target = nullptr;
    GlSurface* depth = nullptr;
    std::set<GlResource*> resources;

    uint32_t renderStates[RenderStateSlots] = {};
    uint32_t stageStates[TextureStageSlots] = {};
    Matrix world = Matrix::identity();
    Matrix view = Matrix::identity();
    Matrix projection = Matrix::identity();
    Light light;
    bool lightEnabled = false;
    Material material;
    GlTexture* texture = nullptr;
    class GlVertexBuffer* stream = nullptr;
    uint32_t stride = 0;
    class GlIndexBuffer* indices = nullptr;
    uint32_t baseVertex = 0;
    uint32_t fvf = 0;
    bool inScene = false;
    uint32_t dirty = DirtyAll;
    bool constantsFresh = false; // the instance data below matches world and material
    float instance[InstanceFloats] = {};
    int pointSpriteUniform = -1;
    PendingRun pending;

    bool makeCurrent()
    {
        if (!alive)
            return false;
        if (QOpenGLContext::currentContext() == context)
            return true;
        return context->makeCurrent(surface);
    }
    void flush();
    void applyState(D3DPrimitiveType type);
    void issue(const PendingRun& run, bool instanced);
    void updateInstance();
    void bindTarget();
    // Reads the point size range, the texture size limit and anisotropic filtering from GL.
    void readLimits();
    uint32_t targetWidth() const;
    uint32_t targetHeight() const;
};

// Every GL object of the device registers here, so that a device that goes first can delete
// them while its context is still there.
class GlResource {
public:
    explicit GlResource(GlDeviceState* s) : state(s) { state->resources.insert(this); }
    virtual ~GlResource()
    {
        if (state)
            state->resources.erase(this);
    }
    // Frees the GL objects (the context is current, or gone when `contextAlive` is false).
    virtual void releaseGl(bool contextAlive) = 0;
    void orphan(bool contextAlive)
    {
        releaseGl(contextAlive);
        state = nullptr;
    }
    bool usable() const { return state != nullptr && state->alive && state->makeCurrent(); }

    GlDeviceState* state;
};
