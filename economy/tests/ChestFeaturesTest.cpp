/*
 * Checks the star chest and the level chest against a test game record and the store beneath it.
 * Each test sets the record's values directly, drives the features, then reads the result both
 * from the feature and from the store, which shows that changes are saved and not just held in
 * memory.
 */
#include <gtest/gtest.h>

#include "economy/LevelReachedFeature.h"
#include "economy/StarsReachedFeature.h"
#include "economy/tests/FeatureTestSupport.h"

using namespace Velbo;

namespace {

class Chests : public ::testing::Test {
  protected:
    // Must stay the first member: the two features below are built on its record.
    EconomyTest::Records r;
    StarsReachedFeature stars{r.game.StarsReached};
    LevelReachedFeature levels{r.game};
};

} // namespace

TEST_F(Chests, StarChestFillsToThirtyAndNoFurther) {
    struct Case {
        int before;
        int added;
        int after;
        bool ready;
    };
    // Covers the edges: 28 + 3 is cut to 30, and 2 - 5 stops at 0.
    const Case cases[] = {
        {0, 3, 3, false},  {26, 3, 29, false}, {27, 3, 30, true}, {28, 3, 30, true},
        {29, 1, 30, true}, {30, 3, 30, true},  {5, 0, 5, false},  {2, -5, 0, false},
    };
    for (const auto& c : cases) {
        r.game.StarsReached.SetValue(c.before);
        stars.UpdateReched(c.added);
        EXPECT_EQ(stars.ReachedValue(), c.after) << c.before << "+" << c.added;
        EXPECT_EQ(stars.isReached(), c.ready) << c.before << "+" << c.added;
        EXPECT_EQ(r.store.GetInt("strrchd"), c.after);
    }
}

TEST_F(Chests, StarChestOpensAfterTenWinsOfThreeStarsAndEmptiesWhenCollected) {
    int wins = 0;
    while (!stars.isReached()) {
        for (int star = 0; star < 3; ++star)
            stars.UpdateReched(1); // each star lands on its own
        // Also ends the loop if the chest never becomes ready.
        ASSERT_LE(++wins, 10);
    }
    EXPECT_EQ(wins, 10);
    stars.Clear();
    EXPECT_EQ(stars.ReachedValue(), 0);
    EXPECT_FALSE(stars.isReached());
    // A second record over the same store stands for the next start of the app.
    VBStorage nextRun(r.store);
    EXPECT_EQ(nextRun.StarsReached.Value, 0);
}

TEST_F(Chests, LevelChestReadyAtItsMarkAndMovesToTheNextMultipleOfTen) {
    struct Case {
        int opened;
        int next;
        bool ready;
        int nextAfterCollect;
    };
    // With 37 opened and the mark at 30, collecting gives 10 * (37 / 10 + 1) = 40. With 520 opened
    // the mark jumps from 30 straight to 530.
    const Case cases[] = {
        {9, 10, false, 10}, {10, 10, true, 20}, {37, 30, true, 40},
        {40, 40, true, 50}, {49, 40, true, 50}, {520, 30, true, 530},
    };
    for (const auto& c : cases) {
        r.game.OpenedLevel.SetValue(c.opened);
        r.game.NextLevelReached.SetValue(c.next);
        EXPECT_EQ(levels.NextLevel(), c.next);
        EXPECT_EQ(levels.isReached(), c.ready) << c.opened << " vs " << c.next;
        // A chest that is not ready is not collected, so the last column goes unchecked for such
        // rows.
        if (!c.ready) continue;
        levels.Collected();
        EXPECT_EQ(levels.NextLevel(), c.nextAfterCollect) << c.opened;
        EXPECT_FALSE(levels.isReached()) << c.opened;
        EXPECT_EQ(r.store.GetInt("nxtlvlrchd"), c.nextAfterCollect);
    }
}

TEST_F(Chests, FreshPlayerReachesTheFirstLevelChestAtLevelTen) {
    // No mark is set here: 10 is the default of a new record.
    EXPECT_EQ(levels.NextLevel(), 10);
    for (int opened = 1; opened < 10; ++opened) {
        r.game.OpenedLevel.SetValue(opened);
        EXPECT_FALSE(levels.isReached()) << opened;
    }
    r.game.OpenedLevel.SetValue(10);
    EXPECT_TRUE(levels.isReached());
}
