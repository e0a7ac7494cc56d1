/*
 * Drives the vertex batches and meshes against a fake device and reads back what they sent to it.
 * The fixture hooks the fatal-error recorder to the device and opens a scene. A test then fills an
 * object, binds and draws it, and compares the recorded draws, the call log and the fatal messages
 * with the expected ones. Log entries are matched as text, so they also pin down strides, buffer
 * sizes and primitive counts. On the way out the fixture checks that the device noted no error.
 */
#include "support/FatalRecorder.h"

#include "graphics/DeviceResource.h"
#include "platform/device/FakeDevice.h"

#include <gtest/gtest.h>

namespace {

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is attached before the scene opens, and Direct3D accepts draw calls only
        // between the begin and end of a scene.
        fatal.watch(device);
        device.beginScene();
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    void TearDown() override { EXPECT_TRUE(device.errors().empty()) << device.errors().front(); }

    // The lines of the recorded line-list draws, as (top, bottom) pairs.
    std::vector<std::pair<Vec3, Vec3>> drawnLines() const
    {
        std::vector<std::pair<Vec3, Vec3>> lines;
        // Vertices come as a flat run of floats, six per line: x, y, z of the first end, then of
        // the second. Testing i + 5 against the size avoids an unsigned underflow for an empty
        // draw and drops an incomplete tail.
        for (const FakeDraw& d : device.draws()) {
            EXPECT_EQ(d.type, D3DPT_LINELIST);
            for (size_t i = 0; i + 5 < d.vertices.size(); i += 6)
                lines.push_back({{d.vertices[i], d.vertices[i + 1], d.vertices[i + 2]},
                                 {d.vertices[i + 3], d.vertices[i + 4], d.vertices[i + 5]}});
        }
        return lines;
    }

    // Declared before the device, so it is destroyed after it and is still there while the device
    // goes away.
    FatalRecorder fatal;
    FakeDevice device;
};

// An upline batch wrapping its binding, as the viewer's does (world matrix first).
class WorldUplines : public UplineBatch {
public:
    using UplineBatch::UplineBatch;
    void bind() override
    {
        // Overrides the virtual bind, so the matrix is set whenever the batch binds itself for a
        // flush. The flush test relies on this when it counts one transform per draw.
        device->setTransform(D3DTS_WORLD, Matrix::identity());
        UplineBatch::bind();
    }
};

// Receives the batch when it is full, binds it and draws the whole capacity from vertex 0. A
// partly filled batch does not come through here; finish draws that one, which is why fullDraws
// counts full batches alone.
struct BatchOwner : PointBatchOwner {
    explicit BatchOwner(Device& d) : device(d) {}
    void drawPointBatch(PointBatch& batch) override
    {
        ++fullDraws;
        batch.bind();
        device.drawPrimitive(D3DPT_POINTLIST, 0, batch.capacity);
    }
    Device& device;
    int fullDraws = 0;
};

} // namespace

TEST_F(ResourceTest, UplineBatchSkipsPointsInThePlaneAndDrawsDropLines)
{
    UplineBatch batch(device, 4);
    batch.begin();
    // A point with y = 0 would have a drop line of no length, so it is left out and the count
    // stays 0.
    EXPECT_FALSE(batch.add({1, 0, 2}));
    EXPECT_EQ(batch.count, 0u);
    // False here means that no flush happened: two lines do not fill a batch of four.
    EXPECT_FALSE(batch.add({1, 3, 2}));
    EXPECT_FALSE(batch.add({-1, -2, 5}));
    EXPECT_TRUE(batch.finish());
    // A drop line runs from the point to its foot in the plane y = 0, keeping x and z; this holds
    // below the plane too.
    auto lines = drawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, (Vec3{1, 3, 2}));
    EXPECT_EQ(lines[0].second, (Vec3{1, 0, 2}));
    EXPECT_EQ(lines[1].first, (Vec3{-1, -2, 5}));
    EXPECT_EQ(lines[1].second, (Vec3{-1, 0, 5}));
    // Both lines go out in a single draw, not one draw per point.
    EXPECT_EQ(device.countCalls("drawPrimitive LINELIST 0 2"), 1);
}

