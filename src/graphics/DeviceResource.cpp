/*
 * Keeps geometry in vertex and index buffers and draws it as lines, points or triangles. The
 * constructors allocate, the fill methods write under a lock, bind selects vertex format and
 * buffers, and the draw methods rely on what was bound last. The two batches instead stay locked
 * from begin to finish and flush whenever they are full. Failed allocations and locks are reported
 * to the device and leave null pointers, which the writing methods test. The buffers lie in the
 * default pool, so they belong to one device and must go before it.
 */
#include "graphics/DeviceResource.h"

#include "graphics/GraphicsFatal.h"

#include <cstring>

DeviceResource::DeviceResource(Device& d) : device(&d) {}

DeviceResource::~DeviceResource() = default;

void DeviceResource::createVertexBuffer(uint32_t count, uint32_t fvf)
{
    // Zero vertices leave the buffer null without a report, and lock then returns null.
    if (count == 0)
        return;
    if (failed(device->createVertexBuffer(count * fvfStride(fvf), 0, fvf, D3DPOOL_DEFAULT, vertexBuffer)) ||
        !vertexBuffer) {
        vertexBuffer.reset();
        device->reportFailure(InternalDeviceError);
    }
}

std::unique_ptr<IndexBuffer> DeviceResource::createIndexBuffer(Device& device, uint32_t indices)
{
    std::unique_ptr<IndexBuffer> buffer;
    if (indices == 0)
        return buffer;
    // Each index takes two bytes, so a mesh can address vertices 0 to 65535 at most.
    if (failed(device.createIndexBuffer(indices * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, buffer)) ||
        !buffer) {
        buffer.reset();
        device.reportFailure(InternalDeviceError);
    }
    return buffer;
}

// Locks the whole buffer. Null means either no buffer, which is silent, or a failed lock, which is
// reported; only success sets locked_.
void* DeviceResource::lock()
{
    if (!vertexBuffer)
        return nullptr;
    void* data = nullptr;
    if (failed(vertexBuffer->lock(0, 0, &data, 0)) || data == nullptr) {
        device->reportFailure(InternalDeviceError);
        return nullptr;
    }
    locked_ = true;
    return data;
}

// Harmless without a successful lock, so the batches can call it even when begin got no memory.
void DeviceResource::unlock()
{
    if (vertexBuffer && locked_)
        vertexBuffer->unlock();
    locked_ = false;
}

// Unlike lock, this keeps no record; whoever gets a pointer must unlock that buffer itself.
void* DeviceResource::lockIndices(IndexBuffer* buffer) const
{
    if (!buffer)
        return nullptr;
    void* data = nullptr;
    if (failed(buffer->lock(0, 0, &data, 0)) || data == nullptr) {
        device->reportFailure(InternalDeviceError);
        return nullptr;
    }
    return data;
}

// LineMesh

LineMesh::LineMesh(Device& d, uint32_t vertices) : DeviceResource(d), vertexCount(vertices), lineCount(vertices / 2)
{
    createVertexBuffer(vertexCount, FvfPosition);
}

void LineMesh::bind()
{
    // The stride of 12 bytes is the three floats of a Vec3 and must agree with FvfPosition.
    device->setVertexShader(FvfPosition);
    device->setStreamSource(0, vertexBuffer.get(), 12);
}

void LineMesh::draw() { drawLines(lineCount); }

void LineMesh::drawLines(uint32_t n) { device->drawPrimitive(D3DPT_LINELIST, 0, n); }

void LineMesh::fill(const Vec3* vertices)
{
    if (void* p = lock()) {
        std::memcpy(p, vertices, vertexCount * sizeof(Vec3));
        unlock();
    }
}

// Writes two vertices without checking, so the mesh must have been made with at least two.
void LineMesh::setSegment(const Vec3& a, const Vec3& b)
{
    if (auto* p = static_cast<Vec3*>(lock())) {
        p[0] = a;
        p[1] = b;
        unlock();
    }
}

// Runs from the point straight down or up to the plane y = 0: (3, 5, 2) is joined to (3, 0, 2).
void LineMesh::setDropLine(const Vec3& p) { setSegment(p, Vec3{p.x, 0.0f, p.z}); }

// UplineBatch

UplineBatch::UplineBatch(Device& d, uint32_t lines) : LineMesh(d, lines * 2) {}

void UplineBatch::begin()
{
    count = 0;
    cursor = static_cast<Vec3*>(lock());
}

// Returns true only when this line filled the batch and it was drawn, which also means bind has
// changed the device's stream and format. Points with y = 0 are skipped, as their line would have
// no length. With room for two lines, the second add draws both and starts again at zero.
bool UplineBatch::add(const Vec3& p)
{
    if (p.y == 0.0f || cursor == nullptr)
        return false;
    cursor[0] = p;
    cursor[1] = Vec3{p.x, 0.0f, p.z};
    cursor += 2;
    count += 1;
    if (count < lineCount)
        return false;
    unlock();
    bind();
    draw();
    begin();
    return true;
}

bool UplineBatch::finish()
{
    // Needed even with no lines waiting, because a flush in add ends by locking the buffer again.
    unlock();
    cursor = nullptr;
    if (count == 0)
        return false;
    bind();
    drawLines(count);
    return true;
}

// PointBatch

PointBatchOwner::~PointBatchOwner() = default;

