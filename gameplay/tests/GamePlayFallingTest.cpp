// Gravity and refill through the real frame loop at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>

#include "board/ItemSortHelper.h"
#include "board/items/ToyItem.h"
#include "board/visual/HeadlessVisualPool.h"
#include "gameplay/tests/GamePlayFixture.h"

namespace Velbo::Testing {
namespace {

using FallingTest = GamePlayFixture;

// The visual of a brick sits at its position plus the brick offset.
Core::Vector2 brickVisual(const ItemPtr& item) {
    // The cast is unchecked, so callers may pass nothing but coloured bricks.
    return HeadlessVisualPool::StateOf(static_cast<ColoredBrick&>(*item).MBUI)->Position;
}

TEST_F(FallingTest, BrickFallsTwelveCellsPerSecondAndLandsExactly) {
    Start("Y\n"
          "R\n"
          "R\n"
          "R\n");
    const ItemPtr yellow = At(0, 3);
    // The tap removes the three reds, which leaves the yellow brick three cells to fall.
    gp.BoardTouchedAt(0, 0);
    float last = yellow->GetPosition().y;
    int frames = 0;
    // The limit of 60 frames ends the loop with a failure if the brick never lands.
    while (At(0, 0) != yellow && frames < 60) {
        engine.RunFrame();
        ++frames;
        if (At(0, 0) != yellow) {
            const float y = yellow->GetPosition().y;
            // The brick starts at 3.001, so the first frame takes it to 2.801, which is 0.199
            // below its cell. Later frames show the full 0.2.
            EXPECT_NEAR(last - y, frames == 1 ? 0.2f - 0.001f : 0.2f, 1e-4f) << "frame " << frames;
            last = y;
        }
    }
    // Three cells plus the lift of 0.001 at 0.2 cell per frame: the landing comes on frame 16.
    EXPECT_EQ(frames, 16);
    // After 15 frames 0.001 of the way is left, and another full step of 0.2 would end below the
    // cell. The landing must therefore set the position, which is why this compares without
    // tolerance.
    EXPECT_EQ(brickVisual(yellow), env.Env.Offsets().ShiftBricksPos) << "exactly on cell (0, 0)";
    EXPECT_FLOAT_EQ(yellow->GetPosition().y, 0.f);
    EXPECT_EQ(HeadlessVisualPool::StateOf(static_cast<ColoredBrick&>(*yellow).MBUI)->Sorting,
              ItemSortHelper::GetSortInBoardForCell(0));
}

TEST_F(FallingTest, RefillDropsFromTenCellsUpOnePointThreeApartAndLandsInOrder) {
    Start("Y\n"
          "R\n"
          "R\n"
          "R\n");
    gp.BoardTouchedAt(0, 0);
    engine.RunFrame();
    const auto& list = Probe::FallingLists(gp)[0];
    ASSERT_EQ(list.size(), 4u) << "the yellow brick and three new ones";
    const float step = 0.2f;
    // One frame has already run, so each new brick is a step below its start: 9.8, 11.1 and 12.4.
    EXPECT_NEAR(list[1]->GetPosition().y, 10.f - step, 1e-4f);
    EXPECT_NEAR(list[2]->GetPosition().y, 11.3f - step, 1e-4f);
    EXPECT_NEAR(list[3]->GetPosition().y, 12.6f - step, 1e-4f);
    // Copies are taken because the list is a reference to the rules' own and its entries go as the
    // bricks land.
    const ItemPtr first = list[1], second = list[2], third = list[3];
    Settle();
    EXPECT_EQ(At(0, 1), first);
    EXPECT_EQ(At(0, 2), second);
    EXPECT_EQ(At(0, 3), third);
    EXPECT_FALSE(gp.InFalling);
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, RefillStartsAboveTheLayoutsVisibleCells) {
    session.Margins.Above = 3.2f;
    Start("R\n"
          "R\n");
    gp.BoardTouchedAt(0, 0);
    engine.RunFrame();
    ASSERT_EQ(Probe::FallingLists(gp)[0].size(), 2u);
    // Both bricks were blasted, so entry 0 is already a new one. It starts at 4 + 9 = 13 and has
    // fallen one step.
    EXPECT_NEAR(Probe::FallingLists(gp)[0][0]->GetPosition().y, 13.f - 0.2f, 1e-4f) << "ceil(3.2) + 9 cells";
}

TEST_F(FallingTest, FixedItemsHoldBackWhatIsAboveThem) {
    // Marked columns: a box over a hole, a jelly-wrapped brick over a hole, a hit
    // falling-after-hitting item over a hole.
    Start("R    Y/WJ FAH\n"
          "BX1  .    .\n"
          ".    .    .\n");
    static_cast<FallingAfterHittingItem&>(*At(2, 2)).IsHitted = true;
    const std::string before = Text();
    // Asks for falling in columns 0 to 2 without a tap, so no blast alters the board and the text
    // can be compared as a whole.
    gp.ReportGameBoostDoFalling(0, 2);
    Settle();
    EXPECT_EQ(Text(), before) << "nothing falls, nothing refills below a fixed item";
    EXPECT_EQ(FallingCount(), 0);
}

TEST_F(FallingTest, ItemsPassThroughHolesOfTheBoard) {
    Start("Y\n"
          "#\n"
          ".\n");
    const ItemPtr yellow = At(0, 2);
    gp.ReportGameBoostDoFalling(0, 0);
    Settle();
    EXPECT_EQ(At(0, 0), yellow);
    EXPECT_EQ(KindAt(0, 1), EItem::NO_CELL);
    EXPECT_TRUE(BoardItems::isColoredBrick(KindAt(0, 2))) << "the refill fell to the top cell";
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, ItemsPassUnderBubblesAndWhatFallsIsNotOnlyBricks) {
    Start("BL\n"
          "./BU\n"
          ".\n");
    const ItemPtr balloon = At(0, 2);
    gp.ReportGameBoostDoFalling(0, 0);
    Settle();
    EXPECT_EQ(At(0, 0), balloon);
    // Index BOARD_WIDTH is the first cell of the second row, the one written with the bubble.
    EXPECT_NE(board.GetAtL2Index(BOARD_WIDTH), nullptr) << "the bubble stays over its cell";
}

TEST_F(FallingTest, EveryColumnFallsAtOnceAndNothingOvertakes) {
    Start("Y Y Y Y Y Y Y Y Y\n"
          "P P P P P P P P P\n"
          "R R R R R R R R R\n"
          "R R R R R R R R R\n");
    gp.BoardTouchedAt(0, 0); // 18 bricks: a colour ball at (0, 0) after the gathering
    Settle();
    EXPECT_EQ(KindAt(0, 0), EItem::COLOR_BALL_RED);
    for (int x = 1; x < BOARD_WIDTH; ++x) {
        EXPECT_EQ(KindAt(x, 0), EItem::PURPLE_BRICK) << "column " << x << " kept its order";
        EXPECT_EQ(KindAt(x, 1), EItem::YELLOW_BRICK) << "column " << x;
    }
    // The colour ball fills the bottom of column 0, so its purple brick stops one row higher than
    // those of the other columns.
    EXPECT_EQ(KindAt(0, 1), EItem::PURPLE_BRICK);
    for (int i = 0; i < board.L1Length(); ++i)
        EXPECT_NE(board.GetAtL1Index(i), nullptr) << "cell " << i;
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, ItemsAlreadyFallingLandWhileAGatheringHoldsNewFalling) {
    Start("# # # Y P Y P Y P\n"
          "# # # R P Y P Y P\n"
          "# # # R B B B B B\n");
    const ItemPtr yellow = At(3, 2);
    const ItemPtr overGathered = At(5, 1);
    gp.BoardTouchedAt(3, 0); // the red pair: the yellow brick starts falling
    // This frame puts the yellow brick in the air before the second tap locks falling. Without it
    // the brick would be held back like the others.
    engine.RunFrame();
    gp.BoardTouchedAt(4, 0); // five blue: gathering, falling locked
    ASSERT_TRUE(gp.FallingHeld());
    // Two cells plus the lift take 11 frames at 0.2. With the frame already run these make 13,
    // enough to land while the gathering still holds new falling.
    Frames(12);
    EXPECT_TRUE(gp.FallingHeld());
    EXPECT_EQ(At(3, 0), yellow) << "it kept falling and landed";
    EXPECT_EQ(At(5, 1), overGathered) << "nothing new started falling";
    Settle();
    EXPECT_EQ(At(5, 0), overGathered);
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, NoItemMovesMoreThanThreeTenthsOfACellPerFrame) {
    Start("Y\n"
          "R\n"
          "R\n"
          "R\n");
    const ItemPtr yellow = At(0, 3);
    // The step must not be fixed, or the 0.25 s passed to RunFrame would not set the length of the
    // frame.
    engine.clock().SetFixedStep(false);
    gp.BoardTouchedAt(0, 0);
    engine.RunFrame(0.25f); // would be 3 cells at 12 cells per second
    EXPECT_NEAR(yellow->GetPosition().y, 3.001f - 0.3f, 1e-4f);
    int frames = 1;
    while (At(0, 0) != yellow && frames < 30) {
        engine.RunFrame(0.25f);
        ++frames;
    }
    // Ten frames cover 3.0 of the 3.001 cells, so the last 0.001 needs an eleventh.
    EXPECT_EQ(frames, 11) << "3.001 cells at 0.3 per frame, never skipping a landing cell";
    EXPECT_EQ(brickVisual(yellow), env.Env.Offsets().ShiftBricksPos);
}

TEST_F(FallingTest, ToyOnTheBottomIsCollectedAfterItsLandingAndAFifthOfASecond) {
    LevelSpec levelSpec;
    levelSpec.board = "TOY\n"
                      "R\n"
                      "R\n";
    levelSpec.goals = {{EGOAL::FALLING_TOY, 1}};
    Start(levelSpec);
    auto toy = std::static_pointer_cast<ToyItem>(At(0, 2));
    gp.BoardTouchedAt(0, 0);
    for (int i = 0; i < 60 && At(0, 0) != toy; ++i)
        engine.RunFrame();
    ASSERT_EQ(At(0, 0), toy);
    EXPECT_EQ(pres.Count("sound ToyLanding"), 1);
    EXPECT_FALSE(toy->FinishFalling);
    EXPECT_TRUE(gp.BlastsUnderWay()) << "the win waits for the toy";
    // 20 frames are a third of a second, longer than the wait itself, so the wait cannot have
    // begun before the landing animation ends. Settle would not do here, as it finishes animations
    // after every frame.
    Frames(20);
    EXPECT_EQ(At(0, 0), toy) << "still playing its landing";
    env.Presentation.FinishAnimations();
    // 11 frames are 0.183 s, just short of the fifth of a second, and the two that follow make
    // 0.217 s.
    Frames(11);
    EXPECT_EQ(At(0, 0), toy);
    Frames(2);
    // The cell is emptied as the toy leaves it, but the item stays in use until its flight is
    // over.
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_FALSE(toy->IsReleased()) << "it flies to the goals bar";
    Frames(45);
    EXPECT_TRUE(toy->IsReleased());
    EXPECT_EQ(goals.GetCount(EGOAL::FALLING_TOY), 0);
    EXPECT_EQ(Score(), 2 + 250);
    EXPECT_FALSE(gp.BlastsUnderWay());
    Settle();
    EXPECT_NE(At(0, 0), nullptr) << "the column refilled";
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, ToyLandingOnAnItemOnlyPlaysItsLanding) {
    Start("TOY\n"
          "R\n"
          "R\n"
          "B\n");
    auto toy = std::static_pointer_cast<ToyItem>(At(0, 3));
    // The blue brick is not part of the red group, so the toy comes to rest on it in row 1 and its
    // collection never starts.
    gp.BoardTouchedAt(0, 1);
    Settle();
    EXPECT_EQ(At(0, 1), toy);
    EXPECT_EQ(pres.Count("sound ToyLanding"), 0);
    EXPECT_FALSE(gp.BlastsUnderWay());
}

TEST_F(FallingTest, ToyAboveAHoleOfTheBoardReachesTheBottom) {
    Start("TOY\n"
          "R\n"
          "R\n"
          "#\n");
    auto toy = std::static_pointer_cast<ToyItem>(At(0, 3));
    gp.BoardTouchedAt(0, 1);
    for (int i = 0; i < 60 && At(0, 1) != toy; ++i)
        engine.RunFrame();
    ASSERT_EQ(At(0, 1), toy);
    EXPECT_EQ(pres.Count("sound ToyLanding"), 1) << "nothing but a hole below it";
    env.Presentation.FinishAnimations();
    // 13 frames pass the fifth of a second. This level has no goals, so the toy is released
    // without the flight seen in the earlier test.
    Frames(13);
    EXPECT_TRUE(toy->IsReleased());
    Settle();
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, ClearFallingReleasesWhatFallsAndForgetsMarks) {
    Start("Y\n"
          "R\n"
          "R\n");
    gp.BoardTouchedAt(0, 0);
    engine.RunFrame();
    // A copy, so that the items can still be asked about their release after ClearFalling has
    // emptied the lists.
    std::vector<ItemPtr> falling = Probe::FallingLists(gp)[0];
    ASSERT_FALSE(falling.empty());
    Probe::Falling(gp).MarkColumnOf(3);
    Probe::Falling(gp).ClearFalling();
    EXPECT_EQ(FallingCount(), 0);
    for (const auto& item : falling)
        EXPECT_TRUE(item->IsReleased());
    EXPECT_FALSE(anyColumnMarked());
    ExpectEveryRemovedItemReleased();
}

TEST_F(FallingTest, BoosterColumnsAreMarkedOnlyOnTheBoard) {
    Start("R\n");
    // Columns outside the board are cut off: -3 to 1 marks 0 and 1, and 7 to 40 stops at the last
    // column, 8. No frame runs between, so the marks are still there to read.
    gp.ReportGameBoostDoFalling(-3, 1);
    EXPECT_TRUE(Probe::MarkedColumns(gp)[0]);
    EXPECT_TRUE(Probe::MarkedColumns(gp)[1]);
    EXPECT_FALSE(Probe::MarkedColumns(gp)[2]);
    gp.ReportGameBoostDoFalling(7, 40);
    EXPECT_TRUE(Probe::MarkedColumns(gp)[8]);
}

TEST_F(FallingTest, EndOfGameEmptiesTheListsAndOpensTheLocks) {
    Start("R R R R R Y\n");
    gp.BoardTouchedAt(0, 0);
    engine.RunFrame();
    screen->StopAllTasks(); // the screen stops its tasks first
    // The gathering's task is stopped and can no longer open the locks it took, so this call has
    // to do it.
    gp.EndOfGameReleaseAll();
    EXPECT_EQ(FallingCount(), 0);
    EXPECT_TRUE(TapsHeard());
    EXPECT_FALSE(gp.FallingHeld());
    EXPECT_FALSE(gp.BlastsUnderWay());
    EXPECT_FALSE(gp.HintsPaused());
    EXPECT_FALSE(gp.IsShuffling());
}

TEST_F(FallingTest, EndOfGameForgetsMarkedColumnsAndFalling) {
    // The gathering holds falling, so the emptied columns are still marked when the level is left.
    Start("R R R R R Y\n");
    gp.BoardTouchedAt(0, 0);
    engine.RunFrame();
    // Makes sure there is a mark to forget, or the check at the end would pass without proving
    // anything.
    ASSERT_TRUE(anyColumnMarked());
    screen->StopAllTasks();
    gp.EndOfGameReleaseAll();
    EXPECT_FALSE(anyColumnMarked());
    EXPECT_FALSE(gp.InFalling);
}

} // namespace
} // namespace Velbo::Testing
