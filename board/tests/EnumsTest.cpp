/*
 * Checks the enum helpers: names must convert to text and back for every item kind and goal, each
 * kind must map to its goal, and the colour flags must be reachable both by field and by ECOLOR.
 */
#include <gtest/gtest.h>

#include "board/Enums.h"

using namespace Velbo;

TEST(Enums, NamesRoundTripForEveryKind) {
    for (int i = 0; i < EITEM_COUNT; ++i) {
        const auto item = static_cast<EItem>(i);
        EXPECT_EQ(EItemFromString(ToString(item)), item) << i;
    }
    for (int i = 0; i < EGOAL_COUNT; ++i) {
        const auto goal = static_cast<EGOAL>(i);
        // An empty result does not equal any goal, so a name that is not found fails here too.
        EXPECT_EQ(EGoalFromString(ToString(goal)), goal) << i;
    }
    EXPECT_EQ(ToString(EItem::COLOR_BALLO_ORANGE), "COLOR_BALLO_ORANGE");
    EXPECT_EQ(ToString(EItem::NO_CELL), "NO_CELL");
    // LAST is a marker and not a goal, so its name must not be accepted.
    EXPECT_FALSE(EGoalFromString("LAST").has_value());
}

TEST(Enums, GoalColumn) {
    struct Case {
        EItem item;
        EGOAL goal;
    };
    // LAST means the kind counts toward no goal, as for rockets. Several kinds may share one goal:
    // part 4 of the nine-hit maps to the same goal as the whole.
    const Case cases[] = {
        {EItem::RED_BRICK, EGOAL::RED_BRICK},
        {EItem::GREEN_BRICK, EGOAL::GREEN_BRICK},
        {EItem::ROCKET, EGOAL::LAST},
        {EItem::COLOR_BALL_GREEN, EGOAL::LAST},
        {EItem::BALOON, EGOAL::BALOON},
        {EItem::BALOON_GREEN, EGOAL::BALOON_COLORED},
        {EItem::BOX_ORANGE, EGOAL::BOX_COLORER},
        {EItem::BOX_METAL, EGOAL::BOX_METAL},
        {EItem::BIG_9_HIT_4, EGOAL::BIG_9_HIT},
        {EItem::WRAP_JELLY, EGOAL::LAST},
        {EItem::BIG_4_CLRS_1, EGOAL::BIG_4_CLR_HIT},
        {EItem::SANDCASTLE_3, EGOAL::SANDCASTLE},
        {EItem::BUBBLE_MAKER, EGOAL::LAST},
        {EItem::FALIING_AFTER_HITTING, EGOAL::FALLING_AFTER_HIT},
        {EItem::MULTI_HIT, EGOAL::MULTI_HIT},
        {EItem::NO_CELL, EGOAL::LAST},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EItemToEGoal(c.item), c.goal) << ToString(c.item);
}

TEST(Enums, ActiveClrsInColorOrder) {
    ActiveClrs a;
    a.Set(ECOLOR::PURPLE, true);
    a.Set(ECOLOR::GREEN, true);
    EXPECT_TRUE(a.PURPLE);
    EXPECT_TRUE(a.Get(ECOLOR::GREEN));
    // LENGTH is no colour; asking for it reads as off.
    EXPECT_FALSE(a.Get(ECOLOR::LENGTH));
    EXPECT_EQ(a.Count(), 2);
}
