#include "platform/device/GlDevice.h"

#include "platform/device/GlShaders.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr GLenum MaxAnisotropyParameter = 0x84FE;     // GL_TEXTURE_MAX_ANISOTROPY
constexpr GLenum MaxAnisotropyLimit = 0x84FF;         // GL_MAX_TEXTURE_MAX_ANISOTROPY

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

GLenum glPrimitive(D3DPrimitiveType t)
{
    switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

GLenum glBlend(uint32_t b)
{
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum glCompare(uint32_t c)
{
    switch (c) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    case D3DCMP_ALWAYS: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

void colourToFloats(uint32_t c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// Rows of the inverse transpose of the upper 3 x 3 of a row-vector world matrix.
void normalMatrix(const Matrix& w, float rows[12])
{
    const float(*m)[4] = w.m;
    float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    float c10 = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    float c11 = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    float c12 = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    float c20 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    float c21 = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    float c22 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    float k = det != 0.0f ? 1.0f / det : 0.0f;
    // The inverse is the transposed cofactor matrix over the determinant, so its transpose is
    // the cofactor matrix itself.
    float r[12] = {c00 * k, c01 * k, c02 * k, 0, c10 * k, c11 * k, c12 * k, 0, c20 * k, c21 * k, c22 * k, 0};
    std::memcpy(rows, r, sizeof r);
}

} // namespace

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

// Vertex and index buffers keep a copy of their contents: locking hands out that copy, unlocking
// sends it to GL.
class GlBuffer : public GlResource {
public:
    GlBuffer(GlDeviceState* s, uint32_t length) : GlResource(s), data_(length) { state->gl->glGenBuffers(1, &name); }
    ~GlBuffer() override
    {
        if (usable())
            GlBuffer::releaseGl(true);
    }
    void releaseGl(bool contextAlive) override
    {
        if (contextAlive && name)
            state->gl->glDeleteBuffers(1, &name);
        name = 0;
    }

    GLuint name = 0;

protected:
    // Hands out the copy from `offset` (drawing what is pending first).
    HResult beginLock(uint32_t offset, uint32_t size, void** data)
    {
        if (locked_ || !bufferLockInside(offset, size, data_.size()))
            return D3DERR_INVALIDCALL;
        if (state)
            state->flush();
        locked_ = true;
        *data = data_.data() + offset;
        return D3D_OK;
    }
    // Ends the lock; D3D_OK when the copy is to be sent to GL now.
    HResult endLock()
    {
        if (!locked_)
            return D3DERR_INVALIDCALL;
        locked_ = false;
        if (!usable())
            return D3DERR_DEVICELOST;
        return D3D_OK;
    }

    std::vector<uint8_t> data_;
    bool locked_ = false;
};

class GlVertexBuffer : public VertexBuffer, public GlBuffer {
public:
    GlVertexBuffer(GlDeviceState* s, uint32_t length, uint32_t fvf) : GlBuffer(s, length), fvf_(fvf)
    {
        state->gl->glBindBuffer(GL_ARRAY_BUFFER, name);
        state->gl->glBufferData(GL_ARRAY_BUFFER, length, nullptr, GL_DYNAMIC_DRAW);
    }
    ~GlVertexBuffer() override
    {
        if (state && state->stream == this)
            state->flush(), state->stream = nullptr;
    }
    HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        HResult r = beginLock(offset, size, data);
        if (r != D3D_OK)
            return r;
        lockOffset_ = offset;
        lockSize_ = size == 0 ? static_cast<uint32_t>(data_.size()) - offset : size;
        return D3D_OK;
    }
    HResult unlock() override
    {
        HResult r = endLock();
        if (r != D3D_OK)
            return r;
        auto* gl = state->gl;
        gl->glBindBuffer(GL_ARRAY_BUFFER, name);
        if (lockOffset_ == 0 && lockSize_ == data_.size())
            gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size()), data_.data(), GL_DYNAMIC_DRAW);
        else
            gl->glBufferSubData(GL_ARRAY_BUFFER, lockOffset_, lockSize_, data_.data() + lockOffset_);
        state->dirty |= DirtyStream;
        return D3D_OK;
    }
    uint32_t length() const override { return static_cast<uint32_t>(data_.size()); }
    uint32_t fvf() const override { return fvf_; }

private:
    uint32_t fvf_;
    uint32_t lockOffset_ = 0;
    uint32_t lockSize_ = 0;
};

class GlIndexBuffer : public IndexBuffer, public GlBuffer {
public:
    GlIndexBuffer(GlDeviceState* s, uint32_t length) : GlBuffer(s, length)
    {
        state->gl->glBindVertexArray(state->vao);
        state->gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        state->gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, length, nullptr, GL_STATIC_DRAW);
        state->dirty |= DirtyIndices;
    }
    ~GlIndexBuffer() override
    {
        if (state && state->indices == this)
            state->flush(), state->indices = nullptr;
    }
    HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        return beginLock(offset, size, data);
    }
    HResult unlock() override
    {
        HResult r = endLock();
        if (r != D3D_OK)
            return r;
        state->gl->glBindVertexArray(state->vao);
        state->gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        state->gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size()), data_.data(),
                                GL_STATIC_DRAW);
        state->dirty |= DirtyIndices;
        return D3D_OK;
    }
    uint32_t length() const override { return static_cast<uint32_t>(data_.size()); }
};

// A surface: the back buffer, the depth buffer, a stand-alone target or a level of a texture.
// Colour surfaces are drawn into through a framebuffer object of their own.
class GlSurface : public Surface, public GlResource {
public:
    enum Kind { Colour, Depth, TextureLevel };

