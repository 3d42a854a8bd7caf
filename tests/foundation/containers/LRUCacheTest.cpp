/*
 * Pins down the eviction order of LRUCache. Set and a successful TryGetValue make a key the
 * newest, Contains only looks, and setting a new key at capacity drops the oldest. Small cases fix
 * single rules; a long pseudo-random run then compares the cache with a plain vector that models
 * the order.
 */
#include "foundation/containers/LRUCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tavor {
namespace {

TEST(LRUCacheTest, OverflowEvictsTheLeastRecentlyUsed) {
    LRUCache<int, int> cache(16);
    // Seventeen keys compete for sixteen places, so only the last Set evicts, and it takes key 1.
    for (int key = 1; key <= 17; ++key) cache.Set(key, key * 10);
    EXPECT_EQ(cache.Count(), 16);
    EXPECT_FALSE(cache.Contains(1));
    for (int key = 2; key <= 17; ++key) EXPECT_TRUE(cache.Contains(key)) << key;
}

TEST(LRUCacheTest, ReadRefreshesButContainsDoesNot) {
    LRUCache<int, int> cache(3);
    cache.Set(1, 10);
    cache.Set(2, 20);
    cache.Set(3, 30);

    int value = 0;
    ASSERT_TRUE(cache.TryGetValue(1, value));  // saves 1; 2 is now the oldest
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(cache.Contains(2));            // does not save 2
    // Newest first, the order before this Set is 1, 3, 2, so key 2 goes.
    cache.Set(4, 40);
    EXPECT_TRUE(cache.Contains(1));
    EXPECT_FALSE(cache.Contains(2));

    cache.Set(5, 50);  // 3 was next in line
    EXPECT_FALSE(cache.Contains(3));
    EXPECT_TRUE(cache.Contains(1));
    EXPECT_TRUE(cache.Contains(4));
    EXPECT_TRUE(cache.Contains(5));
}

TEST(LRUCacheTest, UpdatingAKeyAtCapacityEvictsNothingAndRefreshes) {
    LRUCache<int, int> cache(2);
    cache.Set(1, 10);
    cache.Set(2, 20);
    cache.Set(1, 11);  // 1 becomes the newest
    EXPECT_EQ(cache.Count(), 2);
    int value = 0;
    ASSERT_TRUE(cache.TryGetValue(1, value));
    EXPECT_EQ(value, 11);
    // The update and the read above have both put 1 ahead of 2, so 2 goes.
    cache.Set(3, 30);
    EXPECT_FALSE(cache.Contains(2));
    EXPECT_TRUE(cache.Contains(1));
}

TEST(LRUCacheTest, MissGivesTheEmptyValue) {
    LRUCache<int, std::string> cache(2);
    // Starts non-empty so that the miss can be seen to overwrite it.
    std::string value = "left over";
    EXPECT_FALSE(cache.TryGetValue(7, value));
    EXPECT_EQ(value, "");
}

TEST(LRUCacheTest, CapacityOneAndBelowKeepTheLastKey) {
    // Capacities below 1 act like 1: a new key replaces the only entry.
    for (int capacity : {1, 0, -5}) {
        LRUCache<int, int> cache(capacity);
        cache.Set(1, 10);
        cache.Set(2, 20);
        cache.Set(3, 30);
        EXPECT_EQ(cache.Count(), 1) << capacity;
        EXPECT_TRUE(cache.Contains(3)) << capacity;
        int value = 0;
        EXPECT_TRUE(cache.TryGetValue(3, value));
        EXPECT_EQ(value, 30);
        cache.Set(3, 31);  // refreshing the only entry keeps the list whole
        cache.Set(4, 40);
        EXPECT_EQ(cache.Count(), 1);
        EXPECT_TRUE(cache.Contains(4));
    }
}

// Mixed reads and writes against a simple reference model of the order.
TEST(LRUCacheTest, MatchesAReferenceOrderOverALongRun) {
    using Key = std::pair<int, std::string>;
    // The standard library has no hash for pairs, so one is passed in. Three numbers and three
    // tags give nine possible keys for four places.
    LRUCache<Key, int, PairKeyHash> cache(4);
    std::vector<Key> order;  // most recent first
    // Erasing before inserting keeps a key in the model once; for a new key there is nothing to
    // erase.
    auto touch = [&](const Key& key) {
        order.erase(std::remove(order.begin(), order.end(), key), order.end());
        order.insert(order.begin(), key);
    };
    const std::string tags[] = {"_Thumbnail", "_Thumbnail_Sad", "_Skill_Gauge"};
    unsigned seed = 7;
    for (int step = 0; step < 500; ++step) {
        // Unsigned overflow wraps by definition, and the fixed seed makes a failing step
        // repeatable. The shifts below skip the low bits, which repeat quickly in this kind of
        // generator.
        seed = seed * 1103515245u + 12345u;
        Key key{static_cast<int>((seed >> 8) % 3), tags[(seed >> 16) % 3]};
        if ((seed >> 24) % 3 == 0) {
            int value = -1;
            bool hit = cache.TryGetValue(key, value);
            bool expected = std::find(order.begin(), order.end(), key) != order.end();
            ASSERT_EQ(hit, expected) << step;
            // A missed read must not change the order, so the model moves the key only on a hit.
            if (hit) touch(key);
        } else {
            cache.Set(key, step);
            touch(key);
            // Rewriting a known key leaves the size at 4 or less; only a new fifth key pushes out
            // the back.
            if (order.size() > 4) order.pop_back();
        }
        ASSERT_EQ(cache.Count(), static_cast<int>(order.size()));
        // Contains does not refresh, so these checks leave the order alone. With equal counts,
        // they prove that both sides hold the same keys.
        for (const Key& k : order) ASSERT_TRUE(cache.Contains(k)) << step;
    }
}

}  // namespace
}  // namespace tavor
