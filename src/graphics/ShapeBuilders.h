#pragma once

// Builders of the scene's fixed shapes: each makes the device resource on the given device and
// fills it from the constant tables, the geodesic cache or the raster grid. A buffer the device
// refuses ends the program through the device layer's fatal exit (the resource then stays
// empty). The shapes are unit sized; the drawing places them with a world matrix.
//
// | builder            | resource      | vertices / edges / faces     |
// | buildAxes          | LineMesh      | 24 vertices, 12 lines        |
// | buildRaster (n)    | LineMesh      | 8n vertices, 4n lines        |
// | buildTetrahedron   | TriMesh       | 4 / 6 / 4                    |
// | buildCube          | TriMesh       | 8 / 12 / 12                  |
// | buildSphere (n)    | TriMesh       | 10*4^n+2 / 30*4^n / 20*4^n   |
// | buildLumpySphere   | TriMesh       | 162 / 480 / 320              |
// | buildSkyOctahedron | TexturedMesh  | 8 vertices, 8 faces          |
// | buildGroundQuad    | TexturedStrip | 4 vertices, 2 triangles      |
//
// The solids' normals equal their positions, except on the lumpy sphere.

#include "foundation/Vec3.h"
#include "graphics/DeviceResource.h"
#include "graphics/GeodesicCache.h"

#include <memory>
#include <vector>

// The three axes through the origin, each as four consecutive segments through its five points
// -1, -0.5, 0, 0.5, 1: x, then z, then y from -height to height.
std::vector<Vec3> axesVertices(float height);
std::unique_ptr<LineMesh> buildAxes(Device& device, float height);

// The raster grid with n cells per unit radius; null for n < 1 (there is nothing to draw).
std::unique_ptr<LineMesh> buildRaster(Device& device, int n);

std::unique_ptr<TriMesh> buildTetrahedron(Device& device);
std::unique_ptr<TriMesh> buildCube(Device& device);
// Level n of the geodesic cache (built there on first use).
std::unique_ptr<TriMesh> buildSphere(Device& device, GeodesicCache& cache, int n);

// The irregular body: each vertex of `sphere` moved by (r - 0.5) * 0.7 along each axis; its normal
// the new position normalised, turned about the vertical axis by (r - 0.5) * 0.1 and then tilted
// by another (r - 0.5) * 0.1, with a fresh random number r for each of the five. Position and
// normal, 6 floats per vertex. Every call makes a new shape.
std::vector<float> lumpyVertices(const GeodesicLevel& sphere);
// Level 2 of the cache made lumpy, with its edges and faces.
std::unique_ptr<TriMesh> buildLumpySphere(Device& device, GeodesicCache& cache);

std::unique_ptr<TexturedMesh> buildSkyOctahedron(Device& device);
std::unique_ptr<TexturedStrip> buildGroundQuad(Device& device);