    GlSurface(GlDeviceState* s, Kind kind, uint32_t width, uint32_t height, D3DFormat format, uint32_t usage,
              GlTexture* owner = nullptr, uint32_t level = 0)
        : GlResource(s), kind(kind), width(width), height(height), format(format), usage(usage), owner(owner),
          level(level)
    {
        auto* gl = state->gl;
        if (kind != TextureLevel) {
            gl->glGenRenderbuffers(1, &renderbuffer);
            gl->glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
            gl->glRenderbufferStorage(GL_RENDERBUFFER, kind == Depth ? GL_DEPTH24_STENCIL8 : GL_RGBA8,
                                      static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        }
    }
    ~GlSurface() override
    {
        if (state) {
            if (state->target == this || state->depth == this)
                state->flush();
            if (state->target == this)
                state->target = state->backBuffer.get() != this ? state->backBuffer.get() : nullptr,
                state->dirty |= DirtyTarget;
            if (state->depth == this)
                state->depth = nullptr, state->dirty |= DirtyTarget;
        }
        if (usable())
            releaseGl(true);
    }
    void releaseGl(bool contextAlive) override
    {
        if (contextAlive) {
            if (framebuffer)
                state->gl->glDeleteFramebuffers(1, &framebuffer);
            if (renderbuffer)
                state->gl->glDeleteRenderbuffers(1, &renderbuffer);
        }
        framebuffer = renderbuffer = 0;
    }
    HResult getDesc(SurfaceDesc& desc) const override
    {
        desc.format = format;
        desc.type = D3DRTYPE_SURFACE;
        desc.usage = usage;
        desc.pool = D3DPOOL_DEFAULT;
        desc.width = width;
        desc.height = height;
        desc.size = width * height * 4;
        return D3D_OK;
    }
    HResult lockRect(LockedRect& locked, const Rect* rect, uint32_t flags) override;
    HResult unlockRect() override;

    // The framebuffer that draws into this surface (colour only; depth is attached when bound).
    GLuint fbo();
    void readPixels(uint32_t* out);

    Kind kind;
    uint32_t width;
    uint32_t height;
    D3DFormat format;
    uint32_t usage;
    GlTexture* owner;
    uint32_t level;
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    GLuint attachedDepth = 0;
    std::vector<uint32_t> lockCopy;
    bool locked = false;
    bool lockedReadOnly = false;
};

class GlTexture : public Texture, public GlResource {
public:
    GlTexture(GlDeviceState* s, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
              D3DPool pool)
        : GlResource(s), format(format), usage(usage), pool(pool)
    {
        auto* gl = state->gl;
        gl->glGenTextures(1, &name);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, name);
        for (uint32_t l = 0; l < levels; ++l) {
            gl->glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), GL_RGBA8, static_cast<GLsizei>(width),
                             static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            surfaces.push_back(std::make_unique<GlSurface>(s, GlSurface::TextureLevel, width, height, format, usage,
                                                           this, l));
            shadows.emplace_back();
            width = std::max(1u, width / 2);
            height = std::max(1u, height / 2);
        }
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
        state->dirty |= DirtyTexture;
    }
    ~GlTexture() override
    {
        if (state && state->texture == this)
            state->flush(), state->texture = nullptr, state->dirty |= DirtyTexture;
        surfaces.clear();
        if (usable())
            releaseGl(true);
    }
    void releaseGl(bool contextAlive) override
    {
        if (contextAlive && name)
            state->gl->glDeleteTextures(1, &name);
        name = 0;
    }
    uint32_t levelCount() const override { return static_cast<uint32_t>(surfaces.size()); }
    HResult getLevelDesc(uint32_t level, SurfaceDesc& desc) const override
    {
        if (level >= surfaces.size())
            return D3DERR_INVALIDCALL;
        surfaces[level]->getDesc(desc);
        desc.type = D3DRTYPE_SURFACE;
        desc.pool = pool;
        return D3D_OK;
    }
    HResult lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override
    {
        if (level >= surfaces.size())
            return D3DERR_INVALIDCALL;
        return surfaces[level]->lockRect(locked, rect, flags);
    }
    HResult unlockRect(uint32_t level) override
    {
        if (level >= surfaces.size())
            return D3DERR_INVALIDCALL;
        return surfaces[level]->unlockRect();
    }
    HResult getSurfaceLevel(uint32_t level, Surface** surface) override
    {
        if (level >= surfaces.size())
            return D3DERR_INVALIDCALL;
        *surface = surfaces[level].get();
        return D3D_OK;
    }

    GLuint name = 0;
    D3DFormat format;
    uint32_t usage;
    D3DPool pool;
    std::vector<std::unique_ptr<GlSurface>> surfaces;
    std::vector<bool> shadows; // whether a level has been given contents
};

GLuint GlSurface::fbo()
{
    if (framebuffer || kind == Depth)
        return framebuffer;
    auto* gl = state->gl;
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (kind == TextureLevel)
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, owner->name,
                                   static_cast<GLint>(level));
    else
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    return framebuffer;
}

void GlSurface::readPixels(uint32_t* out)
{
    auto* gl = state->gl;
    if (kind == TextureLevel) {
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, owner->name);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl->glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE, out);
        state->dirty |= DirtyTexture;
        return;
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, out);
    state->dirty |= DirtyTarget;
}

HResult GlSurface::lockRect(LockedRect& out, const Rect* rect, uint32_t flags)
{
    if (kind == Depth || locked)
        return D3DERR_INVALIDCALL;
    Rect r;
    if (!surfaceLockArea(rect, width, height, r))
        return D3DERR_INVALIDCALL;
    if (!usable())
        return D3DERR_DEVICELOST;
    state->flush();
    lockCopy.assign(static_cast<size_t>(width) * height, 0);
    // A texture level that was never given contents need not be read.
    bool defined = kind != TextureLevel || owner->shadows[level] || (usage & D3DUSAGE_RENDERTARGET);
    if (defined)
        readPixels(lockCopy.data());
    locked = true;
    lockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
    out.pitch = int32_t(width * 4);
    out.bits = lockCopy.data() + static_cast<size_t>(r.top) * width + r.left;
    return D3D_OK;
}

HResult GlSurface::unlockRect()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    if (!lockedReadOnly && usable()) {
        auto* gl = state->gl;
        if (kind == TextureLevel) {
            gl->glActiveTexture(GL_TEXTURE0);
            gl->glBindTexture(GL_TEXTURE_2D, owner->name);
            gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl->glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(width),
                                static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, lockCopy.data());
            owner->shadows[level] = true;
            state->dirty |= DirtyTexture;
        } else {
            // Writing into a render surface: draw the copy in through a temporary texture.
            GLuint t = 0;
            gl->glGenTextures(1, &t);
            gl->glBindTexture(GL_TEXTURE_2D, t);
            gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                             GL_BGRA, GL_UNSIGNED_BYTE, lockCopy.data());
            GLuint f = 0;
            gl->glGenFramebuffers(1, &f);
            gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, f);
            gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
            gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo());
            gl->glBlitFramebuffer(0, 0, GLint(width), GLint(height), 0, 0, GLint(width), GLint(height),
                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
            gl->glDeleteFramebuffers(1, &f);
            gl->glDeleteTextures(1, &t);
            state->dirty |= DirtyTarget | DirtyTexture;
        }
    }
    lockCopy.clear();
    lockCopy.shrink_to_fit();
    return D3D_OK;
}

