// The game screen played headless: a level starts with its board centred and its goals shown,
// touches that begin on a cell tap it, and leaving gives every visual back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Graphic.h"
#include "game_screen/cells/SceneVisualPool.h"
#include "game_screen/hud/MBGoal.h"
#include "game_screen/layout/GameScreenLayout.h"
#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "game_screen/screen/tests/GameScreenFixture.h"
#include "level/DataCenter.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Velbo {
namespace {

using MBGameTest = ScreenTests::GameScreenFixture;
using ScreenTests::MakeLevel;

TEST_F(MBGameTest, TheUsedCellsSitInTheMiddleOfTheBoardFrame) {
    // Two empty columns on the left, none on the right: the frame moves one cell to the left.
    std::vector<std::string> rows(BOARD_WIDTH, "##RYBRYBR");
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 5}}));
    const Core::Vector3 board = screen->Layout().Board().localPosition;
    EXPECT_FLOAT_EQ(board.x, -1.f);
    EXPECT_FLOAT_EQ(board.y, 0.f);
    // A cell maps to the screen point of its middle and back.
    const Core::Vector2 at = Game().ScreenOfCell(4, 3);
    const auto cell = Game().CellAtScreen(at);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->x, 4);
    EXPECT_EQ(cell->y, 3);
}

TEST_F(MBGameTest, ATouchThatBeginsOnACellTapsItOnceAndAHeldTouchDoesNothing) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRBYBYBYB");
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 30}}));
    const ItemPtr before = Game().Board().GetAtL1Index(0);
    TouchCell(0, 0); // the red column on the left: a group of nine plus its neighbour column
    Settle();
    EXPECT_EQ(Game().Rules().MovesLeft(), 9);
    EXPECT_EQ(Game().Taps().size(), 1u);

    // Held down over many frames on a group: only the frame it began counts.
    auto groupCell = [&]() -> Core::Vector2Int {
        for (int y = 0; y < BOARD_WIDTH; ++y)
            for (int x = 0; x < BOARD_WIDTH; ++x)
                if (!Game().Rules().GroupAt(x, y).empty()) return {x, y};
        return {-1, -1};
    };
    const Core::Vector2Int cell = groupCell();
    ASSERT_GE(cell.x, 0);
    const Core::Vector2 at = Game().ScreenOfCell(cell.x, cell.y);
    engine.input().PointerDown(at);
    platform.RunFrame();
    for (int i = 0; i < 120; ++i) {
        engine.input().PointerMove(at);
        platform.RunFrame();
    }
    EXPECT_EQ(Game().Rules().MovesLeft(), 8) << "one tap for one press";
    EXPECT_EQ(Game().Taps().size(), 2u);
    engine.input().PointerUp(at);
    platform.RunFrame();
    Settle();

    // Outside the board a touch is no tap.
    const auto edge = Game().CellAtScreen(Game().ScreenOfCell(BOARD_WIDTH - 1, 0) +
                                          (Game().ScreenOfCell(1, 0) - Game().ScreenOfCell(0, 0)) * 0.55f);
    EXPECT_FALSE(edge) << "just past the right edge is off the board";
    TouchCell(4, BOARD_WIDTH + 2);
    EXPECT_EQ(Game().Taps().size(), 2u);
}

TEST_F(MBGameTest, AGroupOfNineGathersIntoAColourBallOnScreen) {
    // Every column one colour: a tap on the top of the red column gathers nine bricks, each with
    // a glow under it, into a colour ball.
    std::vector<std::string> rows(BOARD_WIDTH, "RYBRYBRYB");
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 30}}));
    TouchCell(0, 8);
    for (int i = 0; i < 600 && !Game().Rules().IsQuiet(); ++i)
        platform.RunFrame();
    // The ball falls to the bottom of the emptied column.
    const ItemPtr& made = Game().Board().GetAtL1Index(0);
    ASSERT_TRUE(made);
    EXPECT_TRUE(BoardItems::isColoredBall(made->ItemType)) << ToString(made->ItemType);
}

TEST_F(MBGameTest, TheGoalsBarShowsTheLevelsGoalsAndTheMovesCounter) {
    std::vector<std::string> rows(BOARD_WIDTH, "RYBRYBRYB");
    Start(MakeLevel(rows, 12, {{EGOAL::RED_BRICK, 7}, {EGOAL::BLUE_BRICK, 4}}));
    std::vector<const MBGoal*> shown;
    std::vector<Core::Node*> goalNodes;
    for (Core::Node* n : screen->Root().Find("HUD/Goals")->children())
        if (n->activeSelf()) shown.push_back(n->GetComponent<MBGoal>());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->Img->sprite, "GoalIcon.RED_BRICK");
    EXPECT_EQ(shown[0]->Txt->text, "7");
    EXPECT_EQ(shown[1]->Img->sprite, "GoalIcon.BLUE_BRICK");
    const auto* moves = screen->Root().Find("HUD/TxtMoves")->GetComponent<Core::Text>();
    EXPECT_EQ(moves->text, "12");
    const auto* level = screen->Root().Find("HUD/TxtLevel")->GetComponent<Core::Text>();
    EXPECT_EQ(level->text, "Level 2");
}

TEST_F(MBGameTest, ALevelWonEndsOnceAndLeavingGivesEveryVisualBack) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRYBYBYBY");
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 3}}));
    TouchCell(0, 0);
    // The won flow (magic time, fireworks) runs before the level counts as ended.
    for (int i = 0; i < 3000 && ends.empty(); ++i)
        platform.RunFrame();
    ASSERT_EQ(ends, (std::vector<MBGame::Outcome>{MBGame::Outcome::WON}));
    EXPECT_TRUE(Game().IsOver());
    TouchCell(3, 3);
    EXPECT_EQ(Game().Taps().size(), 1u) << "a level that is over takes no taps";

    const int made = Game().Pool().CreatedCount(EVisualKind::TWO_SPRITE);
    Game().AfterExit();
    for (int k = 0; k < EVISUAL_KIND_COUNT; ++k)
        EXPECT_EQ(Game().Pool().OccupiedCount(static_cast<EVisualKind>(k)), 0) << k;

    // The next level reuses the bricks' nodes.
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 3}}), 3);
    EXPECT_LE(Game().Pool().CreatedCount(EVisualKind::TWO_SPRITE), made + BOARD_WIDTH);
}

TEST_F(MBGameTest, TheLastMoveSpentWithGoalsLeftLosesTheLevel) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRYBYBYBY");
    Start(MakeLevel(rows, 1, {{EGOAL::RED_BRICK, 60}}));
    TouchCell(0, 0);
    for (int i = 0; i < 900 && Game().Result() == MBGame::Outcome::PLAYING; ++i)
        platform.RunFrame();
    EXPECT_EQ(Game().Result(), MBGame::Outcome::LOST);
    EXPECT_TRUE(ends.empty()) << "the level is not over while more moves are offered";
}

TEST_F(MBGameTest, StartingASecondTimeWithoutLeavingIsReportedAndKeepsTheBoard) {
    std::vector<std::string> rows(BOARD_WIDTH, "RYBRYBRYB");
    Start(MakeLevel(rows, 10, {{EGOAL::RED_BRICK, 5}}));
    std::vector<std::string> reports;
    Game().LogException = [&](std::string_view what) { reports.emplace_back(what); };
    const ItemPtr kept = Game().Board().GetAtL1Index(40);
    Game().StartTask(Game().BeforeEnter());
    platform.RunFrames(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"before enter called twice"}));
    EXPECT_EQ(Game().Board().GetAtL1Index(40), kept);
}

} // namespace
} // namespace Velbo
