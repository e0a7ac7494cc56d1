/*
 * Checks the geometry of the shapes and the device meshes made from it. The plain tests read
 * arrays directly: the constant tables, the subdivided spheres and the generated axes and lumpy
 * vertices, mostly through the helpers below for closed surfaces, sides and distance from the
 * centre. The ShapeTest cases pass the same geometry through the builders into a fake device, then
 * read back buffer lengths and recorded draws. They share one geodesic cache and one fatal
 * recorder per test, and teardown fails a test that leaves a device error or an uncleared fatal
 * message behind.
 */
#include "support/FatalRecorder.h"

#include "foundation/Random.h"
#include "graphics/GeodesicCache.h"
#include "graphics/RasterGrid.h"
#include "graphics/ShapeBuilders.h"
#include "graphics/ShapeMeshSet.h"
#include "graphics/ShapeTables.h"
#include "platform/device/FakeDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The stride counts floats, not bytes. To read another member of a vertex, move the start: data +
// 3 with stride 6 reads the normals of position and normal vertices.
Vec3 at(const float* data, size_t stride, size_t i) { return {data[i * stride], data[i * stride + 1], data[i * stride + 2]}; }

// Checks that the faces make one closed surface wound clockwise seen from outside (the device's
// front faces): every side is met once in each direction, and each face's normal (the cross
// product of its two sides from the first corner) points away from the centre. Corners at the
// same place count as one (the sky lists some twice for its texture).
::testing::AssertionResult closedAndOutwards(const float* data, size_t stride, size_t vertexCount,
                                             const uint16_t* faces, size_t faceCount)
{
    // Positions are rounded to a grid of 1/10000 before they are compared, so 0.5 becomes 5000 and
    // tiny differences between two copies of a corner vanish. Corners closer together than that
    // would merge.
    std::map<std::tuple<long, long, long>, int> place;
    std::vector<int> corner(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        Vec3 p = at(data, stride, i);
        auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // The size is taken before the insertion, so a new place gets the next free number (0, 1,
        // 2, ...), while a repeated place keeps the number it was first given.
        corner[i] = place.try_emplace(key, int(place.size())).first->second;
    }
    // The key is a directed side: (3, 7) and (7, 3) are counted apart, which lets the final loop
    // tell a neighbour with the same winding from one wound the other way.
    std::map<std::pair<int, int>, int> sides;
    for (size_t f = 0; f < faceCount; ++f) {
        const uint16_t* t = faces + 3 * f;
        for (int k = 0; k < 3; ++k) {
            if (t[k] >= vertexCount)
                return ::testing::AssertionFailure() << "face " << f << " names vertex " << t[k];
            ++sides[{corner[t[k]], corner[t[(k + 1) % 3]]}];
        }
        Vec3 a = at(data, stride, t[0]), b = at(data, stride, t[1]), c = at(data, stride, t[2]);
        // a + b + c is three times the face's centre, so its direction serves as the outward one;
        // this needs a shape around the origin. Writing the test as "not greater than" also
        // refuses a face without area, whose normal is zero, and any NaN.
        if (!(dot(cross(b - a, c - a), a + b + c) > 0.0f))
            return ::testing::AssertionFailure() << "face " << f << " faces inwards";
    }
    // A hole leaves a side whose reverse is missing, reported as 0. Two neighbours wound alike
    // meet the same directed side twice, so its count is 2. Either one breaks the surface.
    for (const auto& [side, count] : sides) {
        auto back = sides.find({side.second, side.first});
        if (count != 1 || back == sides.end() || back->second != 1)
            return ::testing::AssertionFailure() << "side " << side.first << "-" << side.second << " is met " << count
                                                 << " times, its reverse "
                                                 << (back == sides.end() ? 0 : back->second);
    }
    return ::testing::AssertionSuccess();
}

