/*
 * Checks how GameMove counts a level's moves down and hands the numbers to a label callback. SetUp
 * stores a level of 3 moves in the session before Init, then the fixture records what the callback
 * receives. The tests compare the count kept in the session with the numbers shown, since the two
 * may differ: the countdown shows a number without storing it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameMove.h"
#include "gameplay/LevelSession.h"

namespace Velbo {
namespace {

class GameMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& data = session.Data();
        Level level;
        level.Moves = 3;
        data.Level = level;
        moves.Init(session, [this](int m) { shown.push_back(m); });
    }
    int left() const { return session.Data().MovesLeft; }

    LevelSession session;
    GameMove moves;
    std::vector<int> shown;
};

TEST_F(GameMoveTest, InitTakesTheLevelsMovesAndShowsThem) {
    EXPECT_EQ(left(), 3);
    EXPECT_EQ(shown, std::vector<int>({3}));
    EXPECT_FALSE(moves.IsNoMoreMoves());
}

TEST_F(GameMoveTest, MovesCountDownToZeroAndNoFurther) {
    moves.MoveMade();
    moves.MoveMade();
    EXPECT_FALSE(moves.IsNoMoreMoves());
    moves.MoveMade();
    EXPECT_TRUE(moves.IsNoMoreMoves());
    moves.MoveMade(); // a move at 0 must not leave -1 moves (the loss looks for exactly 0)
    EXPECT_EQ(left(), 0);
    EXPECT_TRUE(moves.IsNoMoreMoves());
    // Init shows 3 and each of the four calls shows one number, so the call at 0 repeats the 0.
    EXPECT_EQ(shown, std::vector<int>({3, 2, 1, 0, 0}));
}

TEST_F(GameMoveTest, TestModeSpendsNothing) {
    moves._TEST_monkey(true);
    moves.MoveMade();
    EXPECT_EQ(left(), 3);
    moves._TEST_monkey(false);
    moves.MoveMade();
    EXPECT_EQ(left(), 2);
}

TEST_F(GameMoveTest, BoughtMovesAddUpAndTheCountdownOnlyShows) {
    for (int i = 0; i < 3; ++i)
        moves.MoveMade();
    moves.AddMove(5);
    EXPECT_EQ(left(), 5);
    EXPECT_FALSE(moves.IsNoMoreMoves());
    moves.MagicTimeMove(4);
    EXPECT_EQ(left(), 5);
    EXPECT_EQ(shown.back(), 4);
}

TEST(GameMoveNoLevel, WithoutALevelThereAreNoMoves) {
    LevelSession session;
    GameMove moves;
    moves.Init(session, {}); // no label: nothing to show, nothing breaks
    EXPECT_TRUE(moves.IsNoMoreMoves());
}

} // namespace
} // namespace Velbo
