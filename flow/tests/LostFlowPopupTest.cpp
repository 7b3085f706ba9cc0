// The out-of-moves popup as the game screen's lost flow shows it: the price on its button, a
// refused payment bringing the same offer back, a paid one playing on, giving up ending the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/widgets/RectTransform.h"
#include "economy/EconomyManager.h"
#include "flow/MBLevelLose.h"
#include "flow/MBPopups.h"
#include "flow/PopupsScene.h"
#include "game_screen/flows/LevelEndFlows.h"
#include "game_screen/screen/tests/GameScreenFixture.h"

namespace Velbo {
namespace {

using ScreenTests::MakeLevel;
using LoseState = LevelLoseState;

class LostFlowPopup : public ScreenTests::GameScreenFixture {
  protected:
    LostFlowPopup() {
        // As the game builds them: in the bars' pixel space over a screen-sized rectangle.
        Core::Node* layer = screen->Root().Find("HUD")->CreateChild("Popups");
        layer->AddComponent<Core::RectTransform>()->sizeDelta = {540.f, 960.f};
        layer->localPosition = {270.f, -480.f, 0.f};
        popups = BuildPopups(layer);
        popups->Sounds = [](std::string_view) {};
        lose = popups->LevelLose;
        lose->StreakStage = [] { return 0; };
        Game().SetEndPopups(nullptr, &lose->Seam());
    }
    void SetCoins(int coins) {
        EconomyManager& e = EconomyManager::Instance();
        e.AddCoins(coins - e.Coins());
    }
    void PlayOutTheMoves() {
        while (Game().Rules().MovesLeft() > 0) {
            Settle();
            bool tapped = false;
            for (int y = 0; y < BOARD_WIDTH && !tapped; ++y)
                for (int x = 0; x < BOARD_WIDTH && !tapped; ++x)
                    if (!Game().Rules().GroupAt(x, y).empty()) {
                        TouchCell(x, y);
                        tapped = true;
                    }
            ASSERT_TRUE(tapped);
        }
        ASSERT_TRUE(RunUntil([&] { return lose->State == LoseState::IDLE; }, 900));
    }
    const Core::Node& PlayOn() const { return *lose->node()->Find("PopupContainer/Plus5Moves/PlayOn"); }

    MBPopups* popups = nullptr;
    MBLevelLose* lose = nullptr;
};

TEST_F(LostFlowPopup, ARefusedPaymentBringsBackTheSameOfferAndAPaidOnePlaysOn) {
    std::vector<std::string> rows(BOARD_WIDTH, "RRYYBBRRY");
    Start(MakeLevel(rows, 1, {{EGOAL::RED_BRICK, 250}}));
    SetCoins(150);
    PlayOutTheMoves();
    EXPECT_EQ(lose->CoinsCount->text, "100");
    EXPECT_FALSE(lose->NotEnoughCoins->activeSelf());

    Click(PlayOn());
    platform.RunFrames(2);
    EXPECT_EQ(EconomyManager::Instance().Coins(), 50);
    EXPECT_EQ(Game().Rules().MovesLeft(), LevelEndFlows::PLAY_ON_MOVES);
    EXPECT_FALSE(lose->node()->activeSelf());
    PlayOutTheMoves();

    // 200 is due and 50 is there: nothing taken, the same price offered again, entering anew.
    EXPECT_EQ(lose->CoinsCount->text, "200");
    EXPECT_TRUE(lose->NotEnoughCoins->activeSelf());
    Click(PlayOn());
    platform.RunFrames(2);
    EXPECT_EQ(EconomyManager::Instance().Coins(), 50);
    EXPECT_EQ(Game().Rules().MovesLeft(), 0);
    EXPECT_TRUE(lose->node()->activeSelf());
    EXPECT_EQ(lose->State, LoseState::ENTER);
    EXPECT_EQ(lose->CoinsCount->text, "200");
    EXPECT_EQ(Game().EndFlows().PlayOnPrice(), 200);
    ASSERT_TRUE(RunUntil([&] { return lose->State == LoseState::IDLE; }, 120));

    // Giving up (no streak) ends the level.
    Click(*lose->node()->Find("PopupContainer/Close"));
    platform.RunFrame();
    EXPECT_EQ(ends, (std::vector<MBGame::Outcome>{MBGame::Outcome::LOST}));
    EXPECT_FALSE(lose->node()->activeSelf());
    EXPECT_EQ(EconomyManager::Instance().Coins(), 50);
}

} // namespace
} // namespace Velbo
