#pragma once

// Geodesic unit spheres: the icosahedron subdivided n times, each level built on first use and
// kept from then on, so that a new device (after a lost one, or for another window) fills its
// sphere meshes without computing them again. Level n has 10 * 4^n + 2 vertices, 30 * 4^n edges
// and 20 * 4^n faces; every vertex has length 1 (each midpoint is pushed back onto the sphere)
// and every face keeps the winding of the face it was cut from.
//
// Construction of level n: start from the icosahedron; n times, walk the faces in order, find or
// make the midpoints of their three sides (a side's midpoint is made once per step, appended
// after the vertices there are) and replace face (a, b, c) in place by (a, m_ab, m_ca), appending
// (m_ab, b, m_bc), (m_bc, c, m_ca) and (m_ab, m_bc, m_ca). The edges are the sides of the final
// faces in the order they are first met. Level 0 is the icosahedron's own tables.
//
// One cache serves the whole program; it is not tied to a device.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct GeodesicLevel {
    std::vector<float> positions; // 3 per vertex
    std::vector<uint16_t> edges;  // 2 per edge
    std::vector<uint16_t> faces;  // 3 per face

    uint32_t vertexCount() const { return static_cast<uint32_t>(positions.size() / 3); }
    uint32_t edgeCount() const { return static_cast<uint32_t>(edges.size() / 2); }
    uint32_t faceCount() const { return static_cast<uint32_t>(faces.size() / 3); }
};

class GeodesicCache {
public:
    // The deepest level whose vertices 16-bit indices can still number (40962 vertices).
    static constexpr int MaxLevel = 6;

    // Level n, built now if it was not yet; n is held to 0 ... MaxLevel.
    const GeodesicLevel& level(int n);
    bool holds(int n) const;

    // The counts of level n (held to 0 ... MaxLevel like `level`).
    static uint32_t vertexCount(int n) { return 10u * levelFactor(n) + 2u; }
    static uint32_t edgeCount(int n) { return 30u * levelFactor(n); }
    static uint32_t faceCount(int n) { return 20u * levelFactor(n); }

private:
    static uint32_t levelFactor(int n) { return 1u << (2 * (n < 0 ? 0 : n > MaxLevel ? MaxLevel : n)); }

    std::array<std::unique_ptr<GeodesicLevel>, MaxLevel + 1> levels_;
};

// Builds level n (0 ... GeodesicCache::MaxLevel) from scratch.
GeodesicLevel buildGeodesicLevel(int n);
