#pragma once

// The device over OpenGL 3.3 core. One shader program stands for the fixed-function pipeline:
// world, view and projection transforms, one directional light with ambient and diffuse material
// terms lit per vertex, texture stage 0 modulating the lit colour, point sprites sized by the
// point-scale formula, blending, depth test and write, culling.
//
// Frames are drawn into an off-screen back buffer (rows from the top, as the device's pixels
// are addressed) and presented by copying it into the window, which also leaves the presented
// frame readable. Optionally the device batches runs of draws that differ only in world matrix
// and material into one instanced draw; the result on screen is the same.
//
// The implementation is split by what it handles: GlDevice.cpp creation, loss, clearing,
// presenting and the device states; GlDeviceDraw.cpp handing states and draws to GL;
// GlDeviceBuffers, GlDeviceTextures (surfaces and textures) and GlDeviceSprite the resources;
// GlDeviceCaps.cpp the limits GL reports. GlDeviceState.h holds what they share.

#include "platform/device/Device.h"

#include <memory>

class QWindow;
class GlDeviceState;

class GlDevice : public Device {
public:
    // A device that presents into `window` (its surface type must be, or become before it is
    // created, an OpenGL surface), or an off-screen device when `window` is null.
    static HResult create(QWindow* window, const PresentParameters& params, std::unique_ptr<GlDevice>& device);
    ~GlDevice() override;

    void setInstancing(bool enabled);
    bool instancing() const;
    // Draw calls handed to GL since creation (instanced runs count once).
    uint64_t glDrawCalls() const;
    // Makes the GL context go away as a driver reset would: the device reports itself lost.
    void loseContext();
    // Waits until GL has finished everything issued (for timing).
    void finish();

    HResult testCooperativeLevel() override;
    HResult clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil) override;
    HResult beginScene() override;
    HResult endScene() override;
    HResult present() override;
    const PresentParameters& presentParameters() const override;
    HResult setRenderState(D3DRenderState state, uint32_t value) override;
    HResult getRenderState(D3DRenderState state, uint32_t& value) const override;
    HResult setTransform(D3DTransformType type, const Matrix& matrix) override;
    HResult getTransform(D3DTransformType type, Matrix& matrix) const override;
    HResult setLight(uint32_t index, const Light& light) override;
    HResult lightEnable(uint32_t index, bool enable) override;
    HResult setMaterial(const Material& material) override;
    HResult setTexture(uint32_t stage, Texture* texture) override;
    HResult setTextureStageState(uint32_t stage, D3DTextureStageState state, uint32_t value) override;
    HResult setVertexShader(uint32_t fvf) override;
    HResult setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
    HResult setIndices(IndexBuffer* buffer, uint32_t baseVertexIndex) override;
    HResult drawPrimitive(D3DPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    HResult drawIndexedPrimitive(D3DPrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                 uint32_t primitiveCount) override;
    HResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPool pool,
                               std::unique_ptr<VertexBuffer>& buffer) override;
    HResult createIndexBuffer(uint32_t length, uint32_t usage, D3DFormat format, D3DPool pool,
                              std::unique_ptr<IndexBuffer>& buffer) override;
    HResult createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                          D3DPool pool, std::unique_ptr<Texture>& texture) override;
    HResult createRenderTarget(uint32_t width, uint32_t height, D3DFormat format, D3DMultiSample multiSample,
                               bool lockable, std::unique_ptr<Surface>& surface) override;
    HResult createSprite(std::unique_ptr<Sprite>& sprite) override;
    HResult getRenderTarget(Surface** surface) override;
    HResult getDepthStencilSurface(Surface** surface) override;
    HResult setRenderTarget(Surface* target, Surface* depth) override;
    HResult copyRects(Surface* source, const Rect* sourceRects, uint32_t count, Surface* destination,
                      const Point* destinationPoints) override;
    HResult getFrontBufferData(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height) override;
    HResult getDeviceCaps(DeviceCaps& caps) const override;

private:
    GlDevice();
    std::unique_ptr<GlDeviceState> s_;
};
