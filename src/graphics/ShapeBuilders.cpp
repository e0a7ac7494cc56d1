/*
 * Turns vertex and index data into filled device meshes. Each builder obtains its data first, from
 * a table, the geodesic cache or a computed vertex list, then creates a mesh of exactly that size
 * and fills it, handing ownership to the caller. The plain solids share unitSolid, while the lumpy
 * sphere fills its mesh itself because it brings its own normals.
 */
#include "graphics/ShapeBuilders.h"

#include "foundation/Random.h"
#include "graphics/RasterGrid.h"
#include "graphics/ShapeTables.h"

std::vector<Vec3> axesVertices(float height)
{
    std::vector<Vec3> vertices;
    vertices.reserve(24);
    auto axis = [&](const Vec3& direction, float reach) {
        // Segment k runs from k/2 - 1 to (k+1)/2 - 1 times the reach: k = 0 gives -1 to -0.5 and k
        // = 3 gives 0.5 to 1. Three axes of four segments make the 24 reserved vertices.
        for (int k = 0; k < 4; ++k) {
            vertices.push_back(direction * (reach * (float(k) / 2.0f - 1.0f)));
            vertices.push_back(direction * (reach * (float(k + 1) / 2.0f - 1.0f)));
        }
    };
    axis({1, 0, 0}, 1.0f);
    axis({0, 0, 1}, 1.0f);
    axis({0, 1, 0}, height);
    return vertices;
}

std::unique_ptr<LineMesh> buildAxes(Device& device, float height)
{
    const std::vector<Vec3> vertices = axesVertices(height);
    auto mesh = std::make_unique<LineMesh>(device, static_cast<uint32_t>(vertices.size()));
    mesh->fill(vertices.data());
    return mesh;
}

std::unique_ptr<LineMesh> buildRaster(Device& device, int n)
{
    const std::vector<Vec3> vertices = rasterVertices(n);
    // Tested before the mesh is made, so no mesh of zero vertices is requested; callers must be
    // ready for null.
    if (vertices.empty())
        return nullptr;
    auto mesh = std::make_unique<LineMesh>(device, static_cast<uint32_t>(vertices.size()));
    mesh->fill(vertices.data());
    return mesh;
}

namespace {

// Takes three floats per vertex, with `true` as the last argument of fill; the lumpy sphere passes
// six floats per vertex and `false`.
std::unique_ptr<TriMesh> unitSolid(Device& device, uint32_t vertices, uint32_t edges, uint32_t faces,
                                   const float* positions, const uint16_t* edgeIndices, const uint16_t* faceIndices)
{
    auto mesh = std::make_unique<TriMesh>(device, vertices, edges, faces);
    mesh->fill(positions, edgeIndices, faceIndices, true);
    return mesh;
}

} // namespace

std::unique_ptr<TriMesh> buildTetrahedron(Device& device)
{
    return unitSolid(device, TetrahedronVertices, TetrahedronEdges, TetrahedronFaces, tetrahedronPositions,
                     tetrahedronEdges, tetrahedronFaces);
}

std::unique_ptr<TriMesh> buildCube(Device& device)
{
    return unitSolid(device, CubeVertices, CubeEdges, CubeFaces, cubePositions, cubeEdges, cubeFaces);
}

std::unique_ptr<TriMesh> buildSphere(Device& device, GeodesicCache& cache, int n)
{
    const GeodesicLevel& level = cache.level(n);
    return unitSolid(device, level.vertexCount(), level.edgeCount(), level.faceCount(), level.positions.data(),
                     level.edges.data(), level.faces.data());
}

// Vertices keep the order of `sphere`, so its edge and face indices still fit. The shift is made
// once per shared vertex, not per face, and the surface therefore does not tear open.
std::vector<float> lumpyVertices(const GeodesicLevel& sphere)
{
    auto jitter = [](float scale) { return (random01() - 0.5f) * scale; };
    std::vector<float> vertices;
    vertices.reserve(size_t(sphere.vertexCount()) * 6);
    for (uint32_t i = 0; i < sphere.vertexCount(); ++i) {
        const float* p = &sphere.positions[size_t(i) * 3];
        Vec3 position{p[0], p[1], p[2]};
        // For random numbers from 0 to 1 each shift is at most 0.35, and the three together move
        // the vertex by at most about 0.61. Starting from the unit sphere it stays clear of the
        // origin, so its normal always has a direction.
        position.x += jitter(0.7f);
        position.y += jitter(0.7f);
        position.z += jitter(0.7f);
        Vec3 normal = position;
        normalize(normal);
        rotateYaw(normal, jitter(0.1f));
        rotatePitchAbout(normal, jitter(0.1f), Vec3{});
        vertices.insert(vertices.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z});
    }
    return vertices;
}

std::unique_ptr<TriMesh> buildLumpySphere(Device& device, GeodesicCache& cache)
{
    const GeodesicLevel& level = cache.level(2);
    const std::vector<float> vertices = lumpyVertices(level);
    auto mesh = std::make_unique<TriMesh>(device, level.vertexCount(), level.edgeCount(), level.faceCount());
    mesh->fill(vertices.data(), level.edges.data(), level.faces.data(), false);
    return mesh;
}

std::unique_ptr<TexturedMesh> buildSkyOctahedron(Device& device)
{
    auto mesh = std::make_unique<TexturedMesh>(device, SkyVertices, SkyFaces);
    mesh->fill(skyVertices, skyFaces);
    return mesh;
}

std::unique_ptr<TexturedStrip> buildGroundQuad(Device& device)
{
    auto mesh = std::make_unique<TexturedStrip>(device);
    // A strip takes its vertices in sequence, so there are no indices to pass.
    mesh->fill(groundVertices, nullptr);
    return mesh;
}