// The batch flushes inside add exactly when it is full; finish then has nothing left. Every
// point reaches the screen once, whatever the batch size.
TEST_F(ResourceTest, UplineBatchFlushesWhenFull)
{
    // lines is the capacity of the batch, lastDraw the primitive count of the final draw, whether
    // it came from add or from finish.
    struct Case {
        uint32_t lines;
        int added;
        int flushesInAdd;
        bool finishDraws;
        uint32_t lastDraw;
    };
    // With capacity 4 and 5 points, the fourth add flushes four lines and finish draws the one
    // left. With 12 points there are three flushes and finish returns false. With capacity 1 every
    // add flushes.
    for (Case c : {Case{4, 4, 1, false, 4}, Case{4, 5, 1, true, 1}, Case{4, 3, 0, true, 3}, Case{4, 12, 3, false, 4},
                   Case{4, 0, 0, false, 0}, Case{1, 3, 3, false, 1}}) {
        // The device is shared by all cases, so draws and log are emptied to let the counts below
        // cover one case.
        device.clearDraws();
        device.clearLog();
        WorldUplines batch(device, c.lines);
        batch.begin();
        int flushes = 0;
        // y starts at 1, so no point falls into the plane and is skipped; x carries the index,
        // which shows the order of the lines.
        for (int i = 0; i < c.added; ++i)
            flushes += batch.add({float(i), 1.0f + float(i), 0}) ? 1 : 0;
        EXPECT_EQ(flushes, c.flushesInAdd) << c.added;
        EXPECT_EQ(batch.finish(), c.finishDraws) << c.added;
        auto lines = drawnLines();
        ASSERT_EQ(lines.size(), size_t(c.added));
        for (int i = 0; i < c.added; ++i)
            EXPECT_EQ(lines[size_t(i)].first.x, float(i));
        // Without points there is no draw, and back() on an empty list would be undefined.
        if (c.added > 0) {
            EXPECT_EQ(device.draws().back().primitiveCount, c.lastDraw);
            // The batch selects its world matrix and stream before each draw.
            EXPECT_EQ(device.countCalls("setTransform 256"), int(device.draws().size()));
            // The stride of 12 bytes is three floats: an upline vertex is a bare position.
            EXPECT_EQ(device.countCalls("setStreamSource 0 buffer 12"), int(device.draws().size()));
        }
    }
}

TEST_F(ResourceTest, PointBatchHalvesItsCapacityUntilTheDeviceAcceptsIt)
{
    struct Case {
        uint32_t refuseFrom; // bytes; 0 refuses every size
        uint32_t expected;
        bool isFatal;
    };
    // Sizes are 12 bytes per point. Refusing from 1024 * 12 turns down 16384, 8192, 4096, 2048 and
    // 1024 points, so 512 is the first accepted. Refusing from one byte above 16384 * 12 lets the
    // first request through.
    for (Case c : {Case{16384 * 12 + 1, 16384, false}, Case{16384 * 12, 8192, false}, Case{1024 * 12, 512, false},
                   Case{512 * 12, 256, false}, Case{256 * 12, 256, true}, Case{0, 256, true}}) {
        fatal.clear();
        device.refuse(FakeResource::VertexBuffer, c.refuseFrom);
        BatchOwner owner(device);
        PointBatch batch(device, 16384, owner);
        EXPECT_EQ(batch.capacity, c.expected) << c.refuseFrom;
        // After the fatal error the capacity still reads 256 although there is no buffer, so the
        // capacity alone does not tell whether the batch can be used.
        EXPECT_EQ(batch.buffer() == nullptr, c.isFatal);
        if (c.isFatal) {
            ASSERT_EQ(fatal.messages().size(), 1u);
            EXPECT_EQ(fatal.messages()[0], "interner Direct3D-Fehler");
        } else {
            EXPECT_TRUE(fatal.messages().empty());
        }
    }
    // 256 points is the last size asked for.
    EXPECT_GE(device.countCalls("createVertexBuffer 3072"), 1);
    // 1536 bytes would be 128 points, the next halving.
    EXPECT_EQ(device.countCalls("createVertexBuffer 1536"), 0);
}

TEST_F(ResourceTest, PointBatchDrawsThroughItsOwnerWhenFullAndTheRestOnFinish)
{
    device.refuse(FakeResource::VertexBuffer, 512 * 12); // capacity 256
    BatchOwner owner(device);
    PointBatch batch(device, 16384, owner);
    ASSERT_EQ(batch.capacity, 256u);
    batch.bind();
    batch.begin();
    // 600 points are 256 + 256 + 88: two full batches for the owner and a rest of 88 for finish.
    for (int i = 0; i < 600; ++i)
        batch.add({float(i), 0, 0});
    batch.finish();
    EXPECT_EQ(owner.fullDraws, 2);
    ASSERT_EQ(device.draws().size(), 3u);
    EXPECT_EQ(device.draws()[0].primitiveCount, 256u);
    EXPECT_EQ(device.draws()[1].primitiveCount, 256u);
    EXPECT_EQ(device.draws()[2].primitiveCount, 88u);
    // The rest begins with point 512 and ends with point 599, whose x stands at float 87 * 3, so
    // nothing is lost or repeated where one batch ends and the next starts.
    EXPECT_EQ(device.draws()[2].vertices[0], 512.0f);
    EXPECT_EQ(device.draws()[2].vertices[87 * 3], 599.0f);

    // Exactly full: the owner draws, finish draws nothing more.
    device.clearDraws();
    // The same batch can be started again after finish.
    batch.begin();
    for (int i = 0; i < 256; ++i)
        batch.add({1, 1, 1});
    batch.finish();
    EXPECT_EQ(device.draws().size(), 1u);
}

