/*
 * Imitates a graphics device in memory: calls are noted as text, states are kept, and surfaces
 * hold 32-bit pixels. FakeDirect3D hands out a FakeDevice, whose buffers, textures, render targets
 * and sprites count themselves on it while they exist. A draw ends in recordDraw, which copies the
 * bound state and the vertices it reads into a FakeDraw and changes no pixels. Clears, copies and
 * locks do reach the pixels, and present snapshots the back buffer for getFrontBufferData. Misuse,
 * such as drawing outside a scene, is passed to error, and a draw is still recorded after it.
 */
#include "platform/device/FakeDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Pads to eight digits so that log entries have a fixed form: 255 gives 000000ff.
std::string hex(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

const char* primitiveName(D3DPrimitiveType t)
{
    switch (t) {
    case D3DPT_POINTLIST: return "POINTLIST";
    case D3DPT_LINELIST: return "LINELIST";
    case D3DPT_LINESTRIP: return "LINESTRIP";
    case D3DPT_TRIANGLELIST: return "TRIANGLELIST";
    case D3DPT_TRIANGLESTRIP: return "TRIANGLESTRIP";
    case D3DPT_TRIANGLEFAN: return "TRIANGLEFAN";
    }
    // Reached only by a value outside the cases above, so a log entry can still be built from it.
    return "?";
}

// A resource counts among its device's live resources for as long as it exists.
class FakeCounted {
public:
    explicit FakeCounted(FakeDevice& device) : device_(device) { device_.resourceCreated(); }
    ~FakeCounted() { device_.resourceReleased(); }
    // A copy would be released without ever having been counted as created, so copying is ruled
    // out.
    FakeCounted(const FakeCounted&) = delete;
    FakeCounted& operator=(const FakeCounted&) = delete;

protected:
    // Held by reference: the destructor calls into the device, which must therefore outlive the
    // resource.
    FakeDevice& device_;
};

// The contents of a vertex or index buffer and its lock.
class FakeBufferMemory : protected FakeCounted {
public:
    FakeBufferMemory(FakeDevice& device, uint32_t length) : FakeCounted(device), data_(length) {}
    bool locked() const { return locked_; }
    const std::vector<uint8_t>& data() const { return data_; }

protected:
    // `lockedTwice` is the misuse noted when the buffer is locked again before it was unlocked.
    HResult lockMemory(uint32_t offset, uint32_t size, void** data, const char* lockedTwice)
    {
        // A refused lock fails before the double-lock check, so it is not reported as misuse and
        // leaves the lock state alone.
        if (device_.locksRefused())
            return D3DERR_INVALIDCALL;
        if (locked_) {
            device_.error(lockedTwice);
            return D3DERR_INVALIDCALL;
        }
        if (!bufferLockInside(offset, size, data_.size()))
            return D3DERR_INVALIDCALL;
        // The pointer handed out stays good because data_ gets its size in the constructor and is
        // not resized afterwards.
        locked_ = true;
        *data = data_.data() + offset;
        return D3D_OK;
    }

    // Zero-filled at creation; its size is the buffer's length in bytes.
    std::vector<uint8_t> data_;
    bool locked_ = false;
};

class FakeVertexBuffer : public VertexBuffer, public FakeBufferMemory {
public:
    FakeVertexBuffer(FakeDevice& device, uint32_t length, uint32_t fvf) : FakeBufferMemory(device, length), fvf_(fvf)
    {
    }
    HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        return lockMemory(offset, size, data, "vertex buffer locked twice");
    }
    HResult unlock() override
    {
        // The misuse is reported, yet the call succeeds and the buffer ends up unlocked either
        // way.
        if (!locked_)
            device_.error("vertex buffer unlocked without a lock");
        locked_ = false;
        return D3D_OK;
    }
    uint32_t length() const override { return static_cast<uint32_t>(data_.size()); }
    uint32_t fvf() const override { return fvf_; }

private:
    uint32_t fvf_;
};

