/*
 * Turns the device's recorded states into GL calls and issues the draws. A draw enters through
 * submit, which rebuilds the block of world matrix, normal matrix and material if it is stale,
 * then joins or opens a pending run or, with instancing off, draws at once. applyState sends the
 * state groups whose dirty bits are set, and issue makes the GL call, feeding the block as
 * constant attributes or from a per-instance buffer. Since a run waits until flush, code that
 * changes a state the run depends on must flush before the change.
 */
#include "platform/device/GlDevice.h"

#include "platform/device/GlDeviceBuffers.h"
#include "platform/device/GlDeviceTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr GLenum MaxAnisotropyParameter = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY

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
    // A factor outside the list falls back to GL_ONE, so GL is not handed an invalid enum.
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
    // An unlisted comparison falls back to less-or-equal.
    return GL_LEQUAL;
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
    // The cofactors already carry their signs through the order of their products, so the
    // determinant is a plain sum along the first row.
    float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // A singular matrix gives zero rows instead of a division by zero. For a scale of 2 on all
    // axes the diagonal cofactors are 4 and the determinant 8, so the rows get 0.5, the inverse
    // scale.
    float k = det != 0.0f ? 1.0f / det : 0.0f;
    // The inverse is the transposed cofactor matrix over the determinant, so its transpose is
    // the cofactor matrix itself.
    float r[12] = {c00 * k, c01 * k, c02 * k, 0, c10 * k, c11 * k, c12 * k, 0, c20 * k, c21 * k, c22 * k, 0};
    std::memcpy(rows, r, sizeof r);
}

} // namespace

// Alpha sits in the top byte, then red, green and blue: 0x80FF0000 gives red 1, green 0, blue 0
// and alpha 128 / 255, about 0.502.
void colourToFloats(uint32_t c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

uint32_t GlDeviceState::targetWidth() const { return target ? target->width : params.backBufferWidth; }
uint32_t GlDeviceState::targetHeight() const { return target ? target->height : params.backBufferHeight; }

void GlDeviceState::bindTarget()
{
    if (!(dirty & DirtyTarget))
        return;
    // With no target the dirty bit stays set, so the binding is made by the first call that finds
    // one.
    if (target == nullptr)
        return;
    GLuint f = target->fbo();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, f);
    GLuint d = depth ? depth->renderbuffer : 0;
    // The depth attachment is stored in the framebuffer object itself, so it is remembered per
    // target and changed only when a different depth surface, or none (0), is wanted.
    if (target->attachedDepth != d) {
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d);
        target->attachedDepth = d;
    }
    gl->glViewport(0, 0, GLsizei(target->width), GLsizei(target->height));
    dirty &= ~DirtyTarget;
}

// Packs the per-draw block: floats 0 to 15 are the world matrix row by row, 16 to 27 the three
// normal rows padded to four floats, 28 to 35 diffuse then ambient. The order must match the
// attributes from AttrWorld0 on, which issue feeds four floats at a time.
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