TEST_F(ResourceTest, TriMeshWritesUnitSphereNormalsAndDrawsFacesOrEdges)
{
    const float positions[] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    const uint16_t edges[] = {0, 1, 1, 2, 2, 0};
    const uint16_t faces[] = {0, 1, 2};
    TriMesh mesh(device, 3, 3, 1);
    // With true the input holds positions only, and each position is written a second time as its
    // normal. That is right for a sphere of radius 1 around the origin, where both are the same
    // vector.
    mesh.fill(positions, edges, faces, true);
    mesh.bind();
    mesh.draw();
    mesh.bindEdges();
    mesh.drawEdges();
    ASSERT_EQ(device.draws().size(), 2u);
    const FakeDraw& f = device.draws()[0];
    EXPECT_EQ(f.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(f.fvf, FvfPositionNormal);
    const std::vector<float> expected = {0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1};
    EXPECT_EQ(f.vertices, expected);
    const FakeDraw& e = device.draws()[1];
    EXPECT_EQ(e.type, D3DPT_LINELIST);
    EXPECT_EQ(e.primitiveCount, 3u);
    // Three edges with two ends of six floats each: the edges use the same vertices as the faces,
    // normals included.
    EXPECT_EQ(e.vertices.size(), 6u * 6u);
    // The numbers are the lowest vertex index, the vertex count, the first index and the primitive
    // count.
    EXPECT_EQ(device.countCalls("drawIndexedPrimitive TRIANGLELIST 0 3 0 1"), 1);
    EXPECT_EQ(device.countCalls("drawIndexedPrimitive LINELIST 0 3 0 3"), 1);

    // Given vertices with their own normals are copied as they are.
    const float full[] = {0, 1, 0, 9, 8, 7, 1, 0, 0, 6, 5, 4, 0, 0, 1, 3, 2, 1};
    // Null index arrays leave the earlier indices in place: the draw below still follows faces 0,
    // 1, 2 and so returns the vertices in their given order.
    mesh.fill(full, nullptr, nullptr, false);
    device.clearDraws();
    mesh.bind();
    mesh.draw();
    EXPECT_EQ(device.draws()[0].vertices, std::vector<float>(full, full + 18));
}

TEST_F(ResourceTest, TexturedMeshAndStripBindTheirFormatAndDraw)
{
    // Four vertices of five floats: a position and two texture coordinates.
    const float v[] = {-1, 0, 1, 0, 1, 1, 0, 1, 1, 1, -1, 0, -1, 0, 0, 1, 0, -1, 1, 0};
    const uint16_t faces[] = {0, 1, 2, 2, 1, 3};
    TexturedMesh mesh(device, 4, 2);
    mesh.fill(v, faces);
    mesh.bind();
    mesh.draw();
    TexturedStrip strip(device);
    strip.fill(v, nullptr);
    // Clears the index buffer left by the mesh, so the strip has to manage without one. This call
    // and the one in the mesh's bind make up the two counted below.
    device.setIndices(nullptr, 0);
    strip.bind();
    strip.draw();
    ASSERT_EQ(device.draws().size(), 2u);
    EXPECT_EQ(device.draws()[0].fvf, FvfPositionTexture);
    // Two faces have six corners; the two shared vertices show up twice.
    EXPECT_EQ(device.draws()[0].vertices.size(), 6u * 5u);
    EXPECT_EQ(device.draws()[1].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(device.draws()[1].vertices, std::vector<float>(v, v + 20));
    EXPECT_EQ(device.countCalls("setIndices"), 2); // the strip selects no index buffer itself
}

TEST_F(ResourceTest, LineMeshSegmentsAndDropLines)
{
    LineMesh line(device, 2);
    line.setDropLine({2, 5, -3});
    line.bind();
    line.draw();
    // Rewrites the line in the buffer that is already bound, so no second bind is needed. The
    // first line is checked afterwards, which works because a recorded draw keeps the vertices it
    // was made with.
    line.setSegment({1, 2, 3}, {4, 5, 6});
    line.draw();
    auto lines = drawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, (Vec3{2, 0, -3}));
    EXPECT_EQ(lines[1].first, (Vec3{1, 2, 3}));
    EXPECT_EQ(lines[1].second, (Vec3{4, 5, 6}));
}

// A buffer the device refuses, or one that cannot be locked, is the fatal internal error; the
// objects stay harmless afterwards.
TEST_F(ResourceTest, RefusedOrUnlockableBuffersAreFatal)
{
    device.refuse(FakeResource::IndexBuffer);
    TriMesh mesh(device, 4, 6, 4);
    // One message for the edge indices and one for the face indices; vertex buffers are still
    // granted.
    ASSERT_EQ(fatal.messages().size(), 2u);
    EXPECT_EQ(fatal.messages()[0], "interner Direct3D-Fehler");
    device.allow(FakeResource::IndexBuffer);

    LineMesh line(device, 2);
    // From here on buffers can be created but not locked. The segment adds the third message. The
    // batch adds the fourth, one in total over begin, add and finish, and both of its return
    // values stay false.
    device.refuseLocks(true);
    line.setSegment({0, 0, 0}, {1, 1, 1});
    UplineBatch batch(device, 8);
    batch.begin();
    EXPECT_FALSE(batch.add({1, 1, 1}));
    EXPECT_FALSE(batch.finish());
    device.refuseLocks(false);
    EXPECT_EQ(fatal.messages().size(), 4u);
}