class FakeIndexBuffer : public IndexBuffer, public FakeBufferMemory {
public:
    FakeIndexBuffer(FakeDevice& device, uint32_t length) : FakeBufferMemory(device, length) {}
    HResult lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        return lockMemory(offset, size, data, "index buffer locked twice");
    }
    HResult unlock() override
    {
        locked_ = false;
        return D3D_OK;
    }
    uint32_t length() const override { return static_cast<uint32_t>(data_.size()); }
    // Reads the 16-bit index number `i`, counted in indices and not bytes. Index 3 is the bytes 6
    // and 7, so the buffer must hold at least 8; past the end the answer is 0.
    uint16_t index(uint32_t i) const
    {
        uint16_t v = 0;
        if (2 * i + 2 <= data_.size())
            std::memcpy(&v, data_.data() + 2 * i, 2);
        return v;
    }
};

// One 32-bit word is kept per pixel whatever the format says, which is why the pitch and size
// below use 4 bytes. A surface does not know its device, so on its own it neither counts as a
// resource nor obeys the device's lock refusal.
class FakeSurface : public Surface {
public:
    FakeSurface(uint32_t width, uint32_t height, D3DFormat format, uint32_t usage, D3DPool pool)
        : width_(width), height_(height), format_(format), usage_(usage), pool_(pool),
          pixels_(static_cast<size_t>(width) * height)
    {
    }
    HResult getDesc(SurfaceDesc& desc) const override
    {
        desc.format = format_;
        desc.type = D3DRTYPE_SURFACE;
        desc.usage = usage_;
        desc.pool = pool_;
        desc.width = width_;
        desc.height = height_;
        desc.size = width_ * height_ * 4;
        return D3D_OK;
    }
    HResult lockRect(LockedRect& locked, const Rect* rect, uint32_t) override
    {
        if (locked_)
            return D3DERR_INVALIDCALL;
        Rect r;
        // Turns a null or given rectangle into the area `r`; a failure leaves the surface
        // unlocked.
        if (!surfaceLockArea(rect, width_, height_, r))
            return D3DERR_INVALIDCALL;
        locked_ = true;
        locked.pitch = int32_t(width_ * 4);
        // The address is that of the area's first pixel, while the pitch stays that of a full row.
        // In a 64-pixel-wide surface, an area starting at left 2, top 3 begins at word 3 * 64 + 2
        // = 194, with a pitch of 256 bytes.
        locked.bits = pixels_.data() + static_cast<size_t>(r.top) * width_ + r.left;
        return D3D_OK;
    }
    HResult unlockRect() override
    {
        locked_ = false;
        return D3D_OK;
    }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    // Direct access without a lock, used by the device for clearing, copying and presenting.
    std::vector<uint32_t>& pixels() { return pixels_; }

private:
    uint32_t width_;
    uint32_t height_;
    D3DFormat format_;
    uint32_t usage_;
    D3DPool pool_;
    std::vector<uint32_t> pixels_;
    bool locked_ = false;
};

class FakeTexture : public Texture, private FakeCounted {
public:
    FakeTexture(FakeDevice& device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                D3DPool pool)
        : FakeCounted(device)
    {
        // Each level halves the one before and stops at 1 in either direction: 8 x 2 with four
        // levels gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1. `levels` must already be the real count,
        // since 0 would make a texture without surfaces; createTexture resolves it first.
        for (uint32_t l = 0; l < levels; ++l) {
            levels_.push_back(std::make_unique<FakeSurface>(width, height, format, usage, pool));
            width = std::max(1u, width / 2);
            height = std::max(1u, height / 2);
        }
    }
    uint32_t levelCount() const override { return static_cast<uint32_t>(levels_.size()); }
    HResult getLevelDesc(uint32_t level, SurfaceDesc& desc) const override
    {
        if (level >= levels_.size())
            return D3DERR_INVALIDCALL;
        return levels_[level]->getDesc(desc);
    }
    HResult lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override
    {
        // The device's lock refusal is applied here because the level's surface has no device to
        // ask.
        if (level >= levels_.size() || device_.locksRefused())
            return D3DERR_INVALIDCALL;
        return levels_[level]->lockRect(locked, rect, flags);
    }
    HResult unlockRect(uint32_t level) override
    {
        if (level >= levels_.size())
            return D3DERR_INVALIDCALL;
        return levels_[level]->unlockRect();
    }
    HResult getSurfaceLevel(uint32_t level, Surface** surface) override
    {
        if (level >= levels_.size())
            return D3DERR_INVALIDCALL;
        *surface = levels_[level].get();
        return D3D_OK;
    }

private:
    // Owns the level surfaces; getSurfaceLevel lends out plain pointers to them.
    std::vector<std::unique_ptr<FakeSurface>> levels_;
};

