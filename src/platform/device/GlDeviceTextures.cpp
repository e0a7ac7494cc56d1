/*
 * Moves pixels between the program and GL surfaces, and carries out the device calls that create,
 * select, copy and read textures and render targets. The device calls flush pending draws before
 * they change the target or texture or touch pixels, and code that disturbs GL bindings sets dirty
 * bits in the shared GlDeviceState so that GL is told again. Locking works on a copy in memory:
 * lockRect fills it through readPixels and unlockRect writes it back. Framebuffers are made on
 * demand by fbo, which needs the context to be current already.
 */
#include "platform/device/GlDevice.h"

#include "platform/device/GlDeviceTextures.h"

// Makes the framebuffer on first use and returns the same name afterwards; a depth surface returns
// 0, as it gets none of its own. The first call leaves the new framebuffer bound for both reading
// and drawing, so callers must set DirtyTarget.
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

// The caller provides room for width times height pixels. On a little-endian machine the BGRA
// bytes read as 0xAARRGGBB, so opaque red arrives as 0xFFFF0000. Four-byte pixels meet the pack
// alignment of 4, so rows have no padding.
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
    // Pending draws may write to this surface, so they are issued before its pixels are read.
    state->flush();
    // The zeros are what the caller sees when a texture level has no contents yet.
    lockCopy.assign(static_cast<size_t>(width) * height, 0);
    // A texture level that was never given contents need not be read.
    bool defined = kind != TextureLevel || owner->shadows[level] || (usage & D3DUSAGE_RENDERTARGET);
    if (defined)
        readPixels(lockCopy.data());
    locked = true;
    lockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
    // The copy holds the whole surface, so the rect only moves the start pointer. With width 64
    // and a rect starting at left 8, top 2, bits points at pixel 2 * 64 + 8 = 136 and the pitch is
    // 256 bytes.
    out.pitch = int32_t(width * 4);
    out.bits = lockCopy.data() + static_cast<size_t>(r.top) * width + r.left;
    return D3D_OK;
}

HResult GlSurface::unlockRect()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    // After a read-only lock the copy is dropped unwritten. The same happens when the device can
    // no longer be used, and the call still returns D3D_OK.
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
    // Ends the life of the bits pointer handed out by lockRect. clear alone would keep the
    // capacity, hence the request to shrink.
    lockCopy.clear();
    lockCopy.shrink_to_fit();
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

// The sample type and the flag after it are ignored.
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

HResult GlDevice::setTexture(uint32_t stage, Texture* texture)
{
    if (stage != 0)
        return D3DERR_INVALIDCALL;
    auto* t = static_cast<GlTexture*>(texture);
    if (t == s_->texture)
        return D3D_OK;
    // The pending run belongs to the old texture, so it is drawn before the pointer changes.
    // Setting the same texture again returns earlier and leaves the run open. The state only
    // borrows the pointer; ~GlTexture clears it.
    s_->flush();
    s_->texture = t;
    s_->dirty |= DirtyTexture;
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
    // Binds now and not at the next draw, because the status check looks at the framebuffer that
    // is bound.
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
    // Without source rects, count is ignored and the whole source is the one rect. Without
    // destination points, a rect keeps its own position.
    uint32_t n = sourceRects ? count : 1;
    HResult result = D3D_OK;
    for (uint32_t i = 0; i < n; ++i) {
        Rect r = sourceRects ? sourceRects[i] : whole;
        Point p = destinationPoints ? destinationPoints[i] : Point{r.left, r.top};
        // The blit does not scale, so the destination must hold the rect at its full size: 32 by
        // 16 placed at (100, 50) ends at (132, 66). The first bad rect stops the loop, but blits
        // already issued stand.
        if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.width() <= 0 ||
            r.height() <= 0 || p.x < 0 || p.y < 0 || p.x + r.width() > int32_t(dst->width) ||
            p.y + r.height() > int32_t(dst->height)) {
            result = D3DERR_INVALIDCALL;
            break;
        }
        gl->glBlitFramebuffer(r.left, r.top, r.right, r.bottom, p.x, p.y, p.x + r.width(), p.y + r.height(),
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Also reached after a bad rect, since the bindings have changed by then.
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
