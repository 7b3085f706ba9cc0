// The level-end flows on the headless screen: a won level turns its moves left into score and
// rockets and ends on the won card; a lost one sells five more moves at a price that rises by 100
// with each purchase in the level, keeps its price when the coins do not suffice, and ends when
// the player gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "economy/EconomyManager.h"
#include "game_screen/flows/EndCardPopup.h"
#include "game_screen/flows/LevelEndFlows.h"
#include "game_screen/flows/MBMagicTimeFireworks.h"
#include "game_screen/screen/tests/GameScreenFixture.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;
using EState = LevelEndFlows::EState;

class LevelEndFlowsTest : public ScreenTests::GameScreenFixture {
  protected:
    LevelEndFlows& Flows() { return Game().EndFlows(); }
    EndCardPopup& Card() { return screen->EndCard(); }
    void SetCoins(int coins) {
        EconomyManager& e = EconomyManager::Instance();
        e.AddCoins(coins - e.Coins());
    }
    // Taps groups until the moves run out and the lost offer is up.
    void PlayOutTheMoves() {
        while (Game().Rules().MovesLeft() > 0) {
            Settle();
            ASSERT_TRUE(TapAnyGroup()) << "the board has a group to tap";
        }
        ASSERT_TRUE(RunUntil([&] { return Flows().StateNow() == EState::LOST_OFFER; }, 900));
        platform.RunFrames(2); // the card takes its entry frame
    }
    std::string PrimaryLabel() { return Card().PrimaryText->text; }
};

using ScreenTests::FourCells;

TEST_F(LevelEndFlowsTest, AWonLevelTurnsItsMovesLeftIntoScoreAndRocketsAndEndsOnTheWonCard) {
    struct Case {
        int moves;         // of the level; one is spent on the winning tap
        size_t rockets;    // one per move left while coloured bricks remain
        std::string shown; // the moves counter after the countdown
    };
    for (const Case& c : {Case{1, 0, "0"}, Case{8, 4, "3"}}) {
        SCOPED_TRACE(c.moves);
        ends.clear();
        Start(MakeLevel(FourCells(), c.moves, {{EGOAL::RED_BRICK, 2}}), 2);
        int before = 0;
        TouchCell(0, 0);
        ASSERT_TRUE(RunUntil(
            [&] {
                if (Game().Result() == MBGame::Outcome::PLAYING) before = Game().Rules().Score();
                return Game().Result() == MBGame::Outcome::WON;
            },
            900));
        const int left = c.moves - 1;
        EXPECT_EQ(Game().Rules().Score(), before + left * LevelEndFlows::SCORE_PER_MOVE_LEFT)
            << "paid out before any rocket fires";
        EXPECT_TRUE(ends.empty()) << "the level ends with its flow";

        ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }, 3600));
        EXPECT_EQ(ends, (std::vector<MBGame::Outcome>{MBGame::Outcome::WON}));
        EXPECT_EQ(Flows().StateNow(), EState::WON);
        ASSERT_EQ(Flows().MagicRockets().size(), c.rockets);
        for (const ItemPtr& rocket : Flows().MagicRockets())
            EXPECT_TRUE(rocket->IsReleased()) << "fired";
        EXPECT_EQ(Flows().MTShootingCounter(), 0);
        const auto* moves = screen->Root().Find("HUD/TxtMoves")->GetComponent<Core::Text>();
        EXPECT_EQ(moves->text, c.shown);
        EXPECT_EQ(screen->Fireworks().State, MBMagicTimeFireworks::EState::FINISH);
        EXPECT_TRUE(Card().Shown());
        EXPECT_EQ(PrimaryLabel(), "Continue");
        EXPECT_FALSE(Card().Secondary->node()->activeSelf());
        Game().AfterExit();
        EXPECT_FALSE(Card().Shown());
    }
}

TEST_F(LevelEndFlowsTest, PlayOnCostsOneHundredMoreEachTimeAndARefusedPaymentKeepsThePrice) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRYYBBRRY");
    Start(MakeLevel(rows, 1, {{EGOAL::RED_BRICK, 250}}));
    SetCoins(1000);
    PlayOutTheMoves();
    EXPECT_EQ(Game().Result(), MBGame::Outcome::LOST);

    for (const int price : {100, 200}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(PrimaryLabel(), "Play On (" + std::to_string(price) + ")");
        const int coins = EconomyManager::Instance().Coins();
        Click(*Card().Primary->node());
        platform.RunFrame();
        EXPECT_EQ(EconomyManager::Instance().Coins(), coins - price);
        EXPECT_EQ(Game().Rules().MovesLeft(), LevelEndFlows::PLAY_ON_MOVES);
        EXPECT_FALSE(Game().IsOver());
        EXPECT_FALSE(Card().Shown());
        EXPECT_TRUE(ends.empty());
        PlayOutTheMoves();
    }

    // 300 is due and only 250 is there: nothing is taken, the same offer comes back.
    SetCoins(250);
    EXPECT_EQ(PrimaryLabel(), "Play On (300)");
    Click(*Card().Primary->node());
    platform.RunFrames(3);
    EXPECT_EQ(EconomyManager::Instance().Coins(), 250);
    EXPECT_EQ(Game().Rules().MovesLeft(), 0);
    EXPECT_TRUE(Card().Shown());
    EXPECT_EQ(PrimaryLabel(), "Play On (300)");
    EXPECT_EQ(Flows().StateNow(), EState::LOST_OFFER);

    // Giving up ends the level.
    Click(*Card().Secondary->node());
    platform.RunFrame();
    EXPECT_EQ(ends, (std::vector<MBGame::Outcome>{MBGame::Outcome::LOST}));
    EXPECT_EQ(Flows().StateNow(), EState::GAVE_UP);

    // The next level's first offer is 100 again.
    Game().AfterExit();
    Start(MakeLevel(rows, 1, {{EGOAL::RED_BRICK, 250}}), 3);
    EXPECT_EQ(Flows().PlayOnPrice(), 100);
}

TEST_F(LevelEndFlowsTest, TheBackKeyOnTheLostCardGivesUp) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRYYBBRRY");
    Start(MakeLevel(rows, 1, {{EGOAL::RED_BRICK, 250}}));
    SetCoins(1000);
    PlayOutTheMoves();
    engine.input().BackKey();
    platform.RunFrames(2);
    EXPECT_EQ(ends, (std::vector<MBGame::Outcome>{MBGame::Outcome::LOST}));
    EXPECT_EQ(EconomyManager::Instance().Coins(), 1000);
}

} // namespace
} // namespace Velbo
