// Goal counting: what counts, how far, the score it brings, when the goals are done, who
// releases a counted item.
#include <gtest/gtest.h>

#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

// Calls the goal counter directly with items or kinds instead of tapping a board, so counts,
// scores and releases can be checked without the rules of a match.
class GoalsGameTest : public GamePlayFixture {
  protected:
    // The counter works on these records in place. They are a member so that they outlive Use and
    // tests can read the changed counts.
    std::vector<Goal> level;

    // Sets up fresh goals with one slot for each kind. The target is the component that flights
    // run on; null means there is nowhere to fly.
    void Use(std::vector<Goal> g, Core::Component* target) {
        level = std::move(g);
        std::map<EGOAL, IGoalSlot*> ui;
        for (const Goal& goal : level) {
            auto& slot = slots[goal.GoalType];
            // When a kind is repeated, this replaces its earlier slot. The map entry is rewritten
            // in the same pass, so it points at the new slot, which shows the last goal's count.
            slot = std::make_unique<TestGoalSlot>();
            slot->value = goal.Count;
            ui[goal.GoalType] = slot.get();
        }
        goals.Init(session, target, ui, level);
    }
    void Use(std::vector<Goal> g) { Use(std::move(g), screen); }
    int OccupiedVisuals() const {
        int n = 0;
        for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
            n += env.Pool.OccupiedCount(static_cast<EVisualKind>(k));
        return n;
    }
};

// Asking for 12 of 10 counts 10, and the slot falls by those 10 rather than by 12. The return
// value tells whether anything was counted.
TEST_F(GoalsGameTest, CountsDownToZeroAndNotBelow) {
    Use({{EGOAL::RED_BRICK, 10}});
    EXPECT_TRUE(goals.MaybeGoalExploded(EItem::RED_BRICK, 12));
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 0);
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 0) << "the slot falls by what was counted";
    EXPECT_TRUE(goals.isFinishGoals);
    EXPECT_FALSE(goals.MaybeGoalExploded(EItem::RED_BRICK, 1)) << "a goal at 0 counts nothing more";
    EXPECT_EQ(Score(), 0) << "brick goals bring no score";
}

// Covers three ways to count nothing: a kind that has a goal but not in this level, a kind that
// has none at all, and zero units.
TEST_F(GoalsGameTest, NothingIsCountedWithoutSuchAGoalOrForNoUnits) {
    Use({{EGOAL::BOX, 2}});
    EXPECT_FALSE(goals.MaybeGoalExploded(EItem::RED_BRICK, 3));
    EXPECT_FALSE(goals.MaybeGoalExploded(EItem::ROCKET, 1)) << "boosters count for no goal";
    EXPECT_FALSE(goals.MaybeGoalExploded(EItem::BOX, 0));
    EXPECT_EQ(goals.GetCount(EGOAL::BOX), 2);
    EXPECT_EQ(Score(), 0);
}

TEST_F(GoalsGameTest, GoalsAreDoneOnlyWhenEveryGoalIsAtZero) {
    Use({{EGOAL::RED_BRICK, 1}, {EGOAL::BOX, 1}});
    goals.MaybeGoalExploded(EItem::RED_BRICK, 1);
    EXPECT_FALSE(goals.isFinishGoals);
    goals.MaybeGoalExploded(EItem::BOX_RED, 1); // a coloured box counts for BOX_COLORER, not BOX
    EXPECT_FALSE(goals.isFinishGoals);
    goals.MaybeGoalExploded(EItem::BOX, 1);
    EXPECT_TRUE(goals.isFinishGoals);
}

// Test mode blocks only the finish flag; the count still goes down to 0.
TEST_F(GoalsGameTest, TestModeNeverFinishesTheGoals) {
    Use({{EGOAL::RED_BRICK, 1}});
    goals._TEST_monkey(true);
    goals.MaybeGoalExploded(EItem::RED_BRICK, 1);
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 0);
    EXPECT_FALSE(goals.isFinishGoals);
}

struct ScoreCase {
    EItem item;
    int score;
};

class GoalScoreTest : public GoalsGameTest, public ::testing::WithParamInterface<ScoreCase> {};

// Three units are counted in one call, so the goal goes from 50 to 47 while the score is added a
// single time: a box brings 500, not 1500.
TEST_P(GoalScoreTest, EachCountingCallAddsItsGoalsScoreOnce) {
    // The goal is derived from the item, so the level holds the one this item counts for, even
    // where several item kinds share a goal.
    const EGOAL goal = EItemToEGoal(GetParam().item);
    Use({{goal, 50}});
    goals.MaybeGoalExploded(GetParam().item, 3); // once per call, whatever the count
    EXPECT_EQ(Score(), GetParam().score);
    EXPECT_EQ(goals.GetCount(goal), 47);
}

INSTANTIATE_TEST_SUITE_P(Goals, GoalScoreTest,
                         ::testing::Values(ScoreCase{EItem::GREEN_BRICK, 0},
                                           ScoreCase{EItem::FALLING_TOY, 250}, ScoreCase{EItem::SPREAD, 1},
                                           ScoreCase{EItem::BIG_9_HIT_3, 200},
                                           ScoreCase{EItem::BIG_4_CLRS_1, 200},
                                           ScoreCase{EItem::SANDCASTLE_4, 200}, ScoreCase{EItem::BOX, 500},
                                           ScoreCase{EItem::BUBBLE, 500}, ScoreCase{EItem::BALOON_GREEN, 500},
                                           ScoreCase{EItem::MULTI_HIT, 500}),
                         [](const auto& info) { return std::string(ToString(info.param.item)); });

