/*
 * Implements the Direct3D-style device on an OpenGL 3.3 core context made through Qt. Creation
 * builds the context, one shader program, the vertex arrays and samplers, and a back buffer of its
 * own that is drawn to instead of the window. State setters only store values and set dirty bits
 * or clear a freshness flag, leaving the GL calls for later. Draws may be pending meanwhile, so a
 * setter whose value affects them flushes first. Present flushes, copies the back buffer to the
 * window and swaps; a lost context makes the calls that need it return D3DERR_DEVICELOST.
 */
#include "platform/device/GlDevice.h"

#include "platform/device/GlDeviceBuffers.h"
#include "platform/device/GlDeviceTextures.h"

#include <QGuiApplication>
#include <QSurfaceFormat>

#include <cstdio>

GlDevice::GlDevice() : s_(std::make_unique<GlDeviceState>()) {}

HResult GlDevice::create(QWindow* window, const PresentParameters& params, std::unique_ptr<GlDevice>& device)
{
    // Qt windows and contexts need the application object, so its absence is refused before
    // anything is built.
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 || QGuiApplication::instance() == nullptr)
        return D3DERR_INVALIDCALL;
    // A local owner holds the unfinished device: each early return below destroys it, and the
    // caller's pointer is set only at the very end.
    std::unique_ptr<GlDevice> d(new GlDevice());
    GlDeviceState& s = *d->s_;
    s.params = params;
    // Only the stored copy is adjusted, so presentParameters() reports 1 when the caller passed 0.
    if (s.params.backBufferCount == 0)
        s.params.backBufferCount = 1;

    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    // The window needs no depth or stencil of its own, because scenes are drawn into separate
    // surfaces and only colour is copied to it.
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    // One back buffer gives double buffering, two or more give triple.
    format.setSwapBehavior(s.params.backBufferCount > 1 ? QSurfaceFormat::TripleBuffer : QSurfaceFormat::DoubleBuffer);
    // Waiting for the vertical retrace applies only in full screen, and there only if the
    // immediate interval was not asked for.
    bool vsync = !params.windowed && params.fullScreenPresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    format.setSwapInterval(vsync ? 1 : 0);
    if (window) {
        // The format can only be chosen before the native window exists. A window that already has
        // a handle keeps its own, and just its surface type is checked below.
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
    // The requested version is only a wish, so the context's actual format decides: 3.3 and 4.0
    // pass, 3.2 is turned down.
    QSurfaceFormat got = s.ownedContext->format();
    if (got.majorVersion() < 3 || (got.majorVersion() == 3 && got.minorVersion() < 3))
        return D3DERR_NOTAVAILABLE;
    s.context = s.ownedContext.get();
    s.alive = true;
    if (!s.context->makeCurrent(s.surface))
        return D3DERR_NOTAVAILABLE;
    // Resolving the function table needs a current context, hence its place after makeCurrent.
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
    // A failed compile yields 0, which GL never hands out as a shader name, so the test below
    // catches either stage.
    GLuint vs = compile(GL_VERTEX_SHADER, FixedFunctionVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, FixedFunctionFragmentShader);
    if (!vs || !fs)
        return D3DERR_DRIVERINTERNALERROR;
    s.program = gl->glCreateProgram();
    gl->glAttachShader(s.program, vs);
    gl->glAttachShader(s.program, fs);
    gl->glLinkProgram(s.program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    gl->glDeleteShader(vs);
    gl->glDeleteShader(fs);
    GLint linked = 0;
    gl->glGetProgramiv(s.program, GL_LINK_STATUS, &linked);
    if (!linked)
        return D3DERR_DRIVERINTERNALERROR;
    gl->glUseProgram(s.program);
    auto loc = [&](const char* n) { return gl->glGetUniformLocation(s.program, n); };
    // The braces fill the uniform struct by position, so this order must match the order of its
    // members. A name the linked program does not use gives -1, which glUniform calls silently
    // ignore.
    s.u = {loc("uSprite"),        loc("uTargetSize"),   loc("uView"),         loc("uViewProj"),
           loc("uLighting"),      loc("uHasNormal"),    loc("uLightDirection"), loc("uLightDiffuse"),
           loc("uLightAmbient"),  loc("uGlobalAmbient"), loc("uPointScale"),  loc("uPointSize"),
           loc("uPointMin"),      loc("uPointMax"),     loc("uPointABC"),     loc("uTextured"),
           loc("uTextureOpaque"), loc("uAlphaModulate"), loc("uPointSprite"), loc("uTexture"),
           loc("uPoints")};
    // Both samplers read texture unit 0. Uniform calls act on the program in use, so they must
    // follow glUseProgram.
    gl->glUniform1i(s.u.texture, 0);
    gl->glUniform1i(s.u.sprite, 0);

    gl->glGenVertexArrays(1, &s.spriteVao);
    gl->glBindVertexArray(s.spriteVao);
    gl->glGenBuffers(1, &s.spriteBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, s.spriteBuffer);
    gl->glEnableVertexAttribArray(AttrPosition);
    // A sprite vertex is 9 floats, 36 bytes: position at byte 0, texture coordinates at 12, colour
    // at 20. The call captures the buffer bound at that moment, so the buffer must be bound first.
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
    // The sprite sampler gets its fixed settings here, linear filtering with clamped edges; the
    // other sampler is only created at this point.
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glSamplerParameteri(s.spriteSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Without this, GL ignores the point size written by the vertex shader.
    gl->glEnable(GL_PROGRAM_POINT_SIZE);
    // Point sprites take their texture's top row at the top of the point on the screen.
    gl->glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    s.readLimits();

    s.backBuffer = std::make_unique<GlSurface>(&s, GlSurface::Colour, s.params.backBufferWidth,
                                               s.params.backBufferHeight, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET);
    // The surface is constructed as A8R8G8B8 and then carries the requested format, or X8R8G8B8
    // when none was named.
    s.backBuffer->format = params.backBufferFormat == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : params.backBufferFormat;
    // Without an automatic depth buffer the depth pointer stays null, and clear() then skips the
    // depth and stencil parts.
    if (params.enableAutoDepthStencil)
        s.depthBuffer = std::make_unique<GlSurface>(&s, GlSurface::Depth, s.params.backBufferWidth,
                                                    s.params.backBufferHeight, params.autoDepthStencilFormat,
                                                    D3DUSAGE_DEPTHSTENCIL);
    s.target = s.backBuffer.get();
    s.depth = s.depthBuffer.get();
    s.dirty = DirtyAll;
    s.bindTarget();
    // The check looks at the framebuffer currently bound, so bindTarget() has to come before it.
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return D3DERR_NOTAVAILABLE;

    // The defaults go straight into the arrays, bypassing the setters and their dirty bits;
    // everything is therefore marked dirty again afterwards.
    setInitialStates(params, s.renderStates, s.stageStates);
    s.updateInstance();
    s.dirty = DirtyAll;
    device = std::move(d);
    return D3D_OK;
}

// Pending draws are dropped, not drawn. The target pointers are cleared before the surfaces they
// may point to are destroyed, and resources are orphaned while the context still exists. The loop
// walks a copy of the set, so removals from the original cannot upset it. GL names are deleted
// only if the context could be made current.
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

// Draws queued under the old mode are issued before the switch.
void GlDevice::setInstancing(bool enabled)
{
    s_->flush();
    s_->instancing = enabled;
}

bool GlDevice::instancing() const { return s_->instancing; }

uint64_t GlDevice::glDrawCalls() const { return s_->drawCalls; }

// Simulates or enacts the loss of the context while the device object lives on. Pending draws are
// discarded, and resources are told to let go with no context current, so they must not call GL.
// Unlike in the destructor, they stay registered. Afterwards the GL pointers are null, and code
// must check that the context is usable before touching them.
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

// Submits pending draws and then blocks until GL has completed all its work; without a usable
// context it does nothing.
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
    // The order matters: after loseContext() the context pointer is null, and the first test keeps
    // it from being dereferenced.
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
    // Draws issued before the clear must reach the target first, or they would appear on top of
    // it.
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
        // glClear obeys the depth write mask, so a state that disabled depth writes would
        // otherwise suppress the clear. The DirtyRender bit set at the end has the mask brought
        // back in line with the render states.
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
        // glClear is limited by the scissor box, so each rectangle becomes one. The rows are
        // stored top first, so the top needs no flipping: left 10, top 20, right 110, bottom 70
        // gives origin 10, 20 and size 100 by 50.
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
    // Scenes do not nest: a second begin without an end is refused, as is an end without a begin.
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
    // Flushing here means no draw stays queued beyond the scene it belongs to.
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
        // Qt gives the window size in device-independent units, while the blit needs pixels: a
        // width of 800 at a ratio of 1.5 becomes 1200.
        GLint w = GLint(s.window->width() * s.window->devicePixelRatio());
        GLint h = GLint(s.window->height() * s.window->devicePixelRatio());
        GLint bw = GLint(s.params.backBufferWidth), bh = GLint(s.params.backBufferHeight);
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, s.backBuffer->fbo());
        // Qt's default framebuffer need not be number 0, so the context is asked for it.
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.context->defaultFramebufferObject());
        // The back buffer keeps the top row first; GL windows count rows from the bottom.
        gl->glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                              (w == bw && h == bh) ? GL_NEAREST : GL_LINEAR);
        s.context->swapBuffers(s.window);
        // The blit replaced the framebuffer bindings, so the render target has to be bound again
        // before the next draw.
        s.dirty |= DirtyTarget;
    } else {
        // With no exposed window there is nothing to swap, but the commands are still sent on to
        // GL.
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
    // Setting the same value again returns early, which keeps pending draws together instead of
    // flushing them for nothing.
    if (s.renderStates[state] == value)
        return D3D_OK;
    // The flush must precede the store, because pending draws belong to the old value.
    s.flush();
    s.renderStates[state] = value;
    s.dirty |= DirtyRender;
    return D3D_OK;
}