// Screen-space quads, collected between begin and end and drawn in runs of one texture.
class GlSprite : public Sprite, public GlResource {
public:
    explicit GlSprite(GlDeviceState* s) : GlResource(s) {}
    ~GlSprite() override = default;
    void releaseGl(bool) override {}

    HResult begin() override
    {
        if (open_)
            return D3DERR_INVALIDCALL;
        if (!usable())
            return D3DERR_DEVICELOST;
        state->flush();
        open_ = true;
        return D3D_OK;
    }
    HResult draw(Texture* texture, const Rect* source, const float* scaling, const float* rotationCentre,
                 float rotation, const float* translation, uint32_t colour) override
    {
        // M = scaling, then the rotation about the centre, then the translation.
        float sx = scaling ? scaling[0] : 1.0f, sy = scaling ? scaling[1] : 1.0f;
        float cx = rotationCentre ? rotationCentre[0] : 0.0f, cy = rotationCentre ? rotationCentre[1] : 0.0f;
        float tx = translation ? translation[0] : 0.0f, ty = translation ? translation[1] : 0.0f;
        float c = std::cos(rotation), s = std::sin(rotation);
        Matrix m = Matrix::identity();
        m.m[0][0] = sx * c;
        m.m[0][1] = sx * s;
        m.m[1][0] = -sy * s;
        m.m[1][1] = sy * c;
        m.m[3][0] = cx - cx * c + cy * s + tx;
        m.m[3][1] = cy - cx * s - cy * c + ty;
        return drawTransform(texture, source, m, colour);
    }
    HResult drawTransform(Texture* texture, const Rect* source, const Matrix& t, uint32_t colour) override
    {
        if (!open_ || texture == nullptr)
            return D3DERR_INVALIDCALL;
        auto* tex = static_cast<GlTexture*>(texture);
        if (tex != texture_)
            flushQuads();
        texture_ = tex;
        float tw = float(tex->surfaces[0]->width), th = float(tex->surfaces[0]->height);
        Rect r = source ? *source : Rect{0, 0, int32_t(tw), int32_t(th)};
        float w = float(r.width()), h = float(r.height());
        float rgba[4];
        colourToFloats(colour, rgba);
        const float corners[6][2] = {{0, 0}, {w, 0}, {0, h}, {w, 0}, {w, h}, {0, h}};
        for (const auto& p : corners) {
            float x = p[0] * t.m[0][0] + p[1] * t.m[1][0] + t.m[3][0];
            float y = p[0] * t.m[0][1] + p[1] * t.m[1][1] + t.m[3][1];
            float u = (r.left + p[0]) / tw, v = (r.top + p[1]) / th;
            const float vertex[9] = {x, y, 0.0f, u, v, rgba[0], rgba[1], rgba[2], rgba[3]};
            quads_.insert(quads_.end(), vertex, vertex + 9);
        }
        return D3D_OK;
    }
    HResult end() override
    {
        if (!open_)
            return D3DERR_INVALIDCALL;
        flushQuads();
        open_ = false;
        texture_ = nullptr;
        return D3D_OK;
    }

private:
    void flushQuads()
    {
        if (quads_.empty() || !usable()) {
            quads_.clear();
            return;
        }
        auto* gl = state->gl;
        state->bindTarget();
        gl->glUseProgram(state->program);
        gl->glBindVertexArray(state->spriteVao);
        gl->glBindBuffer(GL_ARRAY_BUFFER, state->spriteBuffer);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
        gl->glDisable(GL_DEPTH_TEST);
        gl->glDepthMask(GL_FALSE);
        gl->glDisable(GL_CULL_FACE);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, texture_->name);
        gl->glBindSampler(0, state->spriteSampler);
        gl->glUniform1i(state->u.sprite, 1);
        gl->glUniform2f(state->u.targetSize, float(state->targetWidth()), float(state->targetHeight()));
        gl->glUniform1i(state->u.textured, 1);
        gl->glUniform1i(state->u.textureOpaque, formatHasAlpha(texture_->format) ? 0 : 1);
        gl->glUniform1i(state->u.alphaModulate, 1);
        gl->glUniform1i(state->u.pointSprite, 0);
        gl->glUniform1i(state->u.points, 0);
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads_.size() / 9));
        ++state->drawCalls;
        gl->glUniform1i(state->u.sprite, 0);
        gl->glBindVertexArray(state->vao);
        state->pointSpriteUniform = -1;
        state->dirty = DirtyAll;
        quads_.clear();
    }

    bool open_ = false;
    GlTexture* texture_ = nullptr;
    std::vector<float> quads_;
};

uint32_t GlDeviceState::targetWidth() const { return target ? target->width : params.backBufferWidth; }
uint32_t GlDeviceState::targetHeight() const { return target ? target->height : params.backBufferHeight; }

void GlDeviceState::bindTarget()
{
    if (!(dirty & DirtyTarget))
        return;
    if (target == nullptr)
        return;
    GLuint f = target->fbo();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, f);
    GLuint d = depth ? depth->renderbuffer : 0;
    if (target->attachedDepth != d) {
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d);
        target->attachedDepth = d;
    }
    gl->glViewport(0, 0, GLsizei(target->width), GLsizei(target->height));
    dirty &= ~DirtyTarget;
}

void GlDeviceState::updateInstance()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            instance[r * 4 + c] = world.m[r][c];
    normalMatrix(world, instance + 16);
    const ColourValue& d = material.diffuse;
    const ColourValue& a = material.ambient;
    float md[8] = {d.r, d.g, d.b, d.a, a.r, a.g, a.b, a.a};
    std::memcpy(instance + 28, md, sizeof md);
    constantsFresh = true;
}

