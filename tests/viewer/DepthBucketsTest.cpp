// The depth sorter: far-to-near order across and inside buckets, equal keys in insertion order,
// keys outside the range, degenerate ranges, and that many equal or ordered keys sort quickly
// enough to be a sort at all (a chain of equal keys in a search tree would not finish here).

#include "viewer/DepthBuckets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace {

struct Nodes {
    DepthNode& add(float key)
    {
        nodes.emplace_back(nullptr, DepthNode::KindObject);
        nodes.back().key = key;
        return nodes.back();
    }
    std::deque<DepthNode> nodes;
};

std::vector<const DepthNode*> order(DepthBuckets& buckets)
{
    std::vector<const DepthNode*> out;
    buckets.forEachFarToNear([&](DepthNode& n) { out.push_back(&n); });
    return out;
}

TEST(DepthBuckets, TableSizeFollowsTheDrawableCountAndIsKeptWithinThreeTimes)
{
    DepthBuckets b;
    b.resize(10);
    EXPECT_EQ(b.count(), 256u);
    EXPECT_EQ(b.middle(), 128u); // (256 / 2 + 1) rounded down to even
    b.resize(3000);
    EXPECT_EQ(b.count(), 1004u); // (3000 / 6) * 2 + 4
    EXPECT_EQ(b.middle(), 502u);
    b.resize(1500); // wanted 504: 1004 lies within 504 .. 1512, kept
    EXPECT_EQ(b.count(), 1004u);
    b.resize(600); // wanted 256: 1004 is above 768
    EXPECT_EQ(b.count(), 256u);
}

TEST(DepthBuckets, NodesComeOutFarToNearAcrossAndInsideBuckets)
{
    DepthBuckets b;
    b.resize(10);
    b.setup(1.0f, 9.0f, 5.0f);
    Nodes n;
    const float keys[] = {3.0f, 8.5f, 5.0f, 1.2f, 7.0f, 5.0001f, 4.9999f, 20.0f, 0.1f, 8.5f};
    for (float k : keys)
        b.insert(n.add(k));
    const auto out = order(b);
    ASSERT_EQ(out.size(), 10u);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_GE(out[i - 1]->key, out[i]->key) << "at " << i;
    // The two equal keys 8.5 in insertion order.
    EXPECT_EQ(out[1], &n.nodes[1]);
    EXPECT_EQ(out[2], &n.nodes[9]);
}

TEST(DepthBuckets, KeysOutsideTheRangeLandInTheEndBuckets)
{
    DepthBuckets b;
    b.resize(10);
    b.setup(1.0f, 9.0f, 5.0f);
    EXPECT_EQ(b.bucketOf(5.0f), b.middle());
    EXPECT_LE(b.bucketOf(9.5f), 1u);
    EXPECT_EQ(b.bucketOf(1e30f), 0u);
    EXPECT_EQ(b.bucketOf(1.0f), b.count() - 1); // 2 * middle - 1
    EXPECT_EQ(b.bucketOf(-1e30f), b.count() - 1);
    EXPECT_EQ(b.bucketOf(std::numeric_limits<float>::infinity()), 0u);
    EXPECT_EQ(b.bucketOf(-std::numeric_limits<float>::infinity()), b.count() - 1);
    EXPECT_EQ(b.bucketOf(std::nanf("")), 0u);
}

struct RangeCase {
    const char* what;
    float nearBound, farBound, split;
    float wantSplit;
    bool scalesZero;
};

TEST(DepthBuckets, DegenerateRangesNeverDivideByZero)
{
    const RangeCase cases[] = {
        {"split on the far bound", 1.0f, 9.0f, 9.0f, 5.0f, false},
        {"split on the near bound", 1.0f, 9.0f, 1.0f, 5.0f, false},
        {"split outside", 1.0f, 9.0f, 30.0f, 5.0f, false},
        {"split NaN", 1.0f, 9.0f, std::nanf(""), 5.0f, false},
        {"near equals far", 4.0f, 4.0f, 4.0f, 4.0f, true},
        {"near beyond far (nothing found)", 1e38f, 0.0f, 7.0f, 5e37f, true},
        {"adjacent floats", 1.0f, std::nextafter(1.0f, 2.0f), 1.0f, 1.0f, true},
    };
    for (const RangeCase& c : cases) {
        DepthBuckets b;
        b.resize(10);
        b.setup(c.nearBound, c.farBound, c.split);
        EXPECT_FLOAT_EQ(b.split(), c.wantSplit) << c.what;
        EXPECT_TRUE(std::isfinite(b.farScale()) && std::isfinite(b.nearScale())) << c.what;
        if (c.scalesZero) {
            EXPECT_EQ(b.farScale(), 0.0f) << c.what;
            EXPECT_EQ(b.nearScale(), 0.0f) << c.what;
        }
        Nodes n;
        for (float k : {c.nearBound, c.farBound, c.split, 0.0f, 100.0f})
            b.insert(n.add(k));
        const auto out = order(b);
        EXPECT_EQ(out.size(), 5u) << c.what;
    }
}

TEST(DepthBuckets, ManyEqualOrOrderedKeysSortInInsertionOrder)
{
    // 200 000 equal keys: a search tree that sends equal keys to one side would need some
    // 2e10 steps here.
    DepthBuckets b;
    b.resize(200000);
    b.setup(1.0f, 2.0f, 1.5f);
    Nodes n;
    for (int i = 0; i < 200000; ++i)
        b.insert(n.add(1.25f));
    auto out = order(b);
    ASSERT_EQ(out.size(), 200000u);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], &n.nodes[i]);

    // Keys arriving in ascending and in descending order, all in one bucket's span.
    for (int direction : {1, -1}) {
        b.setup(0.0f, 1e9f, 5e8f);
        Nodes m;
        for (int i = 0; i < 200000; ++i)
            b.insert(m.add(1.0f + direction * static_cast<float>(i) * 1e-6f + (direction < 0 ? 1.0f : 0.0f)));
        out = order(b);
        ASSERT_EQ(out.size(), 200000u);
        for (size_t i = 1; i < out.size(); ++i)
            ASSERT_GE(out[i - 1]->key, out[i]->key);
    }
}

TEST(DepthBuckets, SetupAndClearEmptyTheBuckets)
{
    DepthBuckets b;
    b.resize(10);
    b.setup(1.0f, 9.0f, 5.0f);
    Nodes n;
    b.insert(n.add(2.0f));
    EXPECT_EQ(order(b).size(), 1u);
    b.setup(1.0f, 9.0f, 5.0f);
    EXPECT_TRUE(order(b).empty());
    b.insert(n.add(3.0f));
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(order(b).empty());
}

} // namespace
