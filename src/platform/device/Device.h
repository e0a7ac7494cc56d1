#pragma once

// The 3-D device in the shape the program's drawing was written for: a fixed-function pipeline
// with world, view and projection transforms, one directional light, a material, one texture
// stage, point sprites, vertex and 16-bit index buffers in three vertex formats, textures that
// can be locked, used as render targets and read back, and the frame brackets. GlDevice draws
// with OpenGL; FakeDevice records what it is asked to do.
//
// Resources are owned by the caller (std::unique_ptr) and must be released before their device.
// Surfaces belong to their texture or to the device and are only borrowed.

#include "platform/device/D3DTypes.h"

#include <functional>
#include <memory>
#include <vector>

class Device;
class TextureFiles;

class VertexBuffer {
public:
    virtual ~VertexBuffer();
    // Locks `size` bytes from `offset` (0 and 0 lock the whole buffer).
    virtual HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HResult unlock() = 0;
    virtual uint32_t length() const = 0;
    virtual uint32_t fvf() const = 0;
};

class IndexBuffer {
public:
    virtual ~IndexBuffer();
    virtual HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HResult unlock() = 0;
    virtual uint32_t length() const = 0;
};

// A two-dimensional pixel array: a texture level, the back buffer, a depth buffer or a
// stand-alone render target. Pixels are 0xAARRGGBB words, rows from the top.
class Surface {
public:
    virtual ~Surface();
    virtual HResult getDesc(SurfaceDesc& desc) const = 0;
    // rect null locks the whole surface.
    virtual HResult lockRect(LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual HResult unlockRect() = 0;
};

class Texture {
public:
    virtual ~Texture();
    virtual uint32_t levelCount() const = 0;
    virtual HResult getLevelDesc(uint32_t level, SurfaceDesc& desc) const = 0;
    virtual HResult lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual HResult unlockRect(uint32_t level) = 0;
    // The surface of a level; it lives as long as the texture.
    virtual HResult getSurfaceLevel(uint32_t level, Surface** surface) = 0;
};

// Batched screen-space quads (the sprite of the utility library). Draws between begin and end
// with alpha blending (source alpha, inverse source alpha), texture colour and alpha modulated
// with the given colour, no depth test, no culling; the device's own states are left as they were.
class Sprite {
public:
    virtual ~Sprite();
    virtual HResult begin() = 0;
    // Draws `source` (the whole texture when null) scaled by `scaling`, rotated by `rotation`
    // radians about `rotationCentre` and moved by `translation`; null vectors mean none.
    virtual HResult draw(Texture* texture, const Rect* source, const float* scaling, const float* rotationCentre,
                         float rotation, const float* translation, uint32_t colour) = 0;
    // Draws `source` through a full transform of its pixel rectangle (x, y, 0, 1) * transform.
    virtual HResult drawTransform(Texture* texture, const Rect* source, const Matrix& transform, uint32_t colour) = 0;
    virtual HResult end() = 0;
};

class Device {
public:
    virtual ~Device();

    // Frame brackets. testCooperativeLevel answers D3D_OK or D3DERR_DEVICELOST.
    virtual HResult testCooperativeLevel() = 0;
    // rects null: the whole viewport. colour 0xAARRGGBB.
    virtual HResult clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                          uint32_t stencil) = 0;
    virtual HResult beginScene() = 0;
    virtual HResult endScene() = 0;
    // Shows the back buffer in the device window; all arguments of the original call are null.
    virtual HResult present() = 0;
    virtual const PresentParameters& presentParameters() const = 0;

    // State.
    virtual HResult setRenderState(D3DRenderState state, uint32_t value) = 0;
    virtual HResult getRenderState(D3DRenderState state, uint32_t& value) const = 0;
    virtual HResult setTransform(D3DTransformType type, const Matrix& matrix) = 0;
    virtual HResult getTransform(D3DTransformType type, Matrix& matrix) const = 0;
    virtual HResult setLight(uint32_t index, const Light& light) = 0;
    virtual HResult lightEnable(uint32_t index, bool enable) = 0;
    virtual HResult setMaterial(const Material& material) = 0;
    virtual HResult setTexture(uint32_t stage, Texture* texture) = 0;
    virtual HResult setTextureStageState(uint32_t stage, D3DTextureStageState state, uint32_t value) = 0;

    // Geometry. setVertexShader takes a flexible vertex format.
    virtual HResult setVertexShader(uint32_t fvf) = 0;
    virtual HResult setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) = 0;
    virtual HResult setIndices(IndexBuffer* buffer, uint32_t baseVertexIndex) = 0;
    virtual HResult drawPrimitive(D3DPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual HResult drawIndexedPrimitive(D3DPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount) = 0;

    // Resources.
    virtual HResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPool pool,
                                       std::unique_ptr<VertexBuffer>& buffer) = 0;
    virtual HResult createIndexBuffer(uint32_t length, uint32_t usage, D3DFormat format, D3DPool pool,
                                      std::unique_ptr<IndexBuffer>& buffer) = 0;
    // levels 0: the full chain down to 1 x 1.
    virtual HResult createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                                  D3DPool pool, std::unique_ptr<Texture>& texture) = 0;
    // A stand-alone render target (for pictures larger than a texture may be).
    virtual HResult createRenderTarget(uint32_t width, uint32_t height, D3DFormat format, D3DMultiSample multiSample,
                                       bool lockable, std::unique_ptr<Surface>& surface) = 0;
    virtual HResult createSprite(std::unique_ptr<Sprite>& sprite) = 0;

    // Render targets. The device's own back buffer and depth buffer are returned by the getters
    // while they are current; depth null renders without a depth buffer.
    virtual HResult getRenderTarget(Surface** surface) = 0;
    virtual HResult getDepthStencilSurface(Surface** surface) = 0;
    virtual HResult setRenderTarget(Surface* target, Surface* depth) = 0;
    // Copies rectangles (the whole source when rects is null) to points of the destination.
    virtual HResult copyRects(Surface* source, const Rect* sourceRects, uint32_t count, Surface* destination,
                              const Point* destinationPoints) = 0;
    // The last presented frame, as 0xAARRGGBB pixels, rows from the top.
    virtual HResult getFrontBufferData(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height) = 0;

    virtual HResult getDeviceCaps(DeviceCaps& caps) const = 0;

    // Where the users of the device report failures that leave nothing sensible to do (a buffer
    // that cannot be made or locked): the handler given by whoever made the device, the
    // program's fatal-error exit. Without one the message is printed and the process aborts.
    void setFailureHandler(std::function<void(const char* message)> handler) { failureHandler_ = std::move(handler); }
    void reportFailure(const char* message);

    // What turns image files into textures for this device (TextureLoader.h), given by whoever
    // made the device; null when the device makes no textures from images. Not owned.
    void setTextureFiles(const TextureFiles* files) { textureFiles_ = files; }
    const TextureFiles* textureFiles() const { return textureFiles_; }

private:
    std::function<void(const char* message)> failureHandler_;
    const TextureFiles* textureFiles_ = nullptr;
};
