/*
 * Checks the winning streak that gives free rockets and bombs at the start of a level. The streak
 * has a stage from 0 to 3, held in memory and stored under core_rb_stg, and the two differ on
 * purpose while a boosted level is being played. Most of the rules are told as stories: lists of
 * wins, losses, level starts and new runs, with both values compared after every step. The other
 * tests cover the open flag, the prizes for a stage, the crash log line and stored values out of
 * range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/RoyalBlastFeature.h"
#include "economy/tests/FeatureTestSupport.h"
#include "services/tests/AnalyticsRecorder.h"

using namespace Velbo;

namespace {

class RoyalBlast : public ::testing::Test {
  protected:
    EconomyTest::Records r;
    RoyalBlastFeature feature{r.store};
    // Gives -1 when the key is absent, so a missing value is not mistaken for a stored 0.
    int stored() { return r.store.GetInt("core_rb_stg").value_or(-1); }
};

// One step of play: 'W' a win after which the opened level is `level`, 'L' a loss or retry,
// 'S' a level start (taking the free boosts when due), 'R' a new run of the app at `level`.
struct Step {
    char what;
    int level;
    // The result expected from LevelWonAt: true when the win raised the stage. Other steps ignore
    // it.
    bool newStage; // for 'W'
    int stage;     // Stage() after the step
    int stored;    // the stored stage after the step
};

struct Story {
    const char* name;
    // Written to the store before the feature is built, as if left by an earlier run.
    int storedAtStart;
    std::vector<Step> steps;
};

} // namespace

TEST_F(RoyalBlast, Stories) {
    // The level of a win is the one it opens, so winning level 49 arrives as 50 and is the first
    // to count. A boosted start stores 0 but keeps the stage in memory: a win then stores the next
    // stage, while a new run finds the 0. A loss clears the stage in memory only, which is why the
    // retry story still has 3 stored until the next win writes 1.
    const Story stories[] = {
        {"win of level 48 does not open it", 0, {{'W', 49, false, 0, 0}}},
        {"win of level 49 opens and counts", 0, {{'W', 50, true, 1, 1}}},
        {"stages cap at three",
         0,
         {{'W', 50, true, 1, 1}, {'W', 51, true, 2, 2}, {'W', 52, true, 3, 3}, {'W', 53, false, 3, 3}}},
        {"level started with boosts stores 0 until won",
         0,
         {{'W', 60, true, 1, 1}, {'W', 61, true, 2, 2}, {'S', 61, false, 2, 0}, {'W', 62, true, 3, 3}}},
        {"loss at any stage breaks it",
         0,
         {{'W', 60, true, 1, 1},
          {'W', 61, true, 2, 2},
          {'W', 62, true, 3, 3},
          {'S', 62, false, 3, 0},
          {'L', 62, false, 0, 0},
          {'S', 62, false, 0, 0},
          {'W', 63, true, 1, 1}}},
        {"retry at stage three before the start keeps nothing",
         3,
         {{'R', 70, false, 3, 3}, {'L', 70, false, 0, 3}, {'W', 71, true, 1, 1}}},
        {"closing the app during a boosted level loses the streak",
         2,
         {{'R', 70, false, 2, 2}, {'S', 70, false, 2, 0}, {'R', 70, false, 0, 0}}},
        {"back to the map keeps the stage for the next level",
         2,
         {{'R', 70, false, 2, 2}, {'S', 70, false, 2, 0}, {'S', 70, false, 2, 0}, {'W', 71, true, 3, 3}}},
        {"a run below the threshold keeps it closed", 2, {{'R', 30, false, 2, 2}, {'W', 31, false, 2, 2}}},
    };
    for (const auto& story : stories) {
        r.store.SetInt("core_rb_stg", story.storedAtStart);
        // A new feature for each story, so neither the stage nor the open flag carries over from
        // the one before.
        RoyalBlastFeature f(r.store);
        for (size_t i = 0; i < story.steps.size(); ++i) {
            const Step& s = story.steps[i];
            const std::string where = std::string(story.name) + ", step " + std::to_string(i + 1);
            switch (s.what) {
            case 'W':
                EXPECT_EQ(f.LevelWonAt(s.level), s.newStage) << where;
                break;
            case 'L':
                f.LevelLose();
                break;
            case 'S': {
                // An open feature gives two boosts per stage, so stage 2 gives four, and a closed
                // one gives none. The stage stays in memory, so starting again from the map gives
                // the same four.
                const int before = f.Stage();
                const auto prizes = f.TakeLevelStartPrizes();
                EXPECT_EQ(prizes.size(), static_cast<size_t>(f.IsOpen ? 2 * before : 0)) << where;
                break;
            }
            case 'R':
                // Together these two calls play a restart: Reset drops the stage in memory so that
                // the stored one counts again, and the level then decides whether the feature is
                // open.
                f.Reset();
                f.MainSceneStarted(s.level);
                break;
            }
            EXPECT_EQ(f.Stage(), s.stage) << where;
            EXPECT_EQ(stored(), s.stored) << where;
        }
    }
}

TEST_F(RoyalBlast, ClosedUntilTheFlowOpensIt) {
    r.store.SetInt("core_rb_stg", 2);
    RoyalBlastFeature f(r.store);
    EXPECT_FALSE(f.IsOpen);
    EXPECT_EQ(f.Stage(), 2);
    // Closed: no boosts, nothing stored, a win changes nothing.
    EXPECT_TRUE(f.TakeLevelStartPrizes().empty());
    EXPECT_FALSE(f.LevelWon());
    EXPECT_EQ(stored(), 2);
    // The first run (opened level 1) leaves the flag as it is.
    f.IsOpen = true;
    f.MainSceneStarted(1);
    EXPECT_TRUE(f.IsOpen);
    // From here the level decides: 49 closes the feature and 50 opens it, the same threshold as
    // for wins.
    f.MainSceneStarted(49);
    EXPECT_FALSE(f.IsOpen);
    f.MainSceneStarted(50);
    EXPECT_TRUE(f.IsOpen);
}

TEST_F(RoyalBlast, StagePrizesArePairsOfRocketAndBomb) {
    struct Case {
        int stage;
        int pairs;
    };
    // Out-of-range stages are clamped: 4 gives the three pairs of stage 3, and -1 gives nothing.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {-1, 0}};
    for (const auto& c : cases) {
        const auto prizes = RoyalBlastFeature::StagePrizes(c.stage);
        ASSERT_EQ(prizes.size(), static_cast<size_t>(2 * c.pairs)) << c.stage;
        EXPECT_EQ(std::count(prizes.begin(), prizes.end(), EGoods::SU_BST_ROCKET), c.pairs);
        EXPECT_EQ(std::count(prizes.begin(), prizes.end(), EGoods::SU_BST_BOMB), c.pairs);
    }
}

TEST_F(RoyalBlast, ABoostedStartLeavesItsStageInTheCrashLog) {
    Analytics::Test::Recorder log;
    Analytics::ScopedSink sink(&log);
    // Opened by hand, because LevelWon takes no level that could open it and does nothing while
    // closed.
    feature.IsOpen = true;
    EXPECT_TRUE(feature.TakeLevelStartPrizes().empty());
    EXPECT_TRUE(log.crash.empty()) << "nothing at stage 0";
    // Two wins lead to stage 2, so the next start gives two pairs, four boosts, and a single log
    // line naming the stage.
    feature.LevelWon();
    feature.LevelWon();
    EXPECT_EQ(feature.TakeLevelStartPrizes().size(), 4u);
    EXPECT_EQ(log.crash, std::vector<std::string>{"start with rb stage 2"});
}

TEST_F(RoyalBlast, FreshStoreAndDamagedValues) {
    EXPECT_EQ(feature.Stage(), 0);
    EXPECT_EQ(stored(), 0); // the default is written on first use
    // A stored 7 counts as 3 and a stored -4 as 0. The prizes follow the corrected stage, so 7
    // gives six boosts, not fourteen.
    for (auto [raw, stage] : {std::pair{7, 3}, std::pair{-4, 0}}) {
        r.store.SetInt("core_rb_stg", raw);
        RoyalBlastFeature f(r.store);
        EXPECT_EQ(f.Stage(), stage) << raw;
        f.IsOpen = true;
        EXPECT_EQ(f.TakeLevelStartPrizes().size(), static_cast<size_t>(2 * stage)) << raw;
    }
}