// The smaller index goes first, so (5, 2) and (2, 5) are the same pair. Duplicates vanish in the
// set, which is why callers also compare its size with the length of the list.
std::set<std::pair<int, int>> unorderedPairs(const uint16_t* indices, size_t pairs)
{
    std::set<std::pair<int, int>> s;
    for (size_t i = 0; i < pairs; ++i)
        s.insert(std::minmax(int(indices[2 * i]), int(indices[2 * i + 1])));
    return s;
}

// Works on the raw indices and, unlike closedAndOutwards, does not join vertices at the same
// place. A side shared by two faces appears once.
std::set<std::pair<int, int>> faceSides(const uint16_t* faces, size_t faceCount)
{
    std::set<std::pair<int, int>> s;
    for (size_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            s.insert(std::minmax(int(faces[3 * f + k]), int(faces[3 * f + (k + 1) % 3])));
    return s;
}

// Gives the largest distance of a vertex from the unit sphere, inside or outside, and 0 for no
// vertices.
float maxLengthError(const float* data, size_t stride, size_t count)
{
    float worst = 0.0f;
    for (size_t i = 0; i < count; ++i)
        worst = std::max(worst, std::fabs(length(at(data, stride, i)) - 1.0f));
    return worst;
}

class ShapeTest : public ::testing::Test {
protected:
    // Runs after the test body, so meshes held in its local variables are already released.
    void TearDown() override
    {
        // The streamed front() is evaluated only when the expectation fails, that is, when there
        // is an error to show; it never touches an empty list.
        EXPECT_TRUE(device.errors().empty()) << device.errors().front();
        // A test that provokes a fatal message on purpose must clear the recorder before it ends.
        EXPECT_TRUE(fatal.messages().empty());
    }

    void SetUp() override { fatal.watch(device); }

    // Declared before the device, so it is destroyed after the device it watches.
    FatalRecorder fatal;
    FakeDevice device;
    GeodesicCache cache;
};

} // namespace