// Counting and reading resolve a repeated kind differently. The last record takes the count, 5 to
// 4, while GetCount finds the first and still says 2. A kind that is missing reads as 0.
TEST_F(GoalsGameTest, RepeatedKindCountsOnItsLastGoalAndReportsTheFirst) {
    Use({{EGOAL::BOX, 2}, {EGOAL::BOX, 5}});
    goals.MaybeGoalExploded(EItem::BOX, 1);
    EXPECT_EQ(level[0].Count, 2);
    EXPECT_EQ(level[1].Count, 4);
    EXPECT_EQ(goals.GetCount(EGOAL::BOX), 2);
    EXPECT_EQ(goals.GetCount(EGOAL::SPREAD), 0);
}

// Once the item is counted, the goals take charge of it and release it when it lands, so the
// caller must not release it as well.
TEST_F(GoalsGameTest, CountedItemFliesAndIsReleasedOnArrival) {
    Use({{EGOAL::RED_BRICK, 3}});
    ItemPtr brick = session.Provider().ProvideClrBrick(2, 2, ECOLOR::RED);
    EXPECT_TRUE(goals.MaybeGoalExploded(brick));
    EXPECT_EQ(goals.GetCount(EGOAL::RED_BRICK), 2) << "counted at once";
    EXPECT_FALSE(brick->IsReleased());
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 3) << "the slot waits for the item";
    EXPECT_FALSE(goals.isFinishedAnims());
    // The drop and the jump take 12 + 30 frames, and the remaining three allow for steps that end
    // late.
    Frames(45);
    EXPECT_TRUE(brick->IsReleased());
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 2);
    EXPECT_TRUE(goals.isFinishedAnims());
}

// No frame is run here: with a null target the release and the slot update both happen inside the
// call.
TEST_F(GoalsGameTest, WithNowhereToFlyTheItemStillArrives) {
    Use({{EGOAL::RED_BRICK, 3}}, nullptr);
    ItemPtr brick = session.Provider().ProvideClrBrick(2, 2, ECOLOR::RED);
    EXPECT_TRUE(goals.MaybeGoalExploded(brick));
    EXPECT_TRUE(brick->IsReleased());
    EXPECT_EQ(slots[EGOAL::RED_BRICK]->value, 2);
}

// A false result leaves the item with the caller, whether its goal is absent or it has none, so
// the test releases both.
TEST_F(GoalsGameTest, AnItemNotCountedStaysWithTheCaller) {
    Use({{EGOAL::RED_BRICK, 1}});
    ItemPtr blue = session.Provider().ProvideClrBrick(0, 0, ECOLOR::BLUE);
    ItemPtr rocket = session.Provider().ProvideRocket(0, 0);
    EXPECT_FALSE(goals.MaybeGoalExploded(blue));
    EXPECT_FALSE(goals.MaybeGoalExploded(rocket));
    EXPECT_FALSE(blue->IsReleased());
    EXPECT_FALSE(rocket->IsReleased());
    blue->Release();
    rocket->Release();
}

TEST_F(GoalsGameTest, HitAndRescueStaysAndAPieceFliesInstead) {
    Use({{EGOAL::HIT_AND_RESCUE, 4}});
    ItemPtr rescue = env.Factory.HitAndRescue();
    // Counted with the item already made, so a match at the end means the piece was taken and
    // given back in between.
    const int before = OccupiedVisuals();
    EXPECT_TRUE(goals.MaybeGoalExploded(rescue));
    Frames(90); // squash, rise, then the piece's flight
    EXPECT_FALSE(rescue->IsReleased());
    EXPECT_EQ(OccupiedVisuals(), before) << "the rescue piece was released on arrival";
    EXPECT_EQ(goals.GetCount(EGOAL::HIT_AND_RESCUE), 3);
    EXPECT_EQ(slots[EGOAL::HIT_AND_RESCUE]->value, 3);
    EXPECT_EQ(Score(), 500);
    // A counted item of this kind is not released by the goals, so that is left to its holder.
    rescue->Release();
}

// A goal can grow during play up to 255: 250 + 3 = 253 fits, while 253 + 10 = 263 is held at 255.
// The slot shows the same limited value.
TEST_F(GoalsGameTest, GrowingAGoalStopsAtWhatAGoalRecordHolds) {
    Use({{EGOAL::SPREAD, 250}});
    goals.AddToGoal(EItem::SPREAD, 3);
    EXPECT_EQ(goals.GetCount(EGOAL::SPREAD), 253);
    goals.AddToGoal(EItem::SPREAD, 10); // must not wrap round to a finished goal
    EXPECT_EQ(goals.GetCount(EGOAL::SPREAD), 255);
    EXPECT_EQ(slots[EGOAL::SPREAD]->value, 255);
    goals.AddToGoal(EItem::BOX, 1); // no such goal
    EXPECT_EQ(goals.GetCount(EGOAL::BOX), 0);
}

// The conversion is static, so no fixture is needed. LAST stands for no goal, both for a number
// outside the table and for a real kind such as jelly.
TEST(GoalsGameKinds, KindsOutsideTheTableCountForNoGoal) {
    EXPECT_EQ(GoalsGame::_convertItemTypeToGoal(static_cast<EItem>(60)), EGOAL::LAST);
    EXPECT_EQ(GoalsGame::_convertItemTypeToGoal(EItem::WRAP_JELLY), EGOAL::LAST);
    EXPECT_EQ(GoalsGame::_convertItemTypeToGoal(EItem::BALOON_RED), EGOAL::BALOON_COLORED);
}

} // namespace
} // namespace Velbo::Testing
