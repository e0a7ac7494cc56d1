/*
 * Creates vertex and index buffers and selects which of them later draws read. Selecting only
 * records the pointer with its stride or base vertex in the shared state and marks it dirty;
 * applyState binds it when a draw needs it. Both setters flush first, because a pending run was
 * gathered with the old selection.
 */
#include "platform/device/GlDevice.h"

#include "platform/device/GlDeviceBuffers.h"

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
    // The index buffer's constructor binds itself into the vertex array object a pending run draws
    // with, so that run has to be drawn first.
    s_->flush();
    buffer = std::make_unique<GlIndexBuffer>(s_.get(), length);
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
