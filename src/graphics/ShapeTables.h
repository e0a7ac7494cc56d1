#pragma once

// The fixed shapes the scene is drawn from, as constant tables: positions (x, y, z), edges as
// index pairs and faces as index triples. Every solid is centred on the origin and inscribed in
// the unit sphere. Faces are clockwise when seen from outside in the device's left-handed frame
// (the cross product of the two edges from the first corner points outwards), so the device's
// default culling keeps the outside.
//
// The sky octahedron and the ground quad carry texture coordinates (x, y, z, u, v). The sky
// texture holds the upper hemisphere as a diamond in its left half and the lower one in its right
// half, which is why the four corners at the back are listed twice with different u.

#include <cstdint>

// 1/sqrt(3): the cube's corners lie on the unit sphere.
constexpr float CubeCorner = 0.57735f;

constexpr int TetrahedronVertices = 4;
constexpr int TetrahedronEdges = 6;
constexpr int TetrahedronFaces = 4;
extern const float tetrahedronPositions[TetrahedronVertices * 3];
extern const uint16_t tetrahedronEdges[TetrahedronEdges * 2];
extern const uint16_t tetrahedronFaces[TetrahedronFaces * 3];

constexpr int CubeVertices = 8;
constexpr int CubeEdges = 12;
constexpr int CubeFaces = 12;
extern const float cubePositions[CubeVertices * 3];
extern const uint16_t cubeEdges[CubeEdges * 2];
extern const uint16_t cubeFaces[CubeFaces * 3];

// The level-0 geodesic sphere.
constexpr int IcosahedronVertices = 12;
constexpr int IcosahedronEdges = 30;
constexpr int IcosahedronFaces = 20;
extern const float icosahedronPositions[IcosahedronVertices * 3];
extern const uint16_t icosahedronEdges[IcosahedronEdges * 2];
extern const uint16_t icosahedronFaces[IcosahedronFaces * 3];

constexpr int SkyVertices = 8;
constexpr int SkyFaces = 8;
extern const float skyVertices[SkyVertices * 5];
extern const uint16_t skyFaces[SkyFaces * 3];

// Drawn as a two-triangle strip.
constexpr int GroundVertices = 4;
extern const float groundVertices[GroundVertices * 5];