void GlDeviceState::applyState(D3DPrimitiveType type)
{
    bindTarget();
    if (dirty & DirtyRender) {
        const uint32_t* rs = renderStates;
        if (rs[D3DRS_ZENABLE])
            gl->glEnable(GL_DEPTH_TEST);
        else
            gl->glDisable(GL_DEPTH_TEST);
        gl->glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        gl->glDepthFunc(glCompare(rs[D3DRS_ZFUNC]));
        // Clockwise on the screen is counter-clockwise in GL's window coordinates here, which
        // run with the screen's rows.
        gl->glFrontFace(GL_CCW);
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
            gl->glDisable(GL_CULL_FACE);
        } else {
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
        }
        if (rs[D3DRS_ALPHABLENDENABLE])
            gl->glEnable(GL_BLEND);
        else
            gl->glDisable(GL_BLEND);
        gl->glBlendFunc(glBlend(rs[D3DRS_SRCBLEND]), glBlend(rs[D3DRS_DESTBLEND]));
        gl->glUniform1i(u.lighting, rs[D3DRS_LIGHTING] ? 1 : 0);
        float amb[4];
        colourToFloats(rs[D3DRS_AMBIENT], amb);
        gl->glUniform4fv(u.globalAmbient, 1, amb);
        gl->glUniform1i(u.pointScale, rs[D3DRS_POINTSCALEENABLE] ? 1 : 0);
        gl->glUniform1f(u.pointSize, bitsFloat(rs[D3DRS_POINTSIZE]));
        gl->glUniform1f(u.pointMin, bitsFloat(rs[D3DRS_POINTSIZE_MIN]));
        gl->glUniform1f(u.pointMax, std::min(bitsFloat(rs[D3DRS_POINTSIZE_MAX]), maxPointSize));
        gl->glUniform3f(u.pointABC, bitsFloat(rs[D3DRS_POINTSCALE_A]), bitsFloat(rs[D3DRS_POINTSCALE_B]),
                        bitsFloat(rs[D3DRS_POINTSCALE_C]));
        gl->glUniform2f(u.targetSize, float(targetWidth()), float(targetHeight()));
        dirty &= ~DirtyRender;
    }
    // Bit 0: drawing points; bit 1: as sprites.
    int points = type == D3DPT_POINTLIST ? (renderStates[D3DRS_POINTSPRITEENABLE] ? 3 : 1) : 0;
    if (points != pointSpriteUniform) {
        gl->glUniform1i(u.points, points & 1);
        gl->glUniform1i(u.pointSprite, points >> 1);
        pointSpriteUniform = points;
    }
    if (dirty & DirtyTransforms) {
        Matrix vp = view * projection;
        gl->glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &vp.m[0][0]);
        gl->glUniformMatrix4fv(u.view, 1, GL_FALSE, &view.m[0][0]);
        dirty &= ~DirtyTransforms;
    }
    if (dirty & DirtyLight) {
        Vector3 d = light.direction;
        float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len > 0.0f)
            d = {d.x / len, d.y / len, d.z / len};
        gl->glUniform3f(u.lightDirection, d.x, d.y, d.z);
        float k = lightEnabled ? 1.0f : 0.0f;
        gl->glUniform4f(u.lightDiffuse, light.diffuse.r * k, light.diffuse.g * k, light.diffuse.b * k, 1.0f);
        gl->glUniform4f(u.lightAmbient, light.ambient.r * k, light.ambient.g * k, light.ambient.b * k, 1.0f);
        dirty &= ~DirtyLight;
    }
    if (dirty & DirtyTexture) {
        bool textured = texture != nullptr && stageStates[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, textured ? texture->name : 0);
        gl->glBindSampler(0, sampler);
        gl->glUniform1i(u.textured, textured ? 1 : 0);
        gl->glUniform1i(u.textureOpaque, textured && !formatHasAlpha(texture->format) ? 1 : 0);
        gl->glUniform1i(u.alphaModulate, stageStates[D3DTSS_ALPHAOP] == D3DTOP_MODULATE ? 1 : 0);
        const uint32_t* ts = stageStates;
        auto wrap = [](uint32_t a) { return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; };
        gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap(ts[D3DTSS_ADDRESSU]));
        gl->glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap(ts[D3DTSS_ADDRESSV]));
        bool magLinear = ts[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
        bool minLinear = ts[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
        GLenum minFilter;
        bool mipmapped = texture != nullptr && texture->levelCount() > 1;
        if (ts[D3DTSS_MIPFILTER] == D3DTEXF_NONE || !mipmapped)
            minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        else if (ts[D3DTSS_MIPFILTER] == D3DTEXF_POINT)
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        if (anisotropy) {
            float a = ts[D3DTSS_MINFILTER] == D3DTEXF_ANISOTROPIC
                          ? std::clamp(float(ts[D3DTSS_MAXANISOTROPY]), 1.0f, maxAnisotropy)
                          : 1.0f;
            gl->glSamplerParameterf(sampler, MaxAnisotropyParameter, a);
        }
        dirty &= ~DirtyTexture;
    }
    if (dirty & DirtyStream) {
        GLuint name = stream ? stream->name : 0;
        gl->glBindBuffer(GL_ARRAY_BUFFER, name);
        const GLsizei st = GLsizei(stride);
        if (name) {
            gl->glEnableVertexAttribArray(AttrPosition);
            gl->glVertexAttribPointer(AttrPosition, 3, GL_FLOAT, GL_FALSE, st, nullptr);
        } else {
            gl->glDisableVertexAttribArray(AttrPosition);
        }
        bool normal = name && (fvf & D3DFVF_NORMAL);
        bool tex = name && (fvf & D3DFVF_TEX1);
        uintptr_t offset = 12;
        if (normal) {
            gl->glEnableVertexAttribArray(AttrNormal);
            gl->glVertexAttribPointer(AttrNormal, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset));
            offset += 12;
        } else {
            gl->glDisableVertexAttribArray(AttrNormal);
            base->glVertexAttrib3f(AttrNormal, 0.0f, 0.0f, 0.0f);
        }
        if (tex) {
            gl->glEnableVertexAttribArray(AttrTexCoord);
            gl->glVertexAttribPointer(AttrTexCoord, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset));
        } else {
            gl->glDisableVertexAttribArray(AttrTexCoord);
            base->glVertexAttrib2f(AttrTexCoord, 0.0f, 0.0f);
        }
        gl->glUniform1i(u.hasNormal, normal ? 1 : 0);
        dirty &= ~DirtyStream;
    }
    if (dirty & DirtyIndices) {
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices ? indices->name : 0);
        dirty &= ~DirtyIndices;
    }
}

