/*
 * Holds vertex and index data twice, in a byte vector and in a GL buffer object. A lock checks the
 * range, draws the pending run and hands out a pointer into the vector; the unlock uploads and
 * marks the stream or the indices dirty, so that the next draw binds them again. The base class
 * keeps the bytes, the lock flag and the GL name, while the derived classes choose the GL target
 * and how much is uploaded.
 */
#pragma once

// The GL device's vertex and index buffers.

#include "platform/device/GlDeviceState.h"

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
        // Cleared even when the context is gone: submit tests for name 0 and refuses to draw from
        // such a buffer.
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
        // The lock ends even if the device is lost, and the written bytes stay in the vector.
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
        // The device state holds a plain pointer to this buffer. The pending run is drawn and the
        // pointer cleared here, before the base destructor deletes the GL buffer.
        if (state && state->stream == this)
            state->flush(), state->stream = nullptr;
    }
    HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        HResult r = beginLock(offset, size, data);
        if (r != D3D_OK)
            return r;
        lockOffset_ = offset;
        // Size 0 means up to the end: in a 100-byte buffer, offset 40 with size 0 uploads 60
        // bytes.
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
        // A full upload replaces the storage, so GL need not wait for draws still reading the old
        // contents; a partial one sends only the locked range.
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
        // The element array binding belongs to the bound vertex array object. Binding here
        // displaces the selected index buffer, hence the dirty flag below.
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