PointBatch::PointBatch(Device& d, uint32_t requested, PointBatchOwner& o) : DeviceResource(d), capacity(requested), owner(o)
{
    for (;;) {
        if (succeeded(device->createVertexBuffer(capacity * 12, 0, FvfPosition, D3DPOOL_DEFAULT, vertexBuffer)) &&
            vertexBuffer)
            break;
        vertexBuffer.reset();
        // Halves the request until it fits, but not below 256 points: 2000 is followed by 1000 and
        // 500, then the failure is reported. The buffer is then null and add ignores its points. A
        // smaller capacity only means more frequent flushes.
        if (capacity / 2 < 256) {
            device->reportFailure(InternalDeviceError);
            break;
        }
        capacity /= 2;
    }
}

void PointBatch::bind()
{
    device->setVertexShader(FvfPosition);
    device->setStreamSource(0, vertexBuffer.get(), 12);
}

void PointBatch::draw() { owner.drawPointBatch(*this); }

void PointBatch::begin()
{
    count = 0;
    cursor = static_cast<Vec3*>(lock());
}

void PointBatch::add(const Vec3& p)
{
    if (cursor == nullptr)
        return;
    *cursor++ = p;
    count += 1;
    if (count == capacity) {
        // The buffer must be unlocked before it is drawn, and begin locks it again for the next
        // points.
        unlock();
        draw();
        begin();
    }
}

void PointBatch::finish()
{
    unlock();
    cursor = nullptr;
    // Draws the remainder directly, without bind or the owner's drawPointBatch, so the batch must
    // already be bound.
    if (count > 0)
        device->drawPrimitive(D3DPT_POINTLIST, 0, count);
}

// TriMesh

TriMesh::TriMesh(Device& d, uint32_t vertices, uint32_t edges, uint32_t faces)
    : DeviceResource(d), vertexCount(vertices), edgeCount(edges), faceCount(faces)
{
    createVertexBuffer(vertexCount, FvfPositionNormal);
    // An edge has two indices and a face three: 12 faces need 36 indices, or 72 bytes.
    edgeIndices = createIndexBuffer(d, edgeCount * 2);
    faceIndices = createIndexBuffer(d, faceCount * 3);
}

TriMesh::~TriMesh()
{
    faceIndices.reset();
    edgeIndices.reset();
}

void TriMesh::bind()
{
    device->setVertexShader(FvfPositionNormal);
    device->setStreamSource(0, vertexBuffer.get(), 24);
    device->setIndices(faceIndices.get(), 0);
}

void TriMesh::draw() { device->drawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, 0, faceCount); }

// Same vertices as bind but the edge indices, so drawEdges has to follow this and draw has to
// follow bind.
void TriMesh::bindEdges()
{
    device->setVertexShader(FvfPositionNormal);
    device->setStreamSource(0, vertexBuffer.get(), 24);
    device->setIndices(edgeIndices.get(), 0);
}

void TriMesh::drawEdges() { device->drawIndexedPrimitive(D3DPT_LINELIST, 0, vertexCount, 0, edgeCount); }

void TriMesh::fill(const float* vertices, const uint16_t* edges, const uint16_t* faces, bool unitSphere)
{
    auto* v = static_cast<float*>(lock());
    auto* e = static_cast<uint16_t*>(lockIndices(edgeIndices.get()));
    auto* f = static_cast<uint16_t*>(lockIndices(faceIndices.get()));
    if (v && vertices) {
        // On a unit sphere around the origin a position is its own normal, so the input has three
        // floats per vertex and each is written twice. Vertex 2 is read from float 6 and lands at
        // floats 12 and 15. Otherwise the input already has six floats per vertex.
        if (unitSphere) {
            for (uint32_t i = 0; i < vertexCount; ++i) {
                std::memcpy(v + 6 * i, vertices + 3 * i, 12);
                std::memcpy(v + 6 * i + 3, vertices + 3 * i, 12);
            }
        } else {
            std::memcpy(v, vertices, vertexCount * 24);
        }
    }
    if (e && edges)
        std::memcpy(e, edges, edgeCount * 4);
    if (f && faces)
        std::memcpy(f, faces, faceCount * 6);
    // Each buffer is unlocked only if its own lock succeeded; one failure does not stop the others
    // from being filled.
    if (f)
        faceIndices->unlock();
    if (e)
        edgeIndices->unlock();
    if (v)
        unlock();
}

// TexturedMesh

TexturedMesh::TexturedMesh(Device& d, uint32_t vertices, uint32_t faces)
    : DeviceResource(d), vertexCount(vertices), faceCount(faces)
{
    createVertexBuffer(vertexCount, FvfPositionTexture);
    faceIndices = createIndexBuffer(d, faceCount * 3);
}

TexturedMesh::~TexturedMesh() { faceIndices.reset(); }

void TexturedMesh::bind()
{
    device->setVertexShader(FvfPositionTexture);
    // The 20 bytes are three floats of position and two of texture coordinates.
    device->setStreamSource(0, vertexBuffer.get(), 20);
    device->setIndices(faceIndices.get(), 0);
}

void TexturedMesh::draw() { device->drawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, 0, faceCount); }

void TexturedMesh::fill(const float* vertices, const uint16_t* indices)
{
    auto* v = static_cast<float*>(lock());
    auto* f = static_cast<uint16_t*>(lockIndices(faceIndices.get()));
    if (v && vertices)
        std::memcpy(v, vertices, vertexCount * 20);
    if (f && indices)
        std::memcpy(f, indices, faceCount * 6);
    if (f)
        faceIndices->unlock();
    if (v)
        unlock();
}

// TexturedStrip

TexturedStrip::TexturedStrip(Device& d) : TexturedMesh(d, 4, 0) { faceCount = 2; }

void TexturedStrip::bind()
{
    device->setVertexShader(FvfPositionTexture);
    device->setStreamSource(0, vertexBuffer.get(), 20);
}

void TexturedStrip::draw() { device->drawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); }