void GlDeviceState::issue(const PendingRun& run, bool instanced)
{
    GLenum mode = glPrimitive(run.type);
    GLsizei count = GLsizei(primitiveVertexCount(run.type, run.primitiveCount));
    if (instanced) {
        GLsizeiptr bytes = GLsizeiptr(run.instances.size() * sizeof(float));
        gl->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        if (bytes > instanceBufferSize) {
            instanceBufferSize = std::max<GLsizeiptr>(bytes, instanceBufferSize * 2);
            gl->glBufferData(GL_ARRAY_BUFFER, instanceBufferSize, nullptr, GL_STREAM_DRAW);
        } else {
            gl->glBufferData(GL_ARRAY_BUFFER, instanceBufferSize, nullptr, GL_STREAM_DRAW); // orphan
        }
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, run.instances.data());
        for (unsigned a = 0; a < InstanceAttributes; ++a) {
            gl->glEnableVertexAttribArray(AttrWorld0 + a);
            gl->glVertexAttribPointer(AttrWorld0 + a, 4, GL_FLOAT, GL_FALSE, InstanceFloats * sizeof(float),
                                      reinterpret_cast<void*>(uintptr_t(a * 4 * sizeof(float))));
            gl->glVertexAttribDivisor(AttrWorld0 + a, 1);
        }
        if (run.indexed)
            gl->glDrawElementsInstancedBaseVertex(mode, count, GL_UNSIGNED_SHORT,
                                                  reinterpret_cast<void*>(uintptr_t(run.first * 2)),
                                                  GLsizei(run.instanceCount), GLint(baseVertex));
        else
            gl->glDrawArraysInstanced(mode, GLint(run.first), count, GLsizei(run.instanceCount));
        for (unsigned a = 0; a < InstanceAttributes; ++a) {
            gl->glVertexAttribDivisor(AttrWorld0 + a, 0);
            gl->glDisableVertexAttribArray(AttrWorld0 + a);
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, stream ? stream->name : 0);
        dirty |= DirtyConstants;
    } else {
        if (dirty & DirtyConstants) {
            for (unsigned a = 0; a < InstanceAttributes; ++a)
                base->glVertexAttrib4fv(AttrWorld0 + a, instance + 4 * a);
            dirty &= ~DirtyConstants;
        }
        if (run.indexed)
            gl->glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT,
                                         reinterpret_cast<void*>(uintptr_t(run.first * 2)), GLint(baseVertex));
        else
            gl->glDrawArrays(mode, GLint(run.first), count);
    }
    ++drawCalls;
}

void GlDeviceState::flush()
{
    if (!pending.active)
        return;
    pending.active = false;
    if (!makeCurrent())
        return;
    // The state was applied when the run began and has not changed since.
    if (pending.instanceCount == 1) {
        std::memcpy(instance, pending.instances.data(), sizeof instance);
        dirty |= DirtyConstants;
        issue(pending, false);
    } else {
        issue(pending, true);
    }
    pending.instances.clear();
    pending.instanceCount = 0;
    constantsFresh = false;
}

// GlDevice

GlDevice::GlDevice() : s_(std::make_unique<GlDeviceState>()) {}

