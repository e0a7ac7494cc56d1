/*
 * Draws textured quads in screen space through the device's own shader program. Between begin and
 * end each draw transforms the quad's corners on the CPU and appends six vertices to one vector; a
 * change of texture or the end sends that vector as a single GL draw. begin flushes the device's
 * pending run, so earlier draws are issued before the sprites. Sending changes GL state the device
 * tracks, so it finishes by marking everything dirty.
 */
#include "platform/device/GlDevice.h"

#include "platform/device/GlDeviceTextures.h"

#include <cmath>

namespace {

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
        // This row holds the centre minus the rotated centre, plus the translation, which keeps
        // the centre in place as the quad turns. With centre (10, 0), a quarter turn, scale 1 and
        // no translation it is (10, -10), and the point (10, 0) maps to itself. The centre is
        // given in scaled coordinates, as scaling comes first.
        m.m[3][0] = cx - cx * c + cy * s + tx;
        m.m[3][1] = cy - cx * s - cy * c + ty;
        return drawTransform(texture, source, m, colour);
    }
    HResult drawTransform(Texture* texture, const Rect* source, const Matrix& t, uint32_t colour) override
    {
        if (!open_ || texture == nullptr)
            return D3DERR_INVALIDCALL;
        auto* tex = static_cast<GlTexture*>(texture);
        // The quads gathered so far belong to the old texture, so they are sent before texture_
        // changes.
        if (tex != texture_)
            flushQuads();
        texture_ = tex;
        float tw = float(tex->surfaces[0]->width), th = float(tex->surfaces[0]->height);
        Rect r = source ? *source : Rect{0, 0, int32_t(tw), int32_t(th)};
        float w = float(r.width()), h = float(r.height());
        float rgba[4];
        colourToFloats(colour, rgba);
        // Two triangles that share the diagonal from the top right to the bottom left corner.
        const float corners[6][2] = {{0, 0}, {w, 0}, {0, h}, {w, 0}, {w, h}, {0, h}};
        for (const auto& p : corners) {
            float x = p[0] * t.m[0][0] + p[1] * t.m[1][0] + t.m[3][0];
            float y = p[0] * t.m[0][1] + p[1] * t.m[1][1] + t.m[3][1];
            // Texels become fractions of the top level: left 32 plus corner 32 in a texture 128
            // wide gives u = 0.5.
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
        // Quads that cannot be drawn are dropped, so they do not turn up in a later batch.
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
        // Each vertex is the nine floats drawTransform appends, so a single quad has 54 floats and
        // draws 6 vertices.
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads_.size() / 9));
        ++state->drawCalls;
        // applyState sets neither this switch nor the vertex array object, so both are put back by
        // hand.
        gl->glUniform1i(state->u.sprite, 0);
        gl->glBindVertexArray(state->vao);
        // -1 equals none of the values applyState computes (0, 1 and 3), so the point uniforms are
        // sent again although no dirty bit covers them.
        state->pointSpriteUniform = -1;
        state->dirty = DirtyAll;
        quads_.clear();
    }

    bool open_ = false;
    // Not owned: the texture must live until its quads are sent, by a draw with another texture or
    // by end.
    GlTexture* texture_ = nullptr;
    std::vector<float> quads_;
};

} // namespace

HResult GlDevice::createSprite(std::unique_ptr<Sprite>& sprite)
{
    if (!s_->makeCurrent())
        return D3DERR_DEVICELOST;
    sprite = std::make_unique<GlSprite>(s_.get());
    return D3D_OK;
}