TEST(ShapeTables, SolidsAreClosedWoundOutwardsAndOnTheUnitSphere)
{
    struct Case {
        const char* name;
        const float* positions;
        // In floats per vertex: 3 for a bare position, 5 for the sky, whose positions are followed
        // by two texture coordinates.
        size_t stride;
        size_t vertices;
        const uint16_t* faces;
        size_t faceCount;
    };
    const Case cases[] = {
        {"tetrahedron", tetrahedronPositions, 3, TetrahedronVertices, tetrahedronFaces, TetrahedronFaces},
        {"cube", cubePositions, 3, CubeVertices, cubeFaces, CubeFaces},
        {"icosahedron", icosahedronPositions, 3, IcosahedronVertices, icosahedronFaces, IcosahedronFaces},
        {"sky", skyVertices, 5, SkyVertices, skyFaces, SkyFaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(closedAndOutwards(c.positions, c.stride, c.vertices, c.faces, c.faceCount));
        EXPECT_LT(maxLengthError(c.positions, c.stride, c.vertices), 1e-4f);
    }
}

// The edge lists draw the wire frames: the tetrahedron's and the icosahedron's are exactly the
// sides of their faces; the cube's are its twelve edges, never a diagonal of a square.
TEST(ShapeTables, EdgeListsAreTheVisibleSides)
{
    EXPECT_EQ(unorderedPairs(tetrahedronEdges, TetrahedronEdges), faceSides(tetrahedronFaces, TetrahedronFaces));
    // The set comparison below would hide an edge listed twice; the size shows it.
    EXPECT_EQ(unorderedPairs(icosahedronEdges, IcosahedronEdges).size(), size_t(IcosahedronEdges));
    EXPECT_EQ(unorderedPairs(icosahedronEdges, IcosahedronEdges), faceSides(icosahedronFaces, IcosahedronFaces));
    // The cube's 12 triangles have 12 * 3 / 2 = 18 sides: the 12 edges and one diagonal for each
    // of the 6 squares. Being a side is therefore not enough for an edge.
    const auto sides = faceSides(cubeFaces, CubeFaces);
    for (const auto& [a, b] : unorderedPairs(cubeEdges, CubeEdges)) {
        EXPECT_TRUE(sides.count({a, b})) << a << "-" << b;
        // Neighbouring corners differ in one coordinate, by twice CubeCorner. A diagonal would be
        // longer by the square root of 2 and fail here.
        EXPECT_NEAR(length(at(cubePositions, 3, size_t(a)) - at(cubePositions, 3, size_t(b))), 2 * CubeCorner, 1e-5f)
            << a << "-" << b;
    }
    // Twelve different pairs, each already shown to be an edge, means that none is missing.
    EXPECT_EQ(unorderedPairs(cubeEdges, CubeEdges).size(), size_t(CubeEdges));
}

// The sky texture holds the upper hemisphere in its left half and the lower one in its right.
TEST(ShapeTables, SkyHemispheresUseTheirHalvesOfTheTexture)
{
    for (int f = 0; f < SkyFaces; ++f) {
        for (int k = 0; k < 3; ++k) {
            // Goes through the index to a vertex of five floats: position at 0 to 2, texture
            // coordinates at 3 and 4. A value of exactly 0.5 is allowed in both halves, as it is
            // their common border.
            const float* v = &skyVertices[5 * skyFaces[3 * f + k]];
            if (f < 4)
                EXPECT_LE(v[3], 0.5f) << "face " << f;
            else
                EXPECT_GE(v[3], 0.5f) << "face " << f;
        }
        // The first corner of each face has to be the pole, so the order of corners within a face
        // matters here, not just the winding.
        const float apexY = skyVertices[5 * skyFaces[3 * f] + 1];
        EXPECT_EQ(apexY, f < 4 ? 1.0f : -1.0f);
    }
}

TEST(GeodesicSphere, LevelsHaveTheirCountsAndStayClosedUnitAndOutwards)
{
    for (int n = 0; n <= GeodesicCache::MaxLevel; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const GeodesicLevel level = buildGeodesicLevel(n);
        // p is 4 to the power n, as each level cuts every triangle into four. Level 2 has p = 16,
        // hence 162 vertices, 480 edges and 320 faces; 162 - 480 + 320 = 2, as for any closed
        // surface of this kind.
        const uint32_t p = 1u << (2 * n);
        EXPECT_EQ(level.vertexCount(), 10 * p + 2);
        EXPECT_EQ(level.edgeCount(), 30 * p);
        EXPECT_EQ(level.faceCount(), 20 * p);
        EXPECT_LT(maxLengthError(level.positions.data(), 3, level.vertexCount()), 1e-4f);
        EXPECT_TRUE(closedAndOutwards(level.positions.data(), 3, level.vertexCount(), level.faces.data(),
                                      level.faceCount()));
        // Each side of the faces is drawn once, and nothing else.
        const auto edges = unorderedPairs(level.edges.data(), level.edgeCount());
        EXPECT_EQ(edges.size(), size_t(level.edgeCount()));
        EXPECT_EQ(edges, faceSides(level.faces.data(), level.faceCount()));
    }
}

// Level 0 is the icosahedron as tabled; level 1 cuts face (0, 1, 2) first, so its midpoints are
// vertices 12, 13, 14 and the face keeps corner 0 in place.
TEST(GeodesicSphere, SubdivisionFollowsTheFaceOrder)
{
    const GeodesicLevel zero = buildGeodesicLevel(0);
    // 60 indices are 30 edges of two; for the faces below they are 20 triangles of three.
    EXPECT_EQ(zero.edges, std::vector<uint16_t>(icosahedronEdges, icosahedronEdges + 60));
    EXPECT_EQ(zero.faces, std::vector<uint16_t>(icosahedronFaces, icosahedronFaces + 60));

    const GeodesicLevel one = buildGeodesicLevel(1);
    // 12 lies between corners 0 and 1, 13 between 1 and 2, 14 between 2 and 0. The corner triangle
    // at 0 takes the old face's slot, so the other three start at index 3 * 20 = 60.
    EXPECT_EQ(std::vector<uint16_t>(one.faces.begin(), one.faces.begin() + 3), (std::vector<uint16_t>{0, 12, 14}));
    // The three faces appended for face 0 follow the 20 replaced ones.
    EXPECT_EQ(std::vector<uint16_t>(one.faces.begin() + 60, one.faces.begin() + 69),
              (std::vector<uint16_t>{12, 1, 13, 13, 2, 14, 12, 13, 14}));
    // The sum need not be halved: normalizing removes the factor and moves the midpoint out to the
    // unit sphere.
    Vec3 m01 = at(icosahedronPositions, 3, 0) + at(icosahedronPositions, 3, 1);
    normalize(m01);
    const Vec3 v12 = at(one.positions.data(), 3, 12);
    EXPECT_NEAR(v12.x, m01.x, 1e-6f);
    EXPECT_NEAR(v12.y, m01.y, 1e-6f);
    EXPECT_NEAR(v12.z, m01.z, 1e-6f);
    // Edges start with the sides of the first face: (a, b), (b, c), (c, a).
    EXPECT_EQ(std::vector<uint16_t>(one.edges.begin(), one.edges.begin() + 6), (std::vector<uint16_t>{0, 12, 12, 14, 14, 0}));
}

TEST(GeodesicSphere, CacheBuildsALevelOnceAndHoldsOutOfRangeLevels)
{
    GeodesicCache cache;
    EXPECT_FALSE(cache.holds(3));
    // Kept as a reference so that the address can be compared below: a second request has to
    // return the same stored object, not an equal one built again.
    const GeodesicLevel& first = cache.level(3);
    EXPECT_TRUE(cache.holds(3));
    // Asking for level 3 does not leave the lower levels in the cache.
    EXPECT_FALSE(cache.holds(2));
    EXPECT_EQ(&cache.level(3), &first);
    // Levels out of range are clamped: -4 gives level 0 with its 12 vertices, 40 gives MaxLevel.
    EXPECT_EQ(cache.level(-4).vertexCount(), 12u);
    EXPECT_EQ(cache.level(40).vertexCount(), GeodesicCache::vertexCount(GeodesicCache::MaxLevel));
    // Faces use 16-bit indices, which reach vertices 0 to 65535. Raising MaxLevel past this limit
    // would make the indices wrap.
    EXPECT_LE(cache.level(40).vertexCount(), 65536u);
}

// Every builder's buffers and draws have the counts of its shape.
TEST_F(ShapeTest, BuildersMakeBuffersOfTheirCounts)
{
    struct Case {
        const char* name;
        // The build is deferred, so each mesh is made inside the loop under its own trace and
        // released at the end of its turn.
        std::function<std::unique_ptr<DeviceResource>()> build;
        uint32_t vertices, edges, faces; // faces: triangles; for line meshes the lines
        // In bytes, unlike the strides above: 12 for a position, 24 for position and normal, 20
        // for position and texture coordinates.
        uint32_t stride;
    };
    // A raster of n cells has 4n lines and 8n vertices, two per line: 37 cells give 148 and 296.
    // Zero edges means that no second draw is expected.
    const Case cases[] = {
        {"axes", [&] { return buildAxes(device, 0.85f); }, 24, 0, 12, 12},
        {"raster 1", [&] { return buildRaster(device, 1); }, 8, 0, 4, 12},
        {"raster 10", [&] { return buildRaster(device, 10); }, 80, 0, 40, 12},
        {"raster 37", [&] { return buildRaster(device, 37); }, 296, 0, 148, 12},
        {"tetrahedron", [&] { return buildTetrahedron(device); }, 4, 6, 4, 24},
        {"cube", [&] { return buildCube(device); }, 8, 12, 12, 24},
        {"sphere 0", [&] { return buildSphere(device, cache, 0); }, 12, 30, 20, 24},
        {"sphere 1", [&] { return buildSphere(device, cache, 1); }, 42, 120, 80, 24},
        {"sphere 2", [&] { return buildSphere(device, cache, 2); }, 162, 480, 320, 24},
        {"sphere 3", [&] { return buildSphere(device, cache, 3); }, 642, 1920, 1280, 24},
        {"sphere 5", [&] { return buildSphere(device, cache, 5); }, 10242, 30720, 20480, 24},
        {"lumpy sphere", [&] { return buildLumpySphere(device, cache); }, 162, 480, 320, 24},
        {"sky", [&] { return buildSkyOctahedron(device); }, 8, 0, 8, 20},
        {"ground", [&] { return buildGroundQuad(device); }, 4, 0, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DeviceResource> mesh = c.build();
        ASSERT_TRUE(mesh && mesh->buffer());
        EXPECT_EQ(mesh->buffer()->length(), c.vertices * c.stride);
        device.clearDraws();
        device.beginScene();
        mesh->bind();
        mesh->draw();
        if (auto* tri = dynamic_cast<TriMesh*>(mesh.get())) {
            // Indices are 16 bits wide, so an edge takes 2 * 2 = 4 bytes and a face 3 * 2 = 6.
            EXPECT_EQ(tri->edgeIndices->length(), c.edges * 4);
            EXPECT_EQ(tri->faceIndices->length(), c.faces * 6);
            tri->bindEdges();
            // Has to follow mesh->draw(), because the checks below expect the faces in draws()[0]
            // and the edges in draws()[1].
            tri->drawEdges();
        } else if (auto* textured = dynamic_cast<TexturedMesh*>(mesh.get()); textured && textured->faceIndices) {
            EXPECT_EQ(textured->faceIndices->length(), c.faces * 6);
        }
        device.endScene();
        ASSERT_GE(device.draws().size(), 1u);
        EXPECT_EQ(device.draws()[0].primitiveCount, c.faces);
        if (c.edges > 0) {
            ASSERT_EQ(device.draws().size(), 2u);
            EXPECT_EQ(device.draws()[1].type, D3DPT_LINELIST);
            EXPECT_EQ(device.draws()[1].primitiveCount, c.edges);
        }
    }
}

// The sphere's vertex buffer holds each cached position with the same vector as its normal.
TEST_F(ShapeTest, SphereNormalsArePositions)
{
    auto mesh = buildSphere(device, cache, 2);
    device.beginScene();
    mesh->bind();
    mesh->draw();
    device.endScene();
    ASSERT_EQ(device.draws().size(), 1u);
    const std::vector<float>& v = device.draws()[0].vertices; // by index: 3 per face corner, 6 floats each
    // 320 faces of level 2, three corners each, six floats per corner.
    ASSERT_EQ(v.size(), size_t(320 * 3 * 6));
    for (size_t i = 0; i < v.size(); i += 6) {
        // Compared exactly: on a unit sphere around the origin the position already is the normal,
        // so no rounding may come between them.
        EXPECT_EQ(v[i], v[i + 3]);
        EXPECT_EQ(v[i + 1], v[i + 4]);
        EXPECT_EQ(v[i + 2], v[i + 5]);
    }
}

TEST(Axes, FourSegmentsPerAxisThroughFivePoints)
{
    const std::vector<Vec3> v = axesVertices(0.85f);
    // Three axes of four segments with two ends each. Vertices 0 to 7 lie along x, 8 to 15 along z
    // and 16 to 23 along y, the only axis scaled by the height.
    ASSERT_EQ(v.size(), 24u);
    const float points[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[size_t(2 * k)], (Vec3{points[k], 0, 0}));
        EXPECT_EQ(v[size_t(2 * k + 1)], (Vec3{points[k + 1], 0, 0}));
        EXPECT_EQ(v[size_t(8 + 2 * k)], (Vec3{0, 0, points[k]}));
        EXPECT_EQ(v[size_t(8 + 2 * k + 1)], (Vec3{0, 0, points[k + 1]}));
        EXPECT_FLOAT_EQ(v[size_t(16 + 2 * k)].y, 0.85f * points[k]);
        EXPECT_FLOAT_EQ(v[size_t(16 + 2 * k + 1)].y, 0.85f * points[k + 1]);
        EXPECT_EQ(v[size_t(16 + 2 * k)].x, 0.0f);
        EXPECT_EQ(v[size_t(16 + 2 * k)].z, 0.0f);
    }
}

// Each coordinate moves by at most 0.35; the normal is the moved position's direction turned by
// at most 0.05 twice; the five random numbers per vertex are drawn, and every call makes another
// shape.
TEST(LumpySphere, VerticesMoveWithinTheirBoundsAndNormalsFollow)
{
    const GeodesicLevel sphere = buildGeodesicLevel(2);
    seedRandom(4711);
    const std::vector<float> lumpy = lumpyVertices(sphere);
    ASSERT_EQ(lumpy.size(), size_t(162 * 6));
    // The first number drawn after the call marks how far the call advanced the generator; the
    // replay below compares against it.
    const float nextAfter = random01();

    float largest = 0.0f;
    for (uint32_t i = 0; i < 162; ++i) {
        const Vec3 original = at(sphere.positions.data(), 3, i);
        const Vec3 moved = at(lumpy.data(), 6, i);
        // Starts three floats in, so the same stride of 6 now lands on the normals.
        const Vec3 normal = at(lumpy.data() + 3, 6, i);
        const Vec3 shift = moved - original;
        largest = std::max({largest, std::fabs(shift.x), std::fabs(shift.y), std::fabs(shift.z)});
        EXPECT_LE(std::max({std::fabs(shift.x), std::fabs(shift.y), std::fabs(shift.z)}), 0.35f) << i;
        EXPECT_NEAR(length(normal), 1.0f, 1e-5f) << i;
        Vec3 direction = moved;
        normalize(direction);
        // Two turns of at most 0.05 add up to at most 0.1 radians, so the cosine between the two
        // unit vectors cannot fall below cos(0.1), apart from rounding.
        EXPECT_GT(dot(direction, normal), std::cos(0.1f) - 1e-5f) << i;
    }
    EXPECT_GT(largest, 0.3f); // the shape is lumpy, not a sphere

    // Starts again from the same seed and draws 162 * 5 = 810 numbers. If the next one equals
    // nextAfter, the call used exactly that many; one more or fewer per vertex would shift every
    // later random value.
    seedRandom(4711);
    for (int k = 0; k < 162 * 5; ++k)
        random01();
    EXPECT_EQ(random01(), nextAfter);

    // There is no new seed here, so the generator has moved on and the same sphere gives other
    // vertices.
    EXPECT_NE(lumpyVertices(sphere), lumpy);
}

TEST(GroundQuad, StripCoversTheSquareWithItsTexture)
{
    // Strip order: the two triangles (0, 1, 2) and (1, 2, 3) share the diagonal 1-2.
    const float* v = groundVertices;
    // Corners lie at -1 or 1 in x and z with y = 0, and the texture follows them: x = -1 gives 0,
    // x = 1 gives 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::fabs(v[5 * i]), 1.0f);
        EXPECT_EQ(v[5 * i + 1], 0.0f);
        EXPECT_EQ(std::fabs(v[5 * i + 2]), 1.0f);
        EXPECT_EQ(v[5 * i + 3], (v[5 * i] + 1) / 2);
        EXPECT_EQ(v[5 * i + 4], (v[5 * i + 2] + 1) / 2);
    }
    // Vertices 1 and 2 must be opposite corners. If they were neighbours, the two triangles of the
    // strip would not cover the square.
    EXPECT_EQ(v[5 * 1], -v[5 * 2]);
    EXPECT_EQ(v[5 * 1 + 2], -v[5 * 2 + 2]);
}