HResult GlDevice::create(QWindow* window, const PresentParameters& params, std::unique_ptr<GlDevice>& device)
{
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 || QGuiApplication::instance() == nullptr)
        return D3DERR_INVALIDCALL;
    std::unique_ptr<GlDevice> d(new GlDevice());
    GlDeviceState& s = *d->s_;
    s.params = params;
    if (s.params.backBufferCount == 0)
        s.params.backBufferCount = 1;

    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(s.params.backBufferCount > 1 ? QSurfaceFormat::TripleBuffer : QSurfaceFormat::DoubleBuffer);
    bool vsync = !params.windowed && params.fullScreenPresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    format.setSwapInterval(vsync ? 1 : 0);
    if (window) {
        if (!window->handle()) {
            window->setSurfaceType(QSurface::OpenGLSurface);
            window->setFormat(format);
            window->create();
        }
        if (window->surfaceType() != QSurface::OpenGLSurface && window->surfaceType() != QSurface::RasterGLSurface)
            return D3DERR_INVALIDCALL;
        s.window = window;
        s.surface = window;
    } else {
        s.offscreen = std::make_unique<QOffscreenSurface>();
        s.offscreen->setFormat(format);
        s.offscreen->create();
        s.surface = s.offscreen.get();
    }
    s.ownedContext = std::make_unique<QOpenGLContext>();
    s.ownedContext->setFormat(format);
    if (!s.ownedContext->create())
        return D3DERR_NOTAVAILABLE;
    QSurfaceFormat got = s.ownedContext->format();
    if (got.majorVersion() < 3 || (got.majorVersion() == 3 && got.minorVersion() < 3))
        return D3DERR_NOTAVAILABLE;
    s.context = s.ownedContext.get();
    s.alive = true;
    if (!s.context->makeCurrent(s.surface))
        return D3DERR_NOTAVAILABLE;
    s.functions = std::make_unique<QOpenGLFunctions_3_3_Core>();
    if (!s.functions->initializeOpenGLFunctions())
        return D3DERR_NOTAVAILABLE;
    s.gl = s.functions.get();
    s.base = s.context->functions();
    auto* gl = s.gl;

    // The program.
    auto compile = [&](GLenum type, const char* source) -> GLuint {
        GLuint sh = gl->glCreateShader(type);
        gl->glShaderSource(sh, 1, &source, nullptr);
        gl->glCompileShader(sh);
        GLint ok = 0;
        gl->glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl->glGetShaderInfoLog(sh, sizeof log, nullptr, log);
            std::fprintf(stderr, "shader: %s\n", log);
            gl->glDeleteShader(sh);
            return 0;
        }
        return sh;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, FixedFunctionVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, FixedFunctionFragmentShader);
    if (!vs || !fs)
        return D3DERR_DRIVERINTERNALERROR;
    s.program = gl->glCreateProgram();
    gl->glAttachShader(s.program, vs);
    gl->glAttachShader(s.program, fs);
    gl->glLinkProgram(s.program);
    gl->glDeleteShader(vs);
    gl->glDeleteShader(fs);
    GLint linked = 0;
    gl->glGetProgramiv(s.program, GL_LINK_STATUS, &linked);
    if (!linked)
        return D3DERR_DRIVERINTERNALERROR;
    gl->glUseProgram(s.program);
    auto loc = [&](const char* n) { return gl->glGetUniformLocation(s.program, n); };
    s.u = {loc("uSprite"),        loc("uTargetSize"),   loc("uView"),         loc("uViewProj"),
           loc("uLighting"),      loc("uHasNormal"),    loc("uLightDirection"), loc("uLightDiffuse"),
           loc("uLightAmbient"),  loc("uGlobalAmbient"), loc("uPointScale"),  loc("uPointSize"),
           loc("uPointMin"),      loc("uPointMax"),     loc("uPointABC"),     loc("uTextured"),
           loc("uTextureOpaque"), loc("uAlphaModulate"), loc("uPointSprite"), loc("uTexture"),
           loc("uPoints")};
    gl->glUniform1i(s.u.texture, 0);
    gl->glUniform1i(s.u.sprite, 0);

    gl->glGenVertexArrays(1, &s.spriteVao);
    gl->glBindVertexArray(s.spriteVao);
    gl->glGenBuffers(1, &s.spriteBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, s.spriteBuffer);
    gl->glEnableVertexAttribArray(AttrPosition);
    gl->glVertexAttribPointer(AttrPosition, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
    gl->glEnableVertexAttribArray(AttrTexCoord);
    gl->glVertexAttribPointer(AttrTexCoord, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
    gl->glEnableVertexAttribArray(AttrColour);
    gl->glVertexAttribPointer(AttrColour, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                              reinterpret_cast<void*>(5 * sizeof(float)));
    gl->glGenVertexArrays(1, &s.vao);
    gl->glBindVertexArray(s.vao);
    gl->glGenBuffers(1, &s.instanceBuffer);

    gl->glGenSamplers(1, &s.sampler);
    gl->glGenSamplers(1, &s.spriteSampler);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    gl->glEnable(GL_PROGRAM_POINT_SIZE);
    // Point sprites take their texture's top row at the top of the point on the screen.
    gl->glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    GLfloat range[2] = {1.0f, 1.0f};
    gl->glGetFloatv(GL_POINT_SIZE_RANGE, range);
    s.maxPointSize = range[1];
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    s.anisotropy = s.context->hasExtension("GL_EXT_texture_filter_anisotropic") ||
                   s.context->hasExtension("GL_ARB_texture_filter_anisotropic");
    if (s.anisotropy)
        gl->glGetFloatv(MaxAnisotropyLimit, &s.maxAnisotropy);

    s.backBuffer = std::make_unique<GlSurface>(&s, GlSurface::Colour, s.params.backBufferWidth,
                                               s.params.backBufferHeight, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET);
    s.backBuffer->format = params.backBufferFormat == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : params.backBufferFormat;
    if (params.enableAutoDepthStencil)
        s.depthBuffer = std::make_unique<GlSurface>(&s, GlSurface::Depth, s.params.backBufferWidth,
                                                    s.params.backBufferHeight, params.autoDepthStencilFormat,
                                                    D3DUSAGE_DEPTHSTENCIL);
    s.target = s.backBuffer.get();
    s.depth = s.depthBuffer.get();
    s.dirty = DirtyAll;
    s.bindTarget();
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return D3DERR_NOTAVAILABLE;

    setInitialStates(params, s.renderStates, s.stageStates);
    s.updateInstance();
    s.dirty = DirtyAll;
    device = std::move(d);
    return D3D_OK;
}

GlDevice::~GlDevice()
{
    GlDeviceState& s = *s_;
    bool current = s.makeCurrent();
    s.pending.active = false;
    s.target = nullptr;
    s.depth = nullptr;
    s.backBuffer.reset();
    s.depthBuffer.reset();
    // Resources the owner still holds lose their GL objects now and become inert.
    for (GlResource* r : std::set<GlResource*>(s.resources))
        r->orphan(current);
    s.resources.clear();
    if (current) {
        auto* gl = s.gl;
        gl->glDeleteProgram(s.program);
        gl->glDeleteVertexArrays(1, &s.vao);
        gl->glDeleteVertexArrays(1, &s.spriteVao);
        gl->glDeleteBuffers(1, &s.spriteBuffer);
        gl->glDeleteBuffers(1, &s.instanceBuffer);
        gl->glDeleteSamplers(1, &s.sampler);
        gl->glDeleteSamplers(1, &s.spriteSampler);
        s.context->doneCurrent();
    }
    // The functions object before its context (see loseContext).
    s.functions.reset();
    s.ownedContext.reset();
}

void GlDevice::setInstancing(bool enabled)
{
    s_->flush();
    s_->instancing = enabled;
}

bool GlDevice::instancing() const { return s_->instancing; }

uint64_t GlDevice::glDrawCalls() const { return s_->drawCalls; }

void GlDevice::loseContext()
{
    GlDeviceState& s = *s_;
    s.pending.active = false;
    if (s.makeCurrent())
        s.context->doneCurrent();
    for (GlResource* r : s.resources)
        r->releaseGl(false);
    s.alive = false;
    // The function tables are kept by the context for as long as a functions object refers to
    // them: the functions object goes first, or the context cannot free them when it goes.
    s.gl = nullptr;
    s.base = nullptr;
    s.functions.reset();
    s.ownedContext.reset();
    s.context = nullptr;
}

void GlDevice::finish()
{
    if (s_->makeCurrent()) {
        s_->flush();
        s_->gl->glFinish();
    }
}

HResult GlDevice::testCooperativeLevel()
{
    GlDeviceState& s = *s_;
    if (!s.alive || !s.context->isValid() || !s.makeCurrent())
        return D3DERR_DEVICELOST;
    return D3D_OK;
}

HResult GlDevice::clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                        uint32_t stencil)
{
    GlDeviceState& s = *s_;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    s.bindTarget();
    auto* gl = s.gl;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        colourToFloats(colour, c);
        gl->glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && s.depth) {
        gl->glClearDepth(z);
        gl->glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) && s.depth) {
        gl->glClearStencil(GLint(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (rectCount == 0 || rects == nullptr) {
        gl->glClear(mask);
    } else {
        gl->glEnable(GL_SCISSOR_TEST);
        for (uint32_t i = 0; i < rectCount; ++i) {
            const Rect& r = rects[i];
            gl->glScissor(r.left, r.top, r.width(), r.height());
            gl->glClear(mask);
        }
        gl->glDisable(GL_SCISSOR_TEST);
    }
    s.dirty |= DirtyRender;
    return D3D_OK;
}

HResult GlDevice::beginScene()
{
    GlDeviceState& s = *s_;
    if (s.inScene)
        return D3DERR_INVALIDCALL;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.inScene = true;
    return D3D_OK;
}

HResult GlDevice::endScene()
{
    GlDeviceState& s = *s_;
    if (!s.inScene)
        return D3DERR_INVALIDCALL;
    s.flush();
    s.inScene = false;
    return D3D_OK;
}

HResult GlDevice::present()
{
    GlDeviceState& s = *s_;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    if (s.window && s.window->isExposed()) {
        auto* gl = s.gl;
        GLint w = GLint(s.window->width() * s.window->devicePixelRatio());
        GLint h = GLint(s.window->height() * s.window->devicePixelRatio());
        GLint bw = GLint(s.params.backBufferWidth), bh = GLint(s.params.backBufferHeight);
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, s.backBuffer->fbo());
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.context->defaultFramebufferObject());
        // The back buffer keeps the top row first; GL windows count rows from the bottom.
        gl->glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                              (w == bw && h == bh) ? GL_NEAREST : GL_LINEAR);
        s.context->swapBuffers(s.window);
        s.dirty |= DirtyTarget;
    } else {
        s.gl->glFlush();
    }
    return D3D_OK;
}

