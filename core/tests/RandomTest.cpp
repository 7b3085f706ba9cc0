/*
 * Pins the seeded random source and the shuffles that draw from it. Several expectations come from
 * a second source with the same seed, which matches only while both make the same draws in the
 * same order.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/Random.h"
#include "core/RandomHelper.h"

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
    Core::RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int va = a.Range(0, 6);
        EXPECT_EQ(va, b.Range(0, 6));
        differs |= va != c.Range(0, 6);
        EXPECT_GE(va, 0);
        EXPECT_LT(va, 6);
        const float f = a.Range(-1.f, 2.f);
        // b and c make the float draw too, or their streams would fall out of step with a for the
        // next integers.
        b.Range(-1.f, 2.f);
        c.Range(-1.f, 2.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 2.f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5) << "empty range answers its minimum";
}

TEST(Random, IntegerDrawIsRoughlyUniform) {
    Core::RandomSource r(7);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i)
        counts[r.Range(0, 6)]++;
    // A value that never came up would have no entry for the loop below to check. Each one expects
    // 60000 / 6 = 10000.
    ASSERT_EQ(counts.size(), 6u);
    for (auto [v, n] : counts)
        EXPECT_NEAR(n, 10000, 500) << v;
}

// A source that replays fixed draws, to pin the naive shuffle's exact swaps.
TEST(Shuffle, NaiveShuffleDrawsFromWholeList) {
    Core::RandomSource r(99), replay(99);
    std::vector<int> v = {0, 1, 2, 3, 4};
    Core::RandomHelper::shuffleList(v, r);
    std::vector<int> expected = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        std::swap(expected[i], expected[replay.Range(0, 5)]);
    EXPECT_EQ(v, expected);

    std::vector<int> one = {7};
    Core::RandomHelper::shuffleList(one, r);
    EXPECT_EQ(one, std::vector<int>{7});

    // Two elements: two draws are consumed.
    Core::RandomSource s(5), t(5);
    std::vector<int> two = {1, 2};
    Core::RandomHelper::shuffleList(two, s);
    t.Range(0, 2);
    t.Range(0, 2);
    // Equal next raw draws show that the shuffle used up exactly two.
    EXPECT_EQ(s.NextU64(), t.NextU64());
}

TEST(Shuffle, NestedListsShuffleEachInnerOnItsOwn) {
    Core::RandomSource r(3);
    std::vector<std::vector<int>> lists = {{1, 2, 3}, {4, 5}};
    Core::RandomHelper::shuffleList(lists, r);
    // Sorting removes the order and leaves the contents, so this fails if a number crosses from
    // one inner list to the other.
    std::sort(lists[0].begin(), lists[0].end());
    std::sort(lists[1].begin(), lists[1].end());
    EXPECT_EQ(lists[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lists[1], (std::vector<int>{4, 5}));
}