// Adds the resource count to a plain surface. The usage flag it passes on is what lets
// setRenderTarget accept it.
class FakeRenderTarget : public FakeSurface, private FakeCounted {
public:
    FakeRenderTarget(FakeDevice& device, uint32_t width, uint32_t height, D3DFormat format)
        : FakeSurface(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT), FakeCounted(device)
    {
    }
};

// Logs sprite calls and checks their bracket. Misuse is reported but the call is still noted and
// succeeds, so the log shows what was asked for even when the order was wrong.
class FakeSprite : public Sprite, private FakeCounted {
public:
    explicit FakeSprite(FakeDevice& device) : FakeCounted(device) {}
    HResult begin() override
    {
        if (open_)
            device_.error("sprite begun twice");
        open_ = true;
        device_.note("sprite.begin");
        return D3D_OK;
    }
    HResult draw(Texture* texture, const Rect* source, const float* scaling, const float*, float rotation,
                 const float* translation, uint32_t colour) override
    {
        if (!open_)
            device_.error("sprite drawn outside begin and end");
        // Builds the entry from the arguments that are present, leaving out null ones and a
        // rotation of zero. A plain draw at (10, 20) in opaque white reads "sprite.draw texture at
        // 10.000000,20.000000 colour ffffffff". The rotation centre is not logged.
        std::string e = "sprite.draw " + std::string(texture ? "texture" : "null");
        if (source)
            e += " rect " + std::to_string(source->left) + "," + std::to_string(source->top) + "," +
                 std::to_string(source->right) + "," + std::to_string(source->bottom);
        if (scaling)
            e += " scale " + std::to_string(scaling[0]) + "," + std::to_string(scaling[1]);
        if (rotation != 0.0f)
            e += " rotation " + std::to_string(rotation);
        if (translation)
            e += " at " + std::to_string(translation[0]) + "," + std::to_string(translation[1]);
        e += " colour " + hex(colour);
        device_.note(e);
        return D3D_OK;
    }
    HResult drawTransform(Texture* texture, const Rect*, const Matrix& transform, uint32_t colour) override
    {
        if (!open_)
            device_.error("sprite drawn outside begin and end");
        // With row vectors the translation sits in the fourth row, so m[3][0] and m[3][1] are
        // where the rectangle's origin lands when its w stays 1.
        device_.note("sprite.drawTransform " + std::string(texture ? "texture" : "null") + " at " +
                     std::to_string(transform.m[3][0]) + "," + std::to_string(transform.m[3][1]) + " colour " +
                     hex(colour));
        return D3D_OK;
    }
    HResult end() override
    {
        if (!open_)
            device_.error("sprite ended without begin");
        open_ = false;
        device_.note("sprite.end");
        return D3D_OK;
    }

private:
    bool open_ = false;
};

// What the fake adapter and its devices can do.
DeviceCaps fakeCaps()
{
    DeviceCaps caps;
    caps.devCaps = D3DDEVCAPS_HWRASTERIZATION;
    // A device made by createDevice has this limit replaced by the adapter's; one constructed
    // directly keeps it.
    caps.maxTextureWidth = caps.maxTextureHeight = 2048;
    caps.maxAnisotropy = 16;
    caps.maxPointSize = 256.0f;
    return caps;
}

} // namespace

// Parameters for a device that starts with both a back buffer and a depth buffer.
PresentParameters FakeDevice::defaultParameters()
{
    PresentParameters p;
    p.backBufferWidth = 640;
    p.backBufferHeight = 480;
    p.backBufferFormat = D3DFMT_X8R8G8B8;
    p.backBufferCount = 1;
    p.windowed = true;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = D3DFMT_D24X8;
    return p;
}

