#pragma once

// The device resources all geometry lives in: objects that own vertex and index buffers, fill
// them, and select and draw themselves. Every failure to create or lock a buffer is fatal
// ("interner Direct3D-Fehler", reported through the device), except the capacity halving of
// PointBatch.

#include "foundation/Vec3.h"
#include "platform/device/Device.h"

#include <cstdint>
#include <memory>

class DeviceResource {
public:
    explicit DeviceResource(Device& device);
    virtual ~DeviceResource();
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    virtual void bind() = 0;
    virtual void draw() = 0;

    VertexBuffer* buffer() const { return vertexBuffer.get(); }

protected:
    // A vertex buffer of count vertices of the format; nothing for 0.
    void createVertexBuffer(uint32_t count, uint32_t fvf);
    // A 16-bit index buffer of `indices` indices; nothing for 0.
    static std::unique_ptr<IndexBuffer> createIndexBuffer(Device& device, uint32_t indices);
    // The whole buffer, or null (after the fatal report) when it cannot be locked.
    void* lock();
    void unlock();
    // The whole index buffer, or null (after the fatal report through the device).
    void* lockIndices(IndexBuffer* buffer) const;

    Device* device;
    std::unique_ptr<VertexBuffer> vertexBuffer;

private:
    bool locked_ = false;
};

// Position vertices drawn as a line list.
class LineMesh : public DeviceResource {
public:
    LineMesh(Device& device, uint32_t vertexCount);
    void bind() override;
    void draw() override;
    void drawLines(uint32_t n);
    // Copies vertexCount positions.
    void fill(const Vec3* vertices);
    void setSegment(const Vec3& a, const Vec3& b);
    // The segment from p down to the map plane.
    void setDropLine(const Vec3& p);

    uint32_t vertexCount;
    uint32_t lineCount;
};

// A line mesh used as a write-through batch of vertical lines from points down to the map plane.
class UplineBatch : public LineMesh {
public:
    UplineBatch(Device& device, uint32_t lines);
    void begin();
    // True when the batch was full and has been drawn.
    bool add(const Vec3& p);
    bool finish();

    uint32_t count = 0;
    Vec3* cursor = nullptr;
};

class PointBatch;

// Draws a full point batch: binds what it needs and draws all `capacity` points.
class PointBatchOwner {
public:
    virtual ~PointBatchOwner();
    virtual void drawPointBatch(PointBatch& batch) = 0;
};

// Position vertices drawn as a point list, flushed through its owner whenever full.
class PointBatch : public DeviceResource {
public:
    // Asks for `capacity` points; a refused buffer is retried with half the capacity, down to 256.
    PointBatch(Device& device, uint32_t capacity, PointBatchOwner& owner);
    void bind() override;
    void draw() override; // the owner's drawing
    void begin();
    void add(const Vec3& p);
    void finish();

    uint32_t capacity;
    uint32_t count = 0;
    Vec3* cursor = nullptr;
    PointBatchOwner& owner;
};

// Position + normal vertices with an edge list and a face list.
class TriMesh : public DeviceResource {
public:
    TriMesh(Device& device, uint32_t vertexCount, uint32_t edgeCount, uint32_t faceCount);
    ~TriMesh() override;
    void bind() override;
    void draw() override;
    void bindEdges();
    void drawEdges();
    // unitSphere: `vertices` holds positions only (3 floats each) and every normal equals its
    // position; otherwise it holds position and normal (6 floats each). Null index arrays are skipped.
    void fill(const float* vertices, const uint16_t* edges, const uint16_t* faces, bool unitSphere);

    uint32_t vertexCount;
    uint32_t edgeCount;
    uint32_t faceCount;
    std::unique_ptr<IndexBuffer> edgeIndices;
    std::unique_ptr<IndexBuffer> faceIndices;
};

// Position + texture vertices with a face list.
class TexturedMesh : public DeviceResource {
public:
    TexturedMesh(Device& device, uint32_t vertexCount, uint32_t faceCount);
    ~TexturedMesh() override;
    void bind() override;
    void draw() override;
    // 5 floats per vertex; indices may be null.
    void fill(const float* vertices, const uint16_t* indices);

    uint32_t vertexCount;
    uint32_t faceCount;
    std::unique_ptr<IndexBuffer> faceIndices;
};

// Four position + texture vertices drawn as a two-triangle strip.
class TexturedStrip : public TexturedMesh {
public:
    explicit TexturedStrip(Device& device);
    void bind() override;
    void draw() override;
};