const PresentParameters& GlDevice::presentParameters() const { return s_->params; }

HResult GlDevice::setRenderState(D3DRenderState state, uint32_t value)
{
    GlDeviceState& s = *s_;
    if (state >= RenderStateSlots)
        return D3DERR_INVALIDCALL;
    if (s.renderStates[state] == value)
        return D3D_OK;
    s.flush();
    s.renderStates[state] = value;
    s.dirty |= DirtyRender;
    return D3D_OK;
}

HResult GlDevice::getRenderState(D3DRenderState state, uint32_t& value) const
{
    if (state >= RenderStateSlots)
        return D3DERR_INVALIDCALL;
    value = s_->renderStates[state];
    return D3D_OK;
}

HResult GlDevice::setTransform(D3DTransformType type, const Matrix& matrix)
{
    GlDeviceState& s = *s_;
    switch (type) {
    case D3DTS_WORLD:
        s.world = matrix;
        s.constantsFresh = false;
        return D3D_OK;
    case D3DTS_VIEW:
        s.flush();
        s.view = matrix;
        break;
    case D3DTS_PROJECTION:
        s.flush();
        s.projection = matrix;
        break;
    default: return D3DERR_INVALIDCALL;
    }
    s.dirty |= DirtyTransforms;
    return D3D_OK;
}

HResult GlDevice::getTransform(D3DTransformType type, Matrix& matrix) const
{
    const GlDeviceState& s = *s_;
    if (type == D3DTS_WORLD)
        matrix = s.world;
    else if (type == D3DTS_VIEW)
        matrix = s.view;
    else if (type == D3DTS_PROJECTION)
        matrix = s.projection;
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HResult GlDevice::setLight(uint32_t index, const Light& light)
{
    if (index != 0)
        return D3DERR_INVALIDCALL;
    s_->flush();
    s_->light = light;
    s_->dirty |= DirtyLight;
    return D3D_OK;
}

HResult GlDevice::lightEnable(uint32_t index, bool enable)
{
    if (index != 0)
        return D3DERR_INVALIDCALL;
    s_->flush();
    s_->lightEnabled = enable;
    s_->dirty |= DirtyLight;
    return D3D_OK;
}

HResult GlDevice::setMaterial(const Material& material)
{
    s_->material = material;
    s_->constantsFresh = false;
    return D3D_OK;
}

HResult GlDevice::setTexture(uint32_t stage, Texture* texture)
{
    if (stage != 0)
        return D3DERR_INVALIDCALL;
    auto* t = static_cast<GlTexture*>(texture);
    if (t == s_->texture)
        return D3D_OK;
    s_->flush();
    s_->texture = t;
    s_->dirty |= DirtyTexture;
    return D3D_OK;
}

HResult GlDevice::setTextureStageState(uint32_t stage, D3DTextureStageState state, uint32_t value)
{
    if (stage != 0 || state >= TextureStageSlots)
        return D3DERR_INVALIDCALL;
    if (s_->stageStates[state] == value)
        return D3D_OK;
    s_->flush();
    s_->stageStates[state] = value;
    s_->dirty |= DirtyTexture;
    return D3D_OK;
}

HResult GlDevice::setVertexShader(uint32_t fvf)
{
    if (fvfStride(fvf) == 0)
        return D3DERR_INVALIDCALL;
    if (fvf == s_->fvf)
        return D3D_OK;
    s_->flush();
    s_->fvf = fvf;
    s_->dirty |= DirtyStream;
    return D3D_OK;
}

HResult GlDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride)
{
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    auto* b = static_cast<GlVertexBuffer*>(buffer);
    if (b == s_->stream && stride == s_->stride)
        return D3D_OK;
    s_->flush();
    s_->stream = b;
    s_->stride = stride;
    s_->dirty |= DirtyStream;
    return D3D_OK;
}

HResult GlDevice::setIndices(IndexBuffer* buffer, uint32_t baseVertexIndex)
{
    auto* b = static_cast<GlIndexBuffer*>(buffer);
    if (b == s_->indices && baseVertexIndex == s_->baseVertex)
        return D3D_OK;
    s_->flush();
    s_->indices = b;
    s_->baseVertex = baseVertexIndex;
    s_->dirty |= DirtyIndices;
    return D3D_OK;
}

namespace {

HResult submit(GlDeviceState& s, D3DPrimitiveType type, bool indexed, uint32_t first, uint32_t primitiveCount,
               uint32_t minIndex, uint32_t vertexCount)
{
    if (primitiveCount == 0)
        return D3D_OK;
    if (s.stream == nullptr || s.stream->name == 0 || (indexed && (s.indices == nullptr || s.indices->name == 0)))
        return D3DERR_INVALIDCALL;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    if (!s.constantsFresh)
        s.updateInstance(), s.dirty |= DirtyConstants;
    PendingRun& p = s.pending;
    if (s.instancing) {
        if (p.active && p.type == type && p.indexed == indexed && p.first == first &&
            p.primitiveCount == primitiveCount && p.minIndex == minIndex && p.vertexCount == vertexCount) {
            p.instances.insert(p.instances.end(), s.instance, s.instance + InstanceFloats);
            ++p.instanceCount;
            return D3D_OK;
        }
        s.flush();
        s.applyState(type);
        p.active = true;
        p.type = type;
        p.indexed = indexed;
        p.first = first;
        p.primitiveCount = primitiveCount;
        p.minIndex = minIndex;
        p.vertexCount = vertexCount;
        p.instances.assign(s.instance, s.instance + InstanceFloats);
        p.instanceCount = 1;
        return D3D_OK;
    }
    s.applyState(type);
    PendingRun run;
    run.type = type;
    run.indexed = indexed;
    run.first = first;
    run.primitiveCount = primitiveCount;
    s.issue(run, false);
    return D3D_OK;
}

} // namespace

