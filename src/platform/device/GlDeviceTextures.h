/*
 * Wraps GL renderbuffers, textures and framebuffers as surfaces and textures of the device, and
 * keeps the shared device state right as they come and go. A GlTexture owns its GL texture and one
 * GlSurface for each level; its lock calls go to those surfaces, which reach the texture through
 * owner. The constructors need a current context. The destructors flush draws that may still use
 * the object and clear the state's pointers to it before the GL names are deleted.
 */
#pragma once

// The GL device's surfaces (back buffer, depth buffer, render targets, texture levels) and textures.

#include "platform/device/GlDeviceState.h"

#include <algorithm>

// A surface: the back buffer, the depth buffer, a stand-alone target or a level of a texture.
// Colour surfaces are drawn into through a framebuffer object of their own.
class GlSurface : public Surface, public GlResource {
public:
    // Colour and Depth surfaces hold a renderbuffer of their own; a TextureLevel has none and uses
    // the storage of its owner.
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
            // A pending run may still draw with this surface, so it is issued while the surface is
            // still set.
            if (state->target == this || state->depth == this)
                state->flush();
            // Drawing falls back to the back buffer, or to no target when the surface going away
            // is the back buffer itself.
            if (state->target == this)
                state->target = state->backBuffer.get() != this ? state->backBuffer.get() : nullptr,
                state->dirty |= DirtyTarget;
            if (state->depth == this)
                state->depth = nullptr, state->dirty |= DirtyTarget;
        }
        // After orphan the state is null and the names are already released, so nothing is deleted
        // here.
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
        // Four bytes a pixel whatever the format, as in the storage: 256 by 128 gives 131072.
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
            // The null pointer reserves the level with undefined contents, which is why its
            // shadows entry starts as false.
            gl->glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), GL_RGBA8, static_cast<GLsizei>(width),
                             static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            surfaces.push_back(
                std::make_unique<GlSurface>(s, GlSurface::TextureLevel, width, height, format, usage, this, l));
            shadows.emplace_back();
            // Sides halve down to a floor of 1, so 8 by 2 is followed by 4 by 1, 2 by 1 and 1 by
            // 1.
            width = std::max(1u, width / 2);
            height = std::max(1u, height / 2);
        }
        // Tells GL where the chain ends; three levels give a maximum of 2. With the default
        // maximum, a chain that stops early would be incomplete for mipmapped sampling.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
        state->dirty |= DirtyTexture;
    }
    ~GlTexture() override
    {
        if (state && state->texture == this)
            state->flush(), state->texture = nullptr, state->dirty |= DirtyTexture;
        // The levels go while the texture still exists, because a level that is the render target
        // flushes draws into it. Left to the member destructors, they would go after the texture
        // was deleted.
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
        // The surface reports D3DPOOL_DEFAULT, so the pool given at creation takes its place.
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
    // The pointer is borrowed: the surface belongs to the texture and goes with it.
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