TEST_F(ShapeTest, MeshSetHasEveryShapeAndTheRasterOfItsWidth)
{
    // A width of 0.1 gives 10 cells and so 40 lines. The last argument is the level of the volume
    // sphere; the four object spheres have levels 0 to 3.
    ShapeMeshSet set(device, cache, 0.1f, 4);
    EXPECT_EQ(set.axes->vertexCount, 24u);
    // Vertex 23 is the last one, the upper end of the vertical axis.
    EXPECT_FLOAT_EQ(axesVertices(ShapeMeshSet::AxesHeight)[23].y, 0.85f);
    ASSERT_TRUE(set.raster);
    EXPECT_EQ(set.raster->lineCount, 40u);
    EXPECT_EQ(set.tetrahedron->faceCount, 4u);
    EXPECT_EQ(set.cube->faceCount, 12u);
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(set.spheres[size_t(level)]->vertexCount, GeodesicCache::vertexCount(level));
    EXPECT_EQ(set.lumpySphere->vertexCount, 162u);
    EXPECT_EQ(set.volumeSphere->faceCount, GeodesicCache::faceCount(4));
    EXPECT_EQ(set.volumeSphere->edgeCount, GeodesicCache::edgeCount(4));
    EXPECT_EQ(set.sky->faceCount, 8u);
    EXPECT_EQ(set.ground->vertexCount, 4u);

    // A width of 5 gives 0.2 cells, which rounds to none: the old raster goes and the pointer
    // stays null. A width of 0.25 then gives 4 cells and 16 lines.
    set.replaceRaster(device, 5.0f);
    EXPECT_EQ(set.raster, nullptr);
    set.replaceRaster(device, 0.25f);
    ASSERT_TRUE(set.raster);
    EXPECT_EQ(set.raster->lineCount, 16u);
}