HResult GlDevice::drawPrimitive(D3DPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    return submit(*s_, type, false, startVertex, primitiveCount, 0, 0);
}

HResult GlDevice::drawIndexedPrimitive(D3DPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount)
{
    return submit(*s_, type, true, startIndex, primitiveCount, minIndex, vertexCount);
}

HResult GlDevice::createVertexBuffer(uint32_t length, uint32_t, uint32_t fvf, D3DPool,
                                     std::unique_ptr<VertexBuffer>& buffer)
{
    if (length == 0)
        return D3DERR_INVALIDCALL;
    if (!s_->makeCurrent())
        return D3DERR_DEVICELOST;
    buffer = std::make_unique<GlVertexBuffer>(s_.get(), length, fvf);
    return D3D_OK;
}

HResult GlDevice::createIndexBuffer(uint32_t length, uint32_t, D3DFormat format, D3DPool,
                                    std::unique_ptr<IndexBuffer>& buffer)
{
    if (length == 0 || format != D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    if (!s_->makeCurrent())
        return D3DERR_DEVICELOST;
    s_->flush();
    buffer = std::make_unique<GlIndexBuffer>(s_.get(), length);
    return D3D_OK;
}

HResult GlDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                                D3DPool pool, std::unique_ptr<Texture>& texture)
{
    GlDeviceState& s = *s_;
    if (!surfaceSizeValid(width, height, format) || width > uint32_t(s.maxTextureSize) ||
        height > uint32_t(s.maxTextureSize))
        return D3DERR_INVALIDCALL;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    levels = textureLevelCount(width, height, levels);
    texture = std::make_unique<GlTexture>(&s, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HResult GlDevice::createRenderTarget(uint32_t width, uint32_t height, D3DFormat format, D3DMultiSample, bool,
                                     std::unique_ptr<Surface>& surface)
{
    GlDeviceState& s = *s_;
    if (!surfaceSizeValid(width, height, format))
        return D3DERR_INVALIDCALL;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    surface = std::make_unique<GlSurface>(&s, GlSurface::Colour, width, height, format, D3DUSAGE_RENDERTARGET);
    return D3D_OK;
}

HResult GlDevice::createSprite(std::unique_ptr<Sprite>& sprite)
{
    if (!s_->makeCurrent())
        return D3DERR_DEVICELOST;
    sprite = std::make_unique<GlSprite>(s_.get());
    return D3D_OK;
}

HResult GlDevice::getRenderTarget(Surface** surface)
{
    *surface = s_->target;
    return s_->target ? D3D_OK : D3DERR_NOTFOUND;
}

HResult GlDevice::getDepthStencilSurface(Surface** surface)
{
    *surface = s_->depth;
    return s_->depth ? D3D_OK : D3DERR_NOTFOUND;
}

HResult GlDevice::setRenderTarget(Surface* target, Surface* depth)
{
    GlDeviceState& s = *s_;
    auto* t = static_cast<GlSurface*>(target);
    auto* d = static_cast<GlSurface*>(depth);
    if (t == nullptr || t->kind == GlSurface::Depth || (t->usage & D3DUSAGE_RENDERTARGET) == 0)
        return D3DERR_INVALIDCALL;
    if (d && d->kind != GlSurface::Depth)
        return D3DERR_INVALIDCALL;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    s.target = t;
    s.depth = d;
    s.dirty |= DirtyTarget | DirtyRender;
    s.bindTarget();
    if (s.gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HResult GlDevice::copyRects(Surface* source, const Rect* sourceRects, uint32_t count, Surface* destination,
                            const Point* destinationPoints)
{
    GlDeviceState& s = *s_;
    auto* src = static_cast<GlSurface*>(source);
    auto* dst = static_cast<GlSurface*>(destination);
    if (!src || !dst || src->kind == GlSurface::Depth || dst->kind == GlSurface::Depth)
        return D3DERR_INVALIDCALL;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    auto* gl = s.gl;
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst->fbo());
    Rect whole{0, 0, int32_t(src->width), int32_t(src->height)};
    uint32_t n = sourceRects ? count : 1;
    HResult result = D3D_OK;
    for (uint32_t i = 0; i < n; ++i) {
        Rect r = sourceRects ? sourceRects[i] : whole;
        Point p = destinationPoints ? destinationPoints[i] : Point{r.left, r.top};
        if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.width() <= 0 ||
            r.height() <= 0 || p.x < 0 || p.y < 0 || p.x + r.width() > int32_t(dst->width) ||
            p.y + r.height() > int32_t(dst->height)) {
            result = D3DERR_INVALIDCALL;
            break;
        }
        gl->glBlitFramebuffer(r.left, r.top, r.right, r.bottom, p.x, p.y, p.x + r.width(), p.y + r.height(),
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    s.dirty |= DirtyTarget;
    if (dst->kind == GlSurface::TextureLevel)
        dst->owner->shadows[dst->level] = true;
    return result;
}

HResult GlDevice::getFrontBufferData(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height)
{
    GlDeviceState& s = *s_;
    if (!s.makeCurrent())
        return D3DERR_DEVICELOST;
    s.flush();
    width = s.backBuffer->width;
    height = s.backBuffer->height;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    s.backBuffer->readPixels(pixels.data());
    return D3D_OK;
}

HResult GlDevice::getDeviceCaps(DeviceCaps& caps) const
{
    const GlDeviceState& s = *s_;
    caps = DeviceCaps();
    caps.devCaps = D3DDEVCAPS_HWRASTERIZATION;
    caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(s.maxTextureSize);
    caps.maxAnisotropy = uint32_t(s.maxAnisotropy);
    caps.maxPointSize = s.maxPointSize;
    return D3D_OK;
}
