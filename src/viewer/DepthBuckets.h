#pragma once

// DepthBuckets: the drawables of one view sorted by their depth key from far to near, so the
// translucent passes can draw back to front. Keys map to buckets through a range around a split
// value (the mean distance): keys beyond the far bound land in the first buckets, keys nearer
// than the near bound in the last one, the keys between split the table in two halves, one
// scale each. Inside a bucket the nodes come out in descending key order; equal keys keep the
// order in which they were inserted.
//
// The buckets do not own their nodes. Every node inserted must stay alive until the next
// setup or clear (the viewer clears the buckets before it lets a map go).

#include "mapdoc/DepthNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DepthBuckets {
public:
    // The table for about n drawables: (n / 6) * 2 + 4 buckets, at least 256. A table whose
    // count lies between that and three times it is kept.
    void resize(uint32_t n);
    // Empties the buckets and sets the range. near >= far puts every key in one bucket; a split
    // that is not strictly between the bounds becomes their midpoint, so neither half of the
    // table has an empty range to divide by.
    void setup(float nearBound, float farBound, float split);
    void clear();
    void insert(DepthNode& node) { insert(node, node.key); }
    // The same with the node's key given, so the node itself need not be read.
    void insert(DepthNode& node, float key);

    // The bucket a key goes to (0 .. count - 1); computed and clamped in floating point, so a
    // key far outside the range or a non-finite one still gives a valid bucket.
    uint32_t bucketOf(float key) const;

    // Calls visit(node) for every inserted node, far to near.
    template <class Visit>
    void forEachFarToNear(Visit&& visit)
    {
        sortIfNeeded();
        for (DepthNode* node : sorted_)
            visit(*node);
    }

    uint32_t count() const { return count_; }
    uint32_t middle() const { return middle_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    float nearBound() const { return near_; }
    float farBound() const { return far_; }
    float split() const { return split_; }
    float farScale() const { return farScale_; }
    float nearScale() const { return nearScale_; }

private:
    struct Entry {
        uint32_t bucket;
        DepthNode* node;
    };

    // Orders the entries by bucket, then by descending key, keeping insertion order among
    // equal keys: a counting sort over the buckets and a stable sort inside each, so keys that
    // arrive equal or already ordered cost no more than any others.
    void sortIfNeeded();

    uint32_t count_ = 0;
    uint32_t middle_ = 0;
    float near_ = 0.0f;
    float far_ = 0.0f;
    float split_ = 0.0f;
    float farScale_ = 0.0f;
    float nearScale_ = 0.0f;
    std::vector<Entry> entries_;
    std::vector<DepthNode*> sorted_;
    std::vector<uint32_t> starts_;
    bool dirty_ = false;
};