// A new device gets a new lumpy sphere; everything else is the same again, from the cache.
TEST_F(ShapeTest, EveryDeviceGetsANewLumpySphere)
{
    auto lumpyDraw = [&](ShapeMeshSet& set) {
        // Clears earlier draws, so that index 0 is the lumpy sphere and index 1 the plain one.
        device.clearDraws();
        device.beginScene();
        set.lumpySphere->bind();
        set.lumpySphere->draw();
        set.spheres[2]->bind();
        set.spheres[2]->draw();
        device.endScene();
        // The pair holds copies of the vertices, which stay valid after the log is cleared and the
        // set destroyed.
        return std::make_pair(device.draws()[0].vertices, device.draws()[1].vertices);
    };
    auto first = std::make_unique<ShapeMeshSet>(device, cache, 0.2f, 3);
    auto a = lumpyDraw(*first);
    first.reset();
    // Nothing may remain on the device once the set is gone, although the cache lives on: it keeps
    // geometry, not device resources.
    EXPECT_EQ(device.liveResources(), 0);
    ShapeMeshSet second(device, cache, 0.2f, 3);
    auto b = lumpyDraw(second);
    EXPECT_NE(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

TEST_F(ShapeTest, RasterThatRoundsToNoCellMakesNoMesh)
{
    EXPECT_EQ(buildRaster(device, 0), nullptr);
    EXPECT_EQ(buildRaster(device, -3), nullptr);
    EXPECT_EQ(device.liveResources(), 0);
    // Too many cells are reduced to MaxRasterCells instead of being refused.
    auto finest = buildRaster(device, MaxRasterCells * 50);
    ASSERT_TRUE(finest);
    EXPECT_EQ(finest->vertexCount, uint32_t(8 * MaxRasterCells));
}

TEST_F(ShapeTest, RefusedBufferIsFatalAndLeavesAnEmptyMesh)
{
    device.refuse(FakeResource::VertexBuffer);
    auto mesh = buildSphere(device, cache, 1);
    // The mesh object exists even after the refusal; only its buffer is null, so callers have to
    // test the buffer, not just the pointer.
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->buffer(), nullptr);
    ASSERT_FALSE(fatal.messages().empty());
    EXPECT_EQ(fatal.messages()[0], InternalDeviceError);
    // Without this, TearDown would fail the test for the message it has just provoked.
    fatal.clear();
}
