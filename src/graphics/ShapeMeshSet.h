#pragma once

// The shapes the map viewer draws, made together for one device and released with it: the axes
// (height 0.85), the raster (1 / raster width cells, none when that rounds to no cell), the
// tetrahedron, the cube, geodesic spheres of levels 0 to 3, the lumpy sphere (a new one with every
// device), the volume sphere of the `subdivisions` level (its faces fill volumes, its edges draw
// their outlines), the sky octahedron and the ground quad.
//
// Ellipsoid volumes have no mesh of their own: they are the volume sphere under the world matrix
// that scales it by their axes and turns it to their rotation and orientation.

#include "graphics/DeviceResource.h"
#include "graphics/GeodesicCache.h"

#include <array>
#include <memory>

class ShapeMeshSet {
public:
    static constexpr float AxesHeight = 0.85f;
    static constexpr int StarSphereLevels = 4; // levels 0 ... 3

    // rasterWidth in scene units; subdivisions 0 ... 5.
    ShapeMeshSet(Device& device, GeodesicCache& cache, float rasterWidth, int subdivisions);

    // A new map brings its own raster width.
    void replaceRaster(Device& device, float rasterWidth);

    std::unique_ptr<LineMesh> axes;
    std::unique_ptr<LineMesh> raster; // null: no raster
    std::unique_ptr<TriMesh> tetrahedron;
    std::unique_ptr<TriMesh> cube;
    std::array<std::unique_ptr<TriMesh>, StarSphereLevels> spheres;
    std::unique_ptr<TriMesh> lumpySphere;
    std::unique_ptr<TriMesh> volumeSphere;
    std::unique_ptr<TexturedMesh> sky;
    std::unique_ptr<TexturedStrip> ground;
};