FakeDevice::FakeDevice(const PresentParameters& params) : params_(params), caps_(fakeCaps())
{
    setInitialStates(params_, renderStates_, stageStates_);
    // The device's own surfaces are plain FakeSurface objects, so they do not add to the count of
    // live resources.
    backBuffer_ = std::make_unique<FakeSurface>(params_.backBufferWidth, params_.backBufferHeight,
                                                params_.backBufferFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    if (params_.enableAutoDepthStencil)
        depthBuffer_ = std::make_unique<FakeSurface>(params_.backBufferWidth, params_.backBufferHeight,
                                                     params_.autoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL,
                                                     D3DPOOL_DEFAULT);
    target_ = backBuffer_.get();
    // Null when no automatic depth buffer was asked for; getDepthStencilSurface then answers
    // D3DERR_NOTFOUND.
    depth_ = depthBuffer_.get();
}

FakeDevice::~FakeDevice() = default;

// Makes creations of this kind fail once their size reaches `fromSize`. The size is bytes for
// buffers and width times height for textures and render targets: from 65536 on, a 256 x 256
// texture fails and a 128 x 128 one (16384) is still made. Sprites are asked about with size 0, so
// only a `fromSize` of 0 refuses them.
void FakeDevice::refuse(FakeResource kind, uint32_t fromSize)
{
    refusing_[static_cast<int>(kind)] = true;
    refuseFrom_[static_cast<int>(kind)] = fromSize;
}

// The old threshold stays behind but is not consulted while the flag is off.
void FakeDevice::allow(FakeResource kind) { refusing_[static_cast<int>(kind)] = false; }

bool FakeDevice::refused(FakeResource kind, uint32_t size) const
{
    int k = static_cast<int>(kind);
    return refusing_[k] && size >= refuseFrom_[k];
}

int FakeDevice::countCalls(const std::string& prefix) const
{
    // rfind from position 0 matches only at the start of an entry. Prefixes can overlap:
    // "setTexture" also counts setTextureStageState entries, whereas "setTexture " with the
    // trailing space does not. An empty prefix counts the whole log.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

void FakeDevice::clearLog() { log_.clear(); }

const Matrix& FakeDevice::transform(D3DTransformType type) const
{
    return type == D3DTS_VIEW ? view_ : type == D3DTS_PROJECTION ? projection_ : world_;
}

HResult FakeDevice::testCooperativeLevel()
{
    note("testCooperativeLevel");
    return lost_ ? D3DERR_DEVICELOST : D3D_OK;
}

HResult FakeDevice::clear(uint32_t, const Rect*, uint32_t flags, uint32_t colour, float z, uint32_t)
{
    note("clear " + hex(flags) + " " + hex(colour) + " " + std::to_string(z));
    // Only the colour is imitated, and it fills the whole current target: rectangles are ignored,
    // and no depth or stencil values are written.
    if (flags & D3DCLEAR_TARGET) {
        auto* s = static_cast<FakeSurface*>(target_);
        std::fill(s->pixels().begin(), s->pixels().end(), colour);
    }
    return D3D_OK;
}

HResult FakeDevice::beginScene()
{
    note("beginScene");
    // The call is noted before this check, so a rejected begin still shows in the log. The scene
    // already open stays open.
    if (inScene_) {
        error("scene begun twice");
        return D3DERR_INVALIDCALL;
    }
    inScene_ = true;
    return D3D_OK;
}

HResult FakeDevice::endScene()
{
    note("endScene");
    if (!inScene_) {
        error("scene ended without begin");
        return D3DERR_INVALIDCALL;
    }
    inScene_ = false;
    return D3D_OK;
}

HResult FakeDevice::present()
{
    note("present");
    // A lost device shows nothing: the previous front image and the present count stay as they
    // were.
    if (lost_)
        return D3DERR_DEVICELOST;
    ++presents_;
    // Takes the device's own back buffer even while another render target is set. The pixels are
    // copied, so later clears do not alter the presented frame.
    auto* s = static_cast<FakeSurface*>(backBuffer_.get());
    front_ = s->pixels();
    frontWidth_ = s->width();
    frontHeight_ = s->height();
    return D3D_OK;
}

HResult FakeDevice::setRenderState(D3DRenderState state, uint32_t value)
{
    // Checked before the note, so an out-of-range state leaves no log entry as well as no change.
    if (state >= RenderStateSlots)
        return D3DERR_INVALIDCALL;
    note("setRenderState " + std::to_string(state) + " " + std::to_string(value));
    renderStates_[state] = value;
    return D3D_OK;
}

HResult FakeDevice::getRenderState(D3DRenderState state, uint32_t& value) const
{
    if (state >= RenderStateSlots)
        return D3DERR_INVALIDCALL;
    value = renderStates_[state];
    return D3D_OK;
}

HResult FakeDevice::setTransform(D3DTransformType type, const Matrix& matrix)
{
    // Types are logged by number, and a type that is rejected below is logged too.
    note("setTransform " + std::to_string(type));
    if (type == D3DTS_VIEW)
        view_ = matrix;
    else if (type == D3DTS_PROJECTION)
        projection_ = matrix;
    else if (type == D3DTS_WORLD)
        world_ = matrix;
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HResult FakeDevice::getTransform(D3DTransformType type, Matrix& matrix) const
{
    matrix = transform(type);
    return D3D_OK;
}

HResult FakeDevice::setLight(uint32_t index, const Light& light)
{
    note("setLight " + std::to_string(index));
    // There is a single light, number 0; any other index is noted and then refused without
    // touching it.
    if (index != 0)
        return D3DERR_INVALIDCALL;
    light_ = light;
    return D3D_OK;
}

HResult FakeDevice::lightEnable(uint32_t index, bool enable)
{
    note("lightEnable " + std::to_string(index) + " " + std::to_string(enable));
    if (index != 0)
        return D3DERR_INVALIDCALL;
    lightEnabled_ = enable;
    return D3D_OK;
}

HResult FakeDevice::setMaterial(const Material& material)
{
    note("setMaterial");
    material_ = material;
    return D3D_OK;
}

HResult FakeDevice::setTexture(uint32_t stage, Texture* texture)
{
    note(std::string("setTexture ") + std::to_string(stage) + (texture ? " texture" : " null"));
    if (stage != 0)
        return D3DERR_INVALIDCALL;
    // Only the pointer is kept. Null is a valid value and unbinds the texture.
    texture_ = texture;
    return D3D_OK;
}

HResult FakeDevice::setTextureStageState(uint32_t stage, D3DTextureStageState state, uint32_t value)
{
    note("setTextureStageState " + std::to_string(stage) + " " + std::to_string(state) + " " + std::to_string(value));
    if (stage != 0 || state >= TextureStageSlots)
        return D3DERR_INVALIDCALL;
    stageStates_[state] = value;
    return D3D_OK;
}

HResult FakeDevice::setVertexShader(uint32_t fvf)
{
    note("setVertexShader " + hex(fvf));
    // A stride of 0 marks a format that cannot be used; the format set before stays in force.
    if (fvfStride(fvf) == 0)
        return D3DERR_INVALIDCALL;
    fvf_ = fvf;
    return D3D_OK;
}

HResult FakeDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride)
{
    note("setStreamSource " + std::to_string(stream) + (buffer ? " buffer " : " null ") + std::to_string(stride));
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    stream_ = buffer;
    // The stride is not compared with the vertex format here, because the format may be set
    // afterwards; recordDraw does that at the draw.
    stride_ = stride;
    return D3D_OK;
}

HResult FakeDevice::setIndices(IndexBuffer* buffer, uint32_t baseVertexIndex)
{
    note(std::string("setIndices") + (buffer ? " buffer " : " null ") + std::to_string(baseVertexIndex));
    indices_ = buffer;
    // Added to each index when an indexed draw is resolved, not when the indices are set.
    baseVertex_ = baseVertexIndex;
    return D3D_OK;
}

// Completes a draw with the state bound now and stores it. With `order` the listed vertices are
// copied and `vertexCount` is ignored; without it, `vertexCount` vertices are copied in sequence
// from draw.startVertex. Problems are reported but do not stop the record, so a faulty draw still
// appears among the draws.
void FakeDevice::recordDraw(FakeDraw draw, uint32_t vertexCount, const std::vector<uint32_t>* order)
{
    draw.fvf = fvf_;
    // Buffers and texture are recorded as the bound pointers, while the vertices below are copied
    // out, so rewriting the buffer later does not change a recorded draw.
    draw.stream = stream_;
    draw.indices = indices_;
    draw.texture = texture_;
    draw.world = world_;
    draw.material = material_;
    if (!inScene_)
        error("draw outside a scene");
    // The cast relies on the stream having been created by a fake device. A null stream stays null
    // and is reported next.
    auto* vb = static_cast<FakeVertexBuffer*>(stream_);
    if (vb == nullptr) {
        error("draw without a stream source");
    } else {
        if (vb->locked())
            error("draw from a locked vertex buffer");
        if (stride_ != fvfStride(fvf_))
            error("stride does not match the vertex format");
        // Vertices are stored as consecutive floats whatever their fields mean; a stride of 32
        // bytes gives 8 floats per vertex.
        uint32_t floats = stride_ / 4;
        auto copyVertex = [&](uint32_t v) {
            size_t at = static_cast<size_t>(v) * stride_;
            // The whole vertex must fit: with a stride of 32, vertex 3 starts at byte 96 and needs
            // a buffer of 128. One that does not fit is reported and skipped, so draw.vertices can
            // hold fewer vertices than were asked for.
            if (at + stride_ > vb->data().size()) {
                error("draw reads beyond the vertex buffer");
                return;
            }
            const auto* f = reinterpret_cast<const float*>(vb->data().data() + at);
            draw.vertices.insert(draw.vertices.end(), f, f + floats);
        };
        if (order)
            for (uint32_t v : *order)
                copyVertex(v);
        else
            for (uint32_t v = 0; v < vertexCount; ++v)
                copyVertex(draw.startVertex + v);
    }
    draws_.push_back(std::move(draw));
}

HResult FakeDevice::drawPrimitive(D3DPrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    note(std::string("drawPrimitive ") + primitiveName(type) + " " + std::to_string(startVertex) + " " +
         std::to_string(primitiveCount));
    FakeDraw d;
    d.type = type;
    d.startVertex = startVertex;
    d.primitiveCount = primitiveCount;
    // The vertex count follows from the primitive type: two triangles are 6 vertices as a list but
    // 4 as a strip.
    recordDraw(std::move(d), primitiveVertexCount(type, primitiveCount), nullptr);
    return D3D_OK;
}

// Resolves the indices into absolute vertex numbers first and lets recordDraw copy those vertices
// in that order, so the recorded vertices are already expanded and need no index buffer to read.
HResult FakeDevice::drawIndexedPrimitive(D3DPrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount)
{
    note(std::string("drawIndexedPrimitive ") + primitiveName(type) + " " + std::to_string(minIndex) + " " +
         std::to_string(vertexCount) + " " + std::to_string(startIndex) + " " + std::to_string(primitiveCount));
    FakeDraw d;
    d.type = type;
    d.indexed = true;
    // For an indexed draw this field holds the first index, not a vertex; recordDraw does not use
    // it when given an order.
    d.startVertex = startIndex;
    d.primitiveCount = primitiveCount;
    std::vector<uint32_t> order;
    auto* ib = static_cast<FakeIndexBuffer*>(indices_);
    if (ib == nullptr) {
        error("indexed draw without indices");
    } else {
        if (ib->locked())
            error("draw from a locked index buffer");
        uint32_t n = primitiveVertexCount(type, primitiveCount);
        for (uint32_t i = 0; i < n; ++i) {
            // Counted in bytes, two per index. The first index past the end is reported once and
            // ends the loop, and the draw is recorded with the vertices found so far.
            if (2 * (startIndex + i) + 2 > ib->length()) {
                error("draw reads beyond the index buffer");
                break;
            }
            uint32_t v = ib->index(startIndex + i);
            // The range applies to the raw index, before the base vertex is added: minIndex 4 with
            // vertexCount 4 allows 4 to 7. With a base vertex of 100, index 5 then reads vertex
            // 105. An index outside the range is reported but still followed.
            if (v < minIndex || v >= minIndex + vertexCount)
                error("index outside the declared vertex range");
            order.push_back(v + baseVertex_);
        }
    }
    recordDraw(std::move(d), 0, &order);
    return D3D_OK;
}

HResult FakeDevice::createVertexBuffer(uint32_t length, uint32_t, uint32_t fvf, D3DPool,
                                       std::unique_ptr<VertexBuffer>& buffer)
{
    note("createVertexBuffer " + std::to_string(length));
    // An invalid request is told apart from a refused one: a zero length is a bad call even while
    // buffers are being refused. `buffer` is written only on success.
    if (length == 0)
        return D3DERR_INVALIDCALL;
    if (refused(FakeResource::VertexBuffer, length))
        return D3DERR_OUTOFVIDEOMEMORY;
    buffer = std::make_unique<FakeVertexBuffer>(*this, length, fvf);
    return D3D_OK;
}

HResult FakeDevice::createIndexBuffer(uint32_t length, uint32_t, D3DFormat format, D3DPool,
                                      std::unique_ptr<IndexBuffer>& buffer)
{
    note("createIndexBuffer " + std::to_string(length));
    // Only 16-bit indices are accepted, since FakeIndexBuffer::index reads two bytes per index.
    if (length == 0 || format != D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    if (refused(FakeResource::IndexBuffer, length))
        return D3DERR_OUTOFVIDEOMEMORY;
    buffer = std::make_unique<FakeIndexBuffer>(*this, length);
    return D3D_OK;
}

HResult FakeDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                                  D3DPool pool, std::unique_ptr<Texture>& texture)
{
    note("createTexture " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(levels));
    if (!surfaceSizeValid(width, height, format) || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight)
        return D3DERR_INVALIDCALL;
    // Only the top level's pixels count towards the refusal threshold, not the smaller levels.
    if (refused(FakeResource::Texture, width * height))
        return D3DERR_OUTOFVIDEOMEMORY;
    // Settles a requested 0 into the full chain before the texture builds its levels; 256 x 256
    // then has 9.
    levels = textureLevelCount(width, height, levels);
    texture = std::make_unique<FakeTexture>(*this, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HResult FakeDevice::createRenderTarget(uint32_t width, uint32_t height, D3DFormat format, D3DMultiSample, bool,
                                       std::unique_ptr<Surface>& surface)
{
    note("createRenderTarget " + std::to_string(width) + "x" + std::to_string(height));
    // The texture size limit is deliberately absent here, as a render target may be larger than a
    // texture. The multisample type and the lockable flag are ignored.
    if (!surfaceSizeValid(width, height, format))
        return D3DERR_INVALIDCALL;
    if (refused(FakeResource::RenderTarget, width * height))
        return D3DERR_OUTOFVIDEOMEMORY;
    surface = std::make_unique<FakeRenderTarget>(*this, width, height, format);
    return D3D_OK;
}

HResult FakeDevice::createSprite(std::unique_ptr<Sprite>& sprite)
{
    note("createSprite");
    if (refused(FakeResource::Sprite, 0))
        return E_OUTOFMEMORY;
    sprite = std::make_unique<FakeSprite>(*this);
    return D3D_OK;
}

HResult FakeDevice::getRenderTarget(Surface** surface)
{
    *surface = target_;
    return D3D_OK;
}

HResult FakeDevice::getDepthStencilSurface(Surface** surface)
{
    *surface = depth_;
    // The pointer is written in both cases, so the caller gets null along with D3DERR_NOTFOUND.
    return depth_ ? D3D_OK : D3DERR_NOTFOUND;
}

HResult FakeDevice::setRenderTarget(Surface* target, Surface* depth)
{
    note(std::string("setRenderTarget") + (target == backBuffer_.get() ? " backbuffer" : target ? " surface" : " null") +
         (depth ? " depth" : " nodepth"));
    if (target == nullptr)
        return D3DERR_INVALIDCALL;
    SurfaceDesc d;
    target->getDesc(d);
    // The target must have been made for rendering, which the back buffer and createRenderTarget
    // surfaces are. A rejected call leaves both the old target and the old depth buffer in place.
    if ((d.usage & D3DUSAGE_RENDERTARGET) == 0)
        return D3DERR_INVALIDCALL;
    target_ = target;
    depth_ = depth;
    return D3D_OK;
}

HResult FakeDevice::copyRects(Surface* source, const Rect* sourceRects, uint32_t count, Surface* destination,
                              const Point* destinationPoints)
{
    note("copyRects " + std::to_string(count));
    if (!source || !destination)
        return D3DERR_INVALIDCALL;
    auto* src = static_cast<FakeSurface*>(source);
    auto* dst = static_cast<FakeSurface*>(destination);
    Rect whole{0, 0, int32_t(src->width()), int32_t(src->height())};
    // Without rectangles `count` is ignored and the whole source is copied once.
    uint32_t n = sourceRects ? count : 1;
    for (uint32_t i = 0; i < n; ++i) {
        Rect r = sourceRects ? sourceRects[i] : whole;
        // Without destination points a rectangle lands at the position it had in the source.
        Point p = destinationPoints ? destinationPoints[i] : Point{r.left, r.top};
        // Nothing is clipped or scaled. A 16 x 16 rectangle sent to (8, 8) needs a destination of
        // at least 24 x 24. The check runs per rectangle, so those before a rejected one have
        // already been copied.
        if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || p.x < 0 || p.y < 0 ||
            p.x + r.width() > int32_t(dst->width()) || p.y + r.height() > int32_t(dst->height()))
            return D3DERR_INVALIDCALL;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                dst->pixels()[size_t(p.y + y) * dst->width() + p.x + x] =
                    src->pixels()[size_t(r.top + y) * src->width() + r.left + x];
    }
    return D3D_OK;
}

HResult FakeDevice::getFrontBufferData(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height)
{
    // Until the first successful present there is no frame to return, and the outputs stay
    // untouched.
    if (presents_ == 0)
        return D3DERR_INVALIDCALL;
    pixels = front_;
    width = frontWidth_;
    height = frontHeight_;
    return D3D_OK;
}

HResult FakeDevice::getDeviceCaps(DeviceCaps& caps) const
{
    caps = caps_;
    return D3D_OK;
}

FakeDirect3D::FakeDirect3D() : caps(fakeCaps())
{
    std::snprintf(identifier.description, sizeof identifier.description, "Fake adapter");
    std::snprintf(identifier.driver, sizeof identifier.driver, "fake.so");
}

HResult FakeDirect3D::getAdapterIdentifier(uint32_t, AdapterIdentifier& id)
{
    if (!identifierAvailable)
        return D3DERR_NOTAVAILABLE;
    id = identifier;
    return D3D_OK;
}

HResult FakeDirect3D::getAdapterDisplayMode(uint32_t, DisplayMode& m)
{
    m = mode;
    return D3D_OK;
}

HResult FakeDirect3D::getDeviceCaps(uint32_t, D3DDevType, DeviceCaps& c)
{
    c = caps;
    return D3D_OK;
}

HResult FakeDirect3D::checkDeviceFormat(uint32_t, D3DDevType, D3DFormat, uint32_t usage, D3DResourceType,
                                        D3DFormat checkFormat)
{
    // Depth formats are accepted only if listed in depthFormats; for other usages any format with
    // a known pixel size will do. The adapter, device type and adapter format play no part.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return std::find(depthFormats.begin(), depthFormats.end(), checkFormat) != depthFormats.end()
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    return formatBytesPerPixel(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HResult FakeDirect3D::createDevice(uint32_t, D3DDevType, uint32_t, uint32_t behaviourFlags, PresentParameters& params,
                                   std::unique_ptr<Device>& device)
{
    // Recorded before any check and before the parameters are adjusted, so refused attempts are
    // kept as the caller sent them. The two lists grow together, and the same position in each
    // belongs to one attempt.
    attempts.push_back(params);
    attemptFlags.push_back(behaviourFlags);
    if (refuseDevices || params.backBufferCount > maxBackBuffers || params.backBufferWidth == 0 ||
        params.backBufferHeight == 0)
        return D3DERR_NOTAVAILABLE;
    if (refuseHardwareVertexProcessing && (behaviourFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING))
        return D3DERR_INVALIDCALL;
    // Zero means one back buffer. The change is visible to the caller and must precede the
    // construction, because the device copies the parameters.
    if (params.backBufferCount == 0)
        params.backBufferCount = 1;
    auto made = std::make_unique<FakeDevice>(params);
    // The device starts with the limit from fakeCaps, so the adapter's current one has to be
    // carried over for createTexture to honour it.
    made->setMaxTextureSize(caps.maxTextureWidth);
    // Not an owner: the caller holds the device, and this pointer is valid only until the caller
    // destroys it.
    lastDevice = made.get();
    device = std::move(made);
    return D3D_OK;
}
