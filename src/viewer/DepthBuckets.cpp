/*
 * Orders nodes by depth key from far to near, with a full comparison only inside each bucket.
 * resize fixes the bucket count and setup the range; both must run before the first insert, which
 * turns the key into a bucket number at once. Both also empty the table, since stored bucket
 * numbers hold only for the count and range they were computed with. The sort waits for the next
 * visit and is skipped if nothing was inserted since.
 */
#include "viewer/DepthBuckets.h"

#include <algorithm>
#include <cmath>

void DepthBuckets::resize(uint32_t n)
{
    uint32_t wanted = (n / 6) * 2 + 4;
    if (wanted < 256)
        wanted = 256;
    // 64 bits wide, because for the largest n the product is 4294967304, just past 32 bits.
    const uint64_t upper = uint64_t{wanted} * 3;
    if (count_ < wanted || count_ > upper)
        count_ = wanted;
    middle_ = (count_ / 2 + 1) & ~1u;
    clear();
}

void DepthBuckets::clear()
{
    entries_.clear();
    sorted_.clear();
    dirty_ = false;
}

void DepthBuckets::setup(float nearBound, float farBound, float split)
{
    clear();
    near_ = nearBound;
    far_ = farBound;
    split_ = split;
    if (!(nearBound < farBound)) {
        const float mid = nearBound * 0.5f + farBound * 0.5f;
        near_ = far_ = split_ = mid;
        farScale_ = nearScale_ = 0.0f;
        return;
    }
    // Strictly inside, or one half of the table would divide by an empty range.
    if (!(split > nearBound && split < farBound))
        split_ = nearBound * 0.5f + farBound * 0.5f;
    if (!(split_ > near_ && split_ < far_)) {
        // Bounds so close that their midpoint rounds onto one of them: one bucket for all.
        near_ = far_ = split_;
        farScale_ = nearScale_ = 0.0f;
        return;
    }
    const float steps = static_cast<float>(middle_) - 1.0f;
    // Both scales are negative, like the offsets they multiply. With 256 buckets, near 10, split
    // 60 and far 110 each is -2.54: key 85 gives 63 + 1 = 64, key 35 gives 63 + 128 = 191.
    farScale_ = steps / (split_ - far_);
    nearScale_ = steps / (near_ - split_);
}

uint32_t DepthBuckets::bucketOf(float key) const
{
    if (count_ == 0)
        return 0;
    double index;
    if (key > split_)
        index = std::trunc(static_cast<double>(key - far_) * farScale_) + 1.0;
    else
        index = std::trunc(static_cast<double>(key - split_) * nearScale_) + middle_;
    // Clamped before the cast, because converting an out-of-range double to an integer is
    // undefined.
    const double last = static_cast<double>(count_ - 1);
    if (!(index >= 0.0)) // also a NaN key
        return 0;
    if (index > last)
        return count_ - 1;
    return static_cast<uint32_t>(index);
}

void DepthBuckets::insert(DepthNode& node, float key)
{
    entries_.push_back(Entry{bucketOf(key), &node});
    dirty_ = true;
}

void DepthBuckets::sortIfNeeded()
{
    if (!dirty_)
        return;
    dirty_ = false;
    // Counts are stored one slot up, so the running sum turns starts_[b] into the first position
    // of bucket b: counts 2, 0, 3 give 0, 2, 2, 5.
    starts_.assign(static_cast<size_t>(count_) + 1, 0);
    for (const Entry& e : entries_)
        ++starts_[e.bucket + 1];
    for (uint32_t b = 0; b < count_; ++b)
        starts_[b + 1] += starts_[b];
    sorted_.resize(entries_.size());
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (const Entry& e : entries_)
        sorted_[next[e.bucket]++] = e.node;
    // A NaN key counts as the farthest, so the order stays a strict weak one.
    const auto sortKey = [](const DepthNode* n) { return std::isnan(n->key) ? INFINITY : n->key; };
    const auto farFirst = [&](const DepthNode* a, const DepthNode* b) { return sortKey(a) > sortKey(b); };
    for (uint32_t b = 0; b < count_; ++b) {
        if (starts_[b + 1] - starts_[b] > 1)
            std::stable_sort(sorted_.begin() + starts_[b], sorted_.begin() + starts_[b + 1], farFirst);
    }
}
