/*
 * Builds sphere meshes by repeated subdivision and keeps each level once it is made.
 * GeodesicCache::level calls buildGeodesicLevel for an empty slot; the builder grows one position
 * list and one face list step by step, with a fresh MidpointTable per step so that neighbouring
 * faces share the vertex on their common side. The edges are derived from the finished faces at
 * the end.
 */
#include "graphics/GeodesicCache.h"

#include "foundation/Vec3.h"
#include "graphics/ShapeTables.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

int clampLevel(int n) { return std::clamp(n, 0, GeodesicCache::MaxLevel); }

// One key for the unordered pair of vertices p and q.
uint32_t pairKey(uint16_t p, uint16_t q) { return (uint32_t(std::min(p, q)) << 16) | std::max(p, q); }

// The midpoints of one subdivision step, keyed by the unordered pair of corners. A hash map
// gives the same vertices in the same order as a full V x V table, without its size at the
// deeper levels.
class MidpointTable {
public:
    explicit MidpointTable(std::vector<float>& positions) : positions_(positions) {}

    uint16_t midpoint(uint16_t p, uint16_t q)
    {
        // One lookup serves both cases: a new pair gets the placeholder 0, which is replaced
        // below, and a known pair returns its stored index.
        auto [it, made] = index_.try_emplace(pairKey(p, q), uint16_t(0));
        if (made) {
            // The sum need not be halved, since normalize discards the length. Both corners are
            // copied out before the insert below, which may move the vector's storage.
            Vec3 m = corner(p) + corner(q);
            normalize(m);
            // Taken before the insert, so it is the index the new vertex is about to get: with the
            // 12 icosahedron vertices present, the first midpoint becomes 12.
            it->second = static_cast<uint16_t>(positions_.size() / 3);
            positions_.insert(positions_.end(), {m.x, m.y, m.z});
        }
        return it->second;
    }

private:
    Vec3 corner(uint16_t i) const
    {
        const float* v = &positions_[size_t(i) * 3];
        return {v[0], v[1], v[2]};
    }

    std::vector<float>& positions_;
    std::unordered_map<uint32_t, uint16_t> index_;
};

} // namespace

GeodesicLevel buildGeodesicLevel(int n)
{
    n = clampLevel(n);
    GeodesicLevel level;
    // Reserved for the final level, so the later inserts need no reallocation; level 2 needs 162
    // vertices, or 486 floats.
    level.positions.reserve(size_t(GeodesicCache::vertexCount(n)) * 3);
    level.faces.reserve(size_t(GeodesicCache::faceCount(n)) * 3);
    level.positions.assign(icosahedronPositions, icosahedronPositions + IcosahedronVertices * 3);
    level.faces.assign(icosahedronFaces, icosahedronFaces + IcosahedronFaces * 3);
    if (n == 0) {
        level.edges.assign(icosahedronEdges, icosahedronEdges + IcosahedronEdges * 2);
        return level;
    }

    for (int step = 0; step < n; ++step) {
        MidpointTable midpoints(level.positions);
        // Fixed before the loop, because the faces appended below belong to the next step and must
        // not be cut again in this one.
        const size_t faceCount = level.faces.size() / 3;
        for (size_t f = 0; f < faceCount; ++f) {
            // Copied because two of these slots are overwritten below while b and c are still
            // needed; a stays in its slot.
            const uint16_t a = level.faces[f * 3], b = level.faces[f * 3 + 1], c = level.faces[f * 3 + 2];
            const uint16_t ab = midpoints.midpoint(a, b);
            const uint16_t bc = midpoints.midpoint(b, c);
            const uint16_t ca = midpoints.midpoint(c, a);
            level.faces[f * 3 + 1] = ab;
            level.faces[f * 3 + 2] = ca;
            level.faces.insert(level.faces.end(), {ab, b, bc, bc, c, ca, ab, bc, ca});
        }
    }

    // Each side of the final faces once, in the order first met.
    std::unordered_set<uint32_t> seen;
    // Two faces share each side, so level 1 with 80 faces meets 240 sides and keeps 120 edges.
    seen.reserve(GeodesicCache::edgeCount(n));
    level.edges.reserve(size_t(GeodesicCache::edgeCount(n)) * 2);
    auto side = [&](uint16_t p, uint16_t q) {
        if (seen.insert(pairKey(p, q)).second)
            level.edges.insert(level.edges.end(), {p, q});
    };
    for (size_t f = 0; f < level.faces.size(); f += 3) {
        side(level.faces[f], level.faces[f + 1]);
        side(level.faces[f + 1], level.faces[f + 2]);
        side(level.faces[f + 2], level.faces[f]);
    }
    return level;
}

const GeodesicLevel& GeodesicCache::level(int n)
{
    n = clampLevel(n);
    // The level lives behind a pointer that is not replaced once set, so a returned reference
    // stays valid as long as the cache does.
    auto& slot = levels_[size_t(n)];
    if (!slot)
        slot = std::make_unique<GeodesicLevel>(buildGeodesicLevel(n));
    return *slot;
}

// Unlike level, this does not clamp: holds(7) is false even when level(7) has returned level 6.
bool GeodesicCache::holds(int n) const { return n >= 0 && n <= MaxLevel && levels_[size_t(n)] != nullptr; }