// Sends each group of state whose dirty bit is set and clears the bit, so an unchanged group costs
// no GL calls. It binds neither the program nor the vertex array object: uniforms go to the
// program in use and attribute pointers to the bound vertex array, so both must be in place
// beforehand.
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
            // Under the winding set above, triangles clockwise on the screen are front faces, so
            // D3DCULL_CW drops the front and the other culling mode the back.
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
        // Direct3D passes float-valued render states as the bits of a float in an integer, so they
        // are reinterpreted here, not converted.
        gl->glUniform1f(u.pointSize, bitsFloat(rs[D3DRS_POINTSIZE]));
        gl->glUniform1f(u.pointMin, bitsFloat(rs[D3DRS_POINTSIZE_MIN]));
        // The upper limit is also held to the largest point GL can draw: a state of 100 with a GL
        // limit of 64 sends 64.
        gl->glUniform1f(u.pointMax, std::min(bitsFloat(rs[D3DRS_POINTSIZE_MAX]), maxPointSize));
        gl->glUniform3f(u.pointABC, bitsFloat(rs[D3DRS_POINTSCALE_A]), bitsFloat(rs[D3DRS_POINTSCALE_B]),
                        bitsFloat(rs[D3DRS_POINTSCALE_C]));
        // The size travels with the render states, so a new target size reaches the shader only
        // when DirtyRender is set along with DirtyTarget.
        gl->glUniform2f(u.targetSize, float(targetWidth()), float(targetHeight()));
        dirty &= ~DirtyRender;
    }
    // Bit 0: drawing points; bit 1: as sprites.
    int points = type == D3DPT_POINTLIST ? (renderStates[D3DRS_POINTSPRITEENABLE] ? 3 : 1) : 0;
    // Point sprites give 3, plain points 1 and other primitives 0. The value depends on the type
    // of each draw as well as on a render state, so it is compared with the last one sent instead
    // of relying on a dirty bit.
    if (points != pointSpriteUniform) {
        gl->glUniform1i(u.points, points & 1);
        gl->glUniform1i(u.pointSprite, points >> 1);
        pointSpriteUniform = points;
    }
    if (dirty & DirtyTransforms) {
        // With row vectors the view comes before the projection. The rows are uploaded
        // untransposed and GL reads them as columns, which gives the form that multiplies column
        // vectors.
        Matrix vp = view * projection;
        gl->glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &vp.m[0][0]);
        gl->glUniformMatrix4fv(u.view, 1, GL_FALSE, &view.m[0][0]);
        dirty &= ~DirtyTransforms;
    }
    if (dirty & DirtyLight) {
        Vector3 d = light.direction;
        float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A zero direction is passed on as it is, because dividing by its length would give NaN.
        if (len > 0.0f)
            d = {d.x / len, d.y / len, d.z / len};
        gl->glUniform3f(u.lightDirection, d.x, d.y, d.z);
        // A disabled light is sent as black, so the shader needs no switch for it; the global
        // ambient colour is a separate uniform and is unaffected.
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
        // The filter values rise from none through point and linear to anisotropic, so anisotropic
        // counts as linear here and in the next line.
        bool magLinear = ts[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
        bool minLinear = ts[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
        GLenum minFilter;
        bool mipmapped = texture != nullptr && texture->levelCount() > 1;
        // A texture with a single level gets no mipmap filter, because GL treats a texture whose
        // mipmap chain is missing as incomplete.
        if (ts[D3DTSS_MIPFILTER] == D3DTEXF_NONE || !mipmapped)
            minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        else if (ts[D3DTSS_MIPFILTER] == D3DTEXF_POINT)
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        if (anisotropy) {
            // The sampler object is shared by all textures drawn here, so other filters must set 1
            // again or the last value would linger. With a limit of 16, a requested 0 becomes 1
            // and 32 becomes 16.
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
        // The layout follows the device's current fvf, not the one stored in the buffer, so a
        // change of it must set DirtyStream.
        bool normal = name && (fvf & D3DFVF_NORMAL);
        bool tex = name && (fvf & D3DFVF_TEX1);
        // Position fills bytes 0 to 11. With a normal the texture coordinates start at byte 24,
        // without one at byte 12.
        uintptr_t offset = 12;
        if (normal) {
            gl->glEnableVertexAttribArray(AttrNormal);
            gl->glVertexAttribPointer(AttrNormal, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offset));
            offset += 12;
        } else {
            gl->glDisableVertexAttribArray(AttrNormal);
            // While its array is disabled an attribute reads this constant, so it is set to a
            // known zero.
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

// Makes the one GL call for a run whose state applyState has already sent. Stream, indices and
// base vertex are taken from the device, not from the run, so they must still be those the run was
// gathered with.
void GlDeviceState::issue(const PendingRun& run, bool instanced)
{
    GLenum mode = glPrimitive(run.type);
    // Direct3D counts primitives and GL counts vertices or indices: 2 triangles are 6 in a list
    // but 4 in a strip.
    GLsizei count = GLsizei(primitiveVertexCount(run.type, run.primitiveCount));
    if (instanced) {
        GLsizeiptr bytes = GLsizeiptr(run.instances.size() * sizeof(float));
        gl->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Growing to at least double keeps slowly growing runs from reallocating each time: with
        // 1000 bytes held, a need of 1100 allocates 2000 and a need of 3000 allocates 3000.
        if (bytes > instanceBufferSize) {
            instanceBufferSize = std::max<GLsizeiptr>(bytes, instanceBufferSize * 2);
            gl->glBufferData(GL_ARRAY_BUFFER, instanceBufferSize, nullptr, GL_STREAM_DRAW);
        } else {
            // Fresh storage of the same size lets GL keep the old one for draws still in flight
            // instead of waiting for them.
            gl->glBufferData(GL_ARRAY_BUFFER, instanceBufferSize, nullptr, GL_STREAM_DRAW); // orphan
        }
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, run.instances.data());
        for (unsigned a = 0; a < InstanceAttributes; ++a) {
            // Each attribute takes four floats of the block, so attribute 2 starts at byte 32.
            // Divisor 1 advances it once per instance instead of once per vertex.
            gl->glEnableVertexAttribArray(AttrWorld0 + a);
            gl->glVertexAttribPointer(AttrWorld0 + a, 4, GL_FLOAT, GL_FALSE, InstanceFloats * sizeof(float),
                                      reinterpret_cast<void*>(uintptr_t(a * 4 * sizeof(float))));
            gl->glVertexAttribDivisor(AttrWorld0 + a, 1);
        }
        // Indices are 16 bits wide, so a first index of 6 becomes byte offset 12.
        if (run.indexed)
            gl->glDrawElementsInstancedBaseVertex(mode, count, GL_UNSIGNED_SHORT,
                                                  reinterpret_cast<void*>(uintptr_t(run.first * 2)),
                                                  GLsizei(run.instanceCount), GLint(baseVertex));
        else
            gl->glDrawArraysInstanced(mode, GLint(run.first), count, GLsizei(run.instanceCount));
        // Left enabled, these arrays would make later plain draws read the instance buffer instead
        // of the constant attributes.
        for (unsigned a = 0; a < InstanceAttributes; ++a) {
            gl->glVertexAttribDivisor(AttrWorld0 + a, 0);
            gl->glDisableVertexAttribArray(AttrWorld0 + a);
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, stream ? stream->name : 0);
        // GL leaves an attribute's constant value undefined after a draw with its array enabled,
        // so the next plain draw must send them again.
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
    // The run is closed before the context is checked, so if the context cannot be made current
    // its draws are dropped and not retried.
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

namespace {

HResult submit(GlDeviceState& s, D3DPrimitiveType type, bool indexed, uint32_t first, uint32_t primitiveCount,
               uint32_t minIndex, uint32_t vertexCount)
{
    // Drawing nothing succeeds, even with no buffers set.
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
        // Only the arguments of the draw are compared. Stream, indices and states must have
        // flushed when they changed, so an open run implies they are the same. Three equal calls
        // under three world matrices end as one run with an instanceCount of 3.
        if (p.active && p.type == type && p.indexed == indexed && p.first == first &&
            p.primitiveCount == primitiveCount && p.minIndex == minIndex && p.vertexCount == vertexCount) {
            p.instances.insert(p.instances.end(), s.instance, s.instance + InstanceFloats);
            ++p.instanceCount;
            return D3D_OK;
        }
        s.flush();
        // States reach GL when the run opens, not when it is drawn.
        s.applyState(type);
        p.active = true;
        p.type = type;
        p.indexed = indexed;
        p.first = first;
        p.primitiveCount = primitiveCount;
        // This and vertexCount serve only to compare later draws with the run; GL is not given
        // them.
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
    // Plain draws have no index range, so they pass zeros, which compare equal between such draws.
    return submit(*s_, type, false, startVertex, primitiveCount, 0, 0);
}

HResult GlDevice::drawIndexedPrimitive(D3DPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount)
{
    return submit(*s_, type, true, startIndex, primitiveCount, minIndex, vertexCount);
}
