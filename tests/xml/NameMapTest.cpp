/*
 * Checks a hash map from names to pointers, with keys matched regardless of case. Entries that
 * fall into one bucket form a chain, and inserted ones go to its head, which decides what find
 * returns and how first and next walk. The map hands back the very pointers it was given, so the
 * tests compare addresses of their own variables.
 */
#include "xml/NameMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(NameMap, BucketCount)
{
    // In these cases the bucket count is the smallest prime not below the request, with 13 as the
    // least: 14 gives 17 and 24 gives 29, and requests of 0 or less give 13 too.
    const struct {
        int requested;
        int buckets;
    } cases[] = {
        {-5, 13}, {0, 13}, {1, 13}, {13, 13}, {14, 17}, {15, 17}, {17, 17}, {22, 23},
        {24, 29}, {100, 101}, {101, 101}, {143, 149}, {1000, 1009},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameMapCore::bucketCountFor(c.requested), c.buckets) << c.requested;
        EXPECT_EQ(NameMap<int>(c.requested).bucketCount(), c.buckets) << c.requested;
    }
}

TEST(NameMap, KeysMatchIgnoringCase)
{
    int wega = 1, ara = 2;
    NameMap<int> map(101);
    // insert returns the number of entries after the insertion.
    EXPECT_EQ(map.insert(Text("Wega"), &wega), 1);
    EXPECT_EQ(map.insert(Text("\xC4ra"), &ara), 2);
    for (const char* key : {"Wega", "wega", "WEGA", "wEgA"})
        EXPECT_EQ(map.find(key), &wega) << key;
    EXPECT_EQ(map.find("\xE4RA"), &ara);
    EXPECT_EQ(map.find("Weg"), nullptr);
    EXPECT_EQ(map.find("Wegaa"), nullptr);
    EXPECT_EQ(map.find(""), nullptr);
    EXPECT_EQ(map.find(Text("WEGA")), &wega);
}

TEST(NameMap, InsertDoesNotLookAndNewestWins)
{
    int first = 1, second = 2;
    NameMap<int> map(13);
    map.insert(Text("Sol"), &first);
    EXPECT_EQ(map.insert(Text("SOL"), &second), 2);
    EXPECT_EQ(map.find("sol"), &second); // new entries go to the head of their chain
}

TEST(NameMap, FindOrInsert)
{
    int a = 1, b = 2, c = 3;
    NameMap<int> map(13);
    // The result tells what was there before: null means the entry is new. The flag decides
    // whether a match takes the new pointer, so b is ignored under false and c replaces a under
    // true, with a returned both times.
    EXPECT_EQ(map.findOrInsert(Text("Sol"), &a, true), nullptr);
    EXPECT_EQ(map.count(), 1);
    EXPECT_EQ(map.findOrInsert(Text("sol"), &b, false), &a);
    EXPECT_EQ(map.find("Sol"), &a);
    EXPECT_EQ(map.findOrInsert(Text("SOL"), &c, true), &a);
    EXPECT_EQ(map.find("Sol"), &c);
    EXPECT_EQ(map.count(), 1);
}

TEST(NameMap, EnumerationVisitsEveryEntryOnce)
{
    std::vector<int> values(500);
    // 500 entries in 13 buckets force chains, so next must both follow a chain and move on to the
    // next used bucket.
    NameMap<int> map(13);
    for (int i = 0; i < 500; ++i) {
        values[i] = i;
        map.insert(Text(("key" + std::to_string(i)).c_str()), &values[i]);
    }
    std::map<std::string, int> seen;
    Text key;
    for (int* v = map.first(&key); v != nullptr; v = map.next(&key)) {
        EXPECT_EQ(std::string(key.c_str()), "key" + std::to_string(*v));
        ++seen[key.c_str()];
    }
    EXPECT_EQ(seen.size(), 500u);
    for (const auto& [k, n] : seen)
        EXPECT_EQ(n, 1) << k;
    EXPECT_EQ(map.next(), nullptr);
}

TEST(NameMap, EnumerationWalksAChainFromItsHead)
{
    int older = 1, newer = 2;
    NameMap<int> map(13);
    map.insert(Text("key"), &older);
    map.insert(Text("KEY"), &newer); // same bucket: keys differing in case only
    std::vector<int*> order;
    for (int* v = map.first(); v != nullptr; v = map.next())
        order.push_back(v);
    EXPECT_EQ(order, (std::vector<int*>{&newer, &older}));
}

TEST(NameMap, EmptyMapEnumeratesNothing)
{
    NameMap<int> map(13);
    EXPECT_EQ(map.first(), nullptr);
    EXPECT_EQ(map.next(), nullptr);
}

TEST(NameMap, RemoveFirst)
{
    int values[6] = {0, 1, 2, 3, 4, 5};
    NameMap<int> map(13);
    for (int i = 0; i < 6; ++i)
        map.insert(Text(("k" + std::to_string(i)).c_str()), &values[i]);
    // The order of the walk depends on the hash, so the expected entry is found by walking first
    // and not written down as a fixed key.
    int* expected = nullptr;
    for (int* v = map.first(); v != nullptr; v = map.next())
        if (*v % 2 == 1) {
            expected = v;
            break;
        }
    int* removed = map.removeFirst([](const int* v) { return *v % 2 == 1; });
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(map.count(), 5);
    EXPECT_EQ(map.find(("k" + std::to_string(*removed)).c_str()), nullptr);
    int odd = 0;
    while (map.removeFirst([](const int* v) { return *v % 2 == 1; }) != nullptr)
        ++odd;
    // Of 1, 3 and 5 one is already gone, which leaves two to remove and then the three even
    // values.
    EXPECT_EQ(odd, 2);
    EXPECT_EQ(map.count(), 3);
    EXPECT_EQ(map.removeFirst([](const int*) { return false; }), nullptr);
    EXPECT_EQ(map.find("k4"), &values[4]);
}

TEST(NameMap, LoadPairsStopsAtTheEmptyName)
{
    int a = 1, b = 2, c = 3;
    // The empty name ends the list, so gamma behind it is not loaded.
    const NameMap<int>::Pair pairs[] = {{"alpha", &a}, {"beta", &b}, {"", nullptr}, {"gamma", &c}};
    NameMap<int> map(13);
    map.loadPairs(pairs);
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(map.find("BETA"), &b);
    EXPECT_EQ(map.find("gamma"), nullptr);
}

TEST(NameMap, ClearAndReuse)
{
    int a = 1;
    NameMap<int> map(13);
    for (int i = 0; i < 100000; ++i)
        map.insert(Text("same"), &a); // one long chain; clearing it must not recurse
    map.clear();
    EXPECT_EQ(map.count(), 0);
    EXPECT_EQ(map.find("same"), nullptr);
    EXPECT_EQ(map.first(), nullptr);
    map.insert(Text("again"), &a);
    EXPECT_EQ(map.find("AGAIN"), &a);
}

TEST(NameMap, FoldedHashIgnoresCase)
{
    EXPECT_EQ(NameMapCore::foldedHash("Alpha Lyrae"), NameMapCore::foldedHash("ALPHA lyrae"));
    EXPECT_EQ(NameMapCore::foldedHash("\xE9toile"), NameMapCore::foldedHash("\xC9TOILE"));
    // The same letters in another order must give another hash, so a plain sum of characters would
    // not do.
    EXPECT_NE(NameMapCore::foldedHash("ab"), NameMapCore::foldedHash("ba"));
}

} // namespace
