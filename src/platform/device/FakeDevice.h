#pragma once

// A device without pixels for tests: it keeps every state it is given, holds buffer and texture
// contents in memory, records each call in a readable log and each draw with the vertices it
// would use, and can be told to lose itself or to refuse resources. Clears fill its back buffer,
// so the frame protocol can be followed through the front-buffer copy; nothing is rasterised.

#include "platform/device/Device.h"
#include "platform/device/Direct3D.h"

#include <string>
#include <vector>

enum class FakeResource { VertexBuffer, IndexBuffer, Texture, RenderTarget, Sprite };

struct FakeDraw {
    D3DPrimitiveType type = D3DPT_POINTLIST;
    bool indexed = false;
    uint32_t startVertex = 0;  // drawPrimitive: first vertex; indexed: first index
    uint32_t primitiveCount = 0;
    uint32_t fvf = 0;
    const VertexBuffer* stream = nullptr;
    const IndexBuffer* indices = nullptr;
    const Texture* texture = nullptr;
    std::vector<float> vertices; // the vertices the draw reads, in stream order (indexed: by index)
    Matrix world;
    Material material;
};

class FakeDevice : public Device {
public:
    explicit FakeDevice(const PresentParameters& params = defaultParameters());
    ~FakeDevice() override;

    static PresentParameters defaultParameters();

    // Failure injection.
    void loseDevice() { lost_ = true; }
    void restoreDevice() { lost_ = false; }
    // Creation of that kind fails with D3DERR_OUTOFVIDEOMEMORY for sizes (bytes; pixels for
    // textures and targets) at or above `fromSize`; `fromSize` 0 refuses all.
    void refuse(FakeResource kind, uint32_t fromSize = 0);
    void allow(FakeResource kind);
    void refuseLocks(bool refuse) { refuseLocks_ = refuse; }
    void setMaxTextureSize(uint32_t size) { caps_.maxTextureWidth = caps_.maxTextureHeight = size; }

    // Inspection.
    const std::vector<std::string>& log() const { return log_; }
    int countCalls(const std::string& prefix) const;
    void clearLog();
    const std::vector<FakeDraw>& draws() const { return draws_; }
    void clearDraws() { draws_.clear(); }
    // Misuse noticed (drawing from a locked buffer, locking twice, unbalanced scenes ...).
    const std::vector<std::string>& errors() const { return errors_; }
    uint32_t renderState(D3DRenderState state) const { return renderStates_[state]; }
    uint32_t textureStageState(D3DTextureStageState state) const { return stageStates_[state]; }
    const Matrix& transform(D3DTransformType type) const;
    const Light& light() const { return light_; }
    bool lightEnabled() const { return lightEnabled_; }
    const Material& material() const { return material_; }
    Texture* texture() const { return texture_; }
    VertexBuffer* streamSource() const { return stream_; }
    IndexBuffer* indices() const { return indices_; }
    uint32_t vertexShader() const { return fvf_; }
    Surface* renderTarget() const { return target_; }
    bool inScene() const { return inScene_; }
    int presentCount() const { return presents_; }
    int liveResources() const { return live_; }

    // Device.
    HResult testCooperativeLevel() override;
    HResult clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil) override;
    HResult beginScene() override;
    HResult endScene() override;
    HResult present() override;
    const PresentParameters& presentParameters() const override { return params_; }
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

    // Used by the fake resources.
    void note(const std::string& entry) { log_.push_back(entry); }
    void error(const std::string& entry) { errors_.push_back(entry); }
    void resourceCreated() { ++live_; }
    void resourceReleased() { --live_; }
    bool locksRefused() const { return refuseLocks_; }

private:
    bool refused(FakeResource kind, uint32_t size) const;
    void recordDraw(FakeDraw draw, uint32_t vertexCount, const std::vector<uint32_t>* order);

    PresentParameters params_;
    DeviceCaps caps_;
    bool lost_ = false;
    bool refuseLocks_ = false;
    bool refusing_[5] = {};
    uint32_t refuseFrom_[5] = {};
    std::vector<std::string> log_;
    std::vector<std::string> errors_;
    std::vector<FakeDraw> draws_;
    uint32_t renderStates_[RenderStateSlots] = {};
    uint32_t stageStates_[TextureStageSlots] = {};
    Matrix world_ = Matrix::identity();
    Matrix view_ = Matrix::identity();
    Matrix projection_ = Matrix::identity();
    Light light_;
    bool lightEnabled_ = false;
    Material material_;
    Texture* texture_ = nullptr;
    VertexBuffer* stream_ = nullptr;
    uint32_t stride_ = 0;
    IndexBuffer* indices_ = nullptr;
    uint32_t baseVertex_ = 0;
    uint32_t fvf_ = 0;
    bool inScene_ = false;
    int presents_ = 0;
    int live_ = 0;
    std::unique_ptr<Surface> backBuffer_;
    std::unique_ptr<Surface> depthBuffer_;
    Surface* target_ = nullptr;
    Surface* depth_ = nullptr;
    std::vector<uint32_t> front_;
    uint32_t frontWidth_ = 0;
    uint32_t frontHeight_ = 0;
};

// The Direct3D object of the tests: which depth formats it accepts, how many back buffers a
// device may have, whether device creation fails, and the devices it made.
class FakeDirect3D : public Direct3D {
public:
    FakeDirect3D();

    std::vector<D3DFormat> depthFormats{D3DFMT_D24X8, D3DFMT_D24S8};
    uint32_t maxBackBuffers = 2;
    bool refuseHardwareVertexProcessing = false;
    bool refuseDevices = false;
    bool identifierAvailable = true;
    DisplayMode mode{1920, 1080, 60, D3DFMT_X8R8G8B8};
    DeviceCaps caps;
    AdapterIdentifier identifier;
    std::vector<PresentParameters> attempts; // every createDevice call, in order
    std::vector<uint32_t> attemptFlags;
    FakeDevice* lastDevice = nullptr; // borrowed: the device belongs to the caller

    HResult getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& identifier) override;
    HResult getAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) override;
    HResult getDeviceCaps(uint32_t adapter, D3DDevType type, DeviceCaps& caps) override;
    HResult checkDeviceFormat(uint32_t adapter, D3DDevType type, D3DFormat adapterFormat, uint32_t usage,
                              D3DResourceType resourceType, D3DFormat checkFormat) override;
    HResult createDevice(uint32_t adapter, D3DDevType type, uint32_t focusWindow, uint32_t behaviourFlags,
                         PresentParameters& params, std::unique_ptr<Device>& device) override;
};