HResult GlDevice::getRenderState(D3DRenderState state, uint32_t& value) const
{
    if (state >= RenderStateSlots)
        return D3DERR_INVALIDCALL;
    // Answers from the stored copy without asking GL, so it needs no current context.
    value = s_->renderStates[state];
    return D3D_OK;
}

HResult GlDevice::setTransform(D3DTransformType type, const Matrix& matrix)
{
    GlDeviceState& s = *s_;
    switch (type) {
    case D3DTS_WORLD:
        s.world = matrix;
        // The world matrix, like the material, only marks the constants stale and does not flush,
        // so changing it between objects does not by itself end a batch. View and projection are
        // shared by the pending draws and do flush.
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
    // Only light 0 exists; any other index is refused, here and in lightEnable().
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

HResult GlDevice::setTextureStageState(uint32_t stage, D3DTextureStageState state, uint32_t value)
{
    // Only the first texture stage is supported. The range test also keeps the state from indexing
    // past the array.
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
    // A stride of 0 marks a vertex format that cannot be used, and the current one then stays in
    // force.
    if (fvfStride(fvf) == 0)
        return D3DERR_INVALIDCALL;
    if (fvf == s_->fvf)
        return D3D_OK;
    s_->flush();
    s_->fvf = fvf;
    // A new vertex format changes how the stream's bytes are read, so the stream setup is marked
    // for renewal even though the buffer is the same.
    s_->dirty |= DirtyStream;
    return D3D_OK;
}
