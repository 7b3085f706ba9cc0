// The level-won and out-of-moves popups on the headless popup screen: taps through the real input
// path, the back key in each state, the board view and the streak's confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Input.h"
#include "core/widgets/Graphic.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/tests/PopupsFixture.h"
#include "game_screen/hud/MBGoalsAssets.h"
#include "level/GameData.h"

namespace Velbo {
namespace {

using FlowTest::ENTRANCE_FRAMES;
using LoseState = LevelLoseState;
using WonState = LevelWonState;

// Fixture for both end-of-level popups, taken from the shared popup screen. The lose popup reads
// the streak stage and the coin balance through hooks and the won popup reads the level through a
// pointer, so a test sets these values first and then opens the popup.
class LevelEndPopups : public FlowTest::PopupsFixture {
  protected:
    LevelEndPopups() {
        lose = popups->LevelLose;
        won = popups->LevelWon;
        // The hook returns the field as it stands when asked, so a test can change the stage
        // between two openings without wiring the popup again.
        lose->StreakStage = [this] { return stage; };
        lose->Balance = [this] { return run.Economy.Coins(); };
        won->Data = &data;
    }
    Core::Button* LoseButton(const std::string& path) { return ButtonIn(lose->node(), path); }
    // Sets the price before showing and runs no frames, so the popup is left in ENTER and a test
    // can act during the entrance.
    void OpenLose(int price = 100) {
        lose->Seam().SetData(price);
        lose->Seam().Show();
    }
    // Runs the entrance to its end. The assertion returns only from this helper, so after a
    // failure here the calling test still goes on.
    void OpenLoseIdle(int price = 100) {
        OpenLose(price);
        Frames(ENTRANCE_FRAMES + 2);
        ASSERT_EQ(lose->State, LoseState::IDLE);
    }
    // Asks for the whole parent chain to be active, so a node under a hidden panel counts as not
    // shown. A path that finds nothing also gives false.
    bool Shown(const char* path) const {
        const Core::Node* n = lose->node()->Find(path);
        return n && n->activeInHierarchy();
    }
    // One flag per crown, in the order of GOCrowns: stage 2 is expected to give false, true,
    // false.
    std::vector<bool> Crowns() const {
        std::vector<bool> out;
        for (Core::Node* c : lose->AYSmb->GOCrowns)
            out.push_back(c->activeInHierarchy());
        return out;
    }

    // 0 means no streak; 1 to 3 make giving up ask first, and stage n lights the crown at index n
    // - 1.
    int stage = 0;
    GameData data;
    MBLevelLose* lose = nullptr;
    MBLevelWon* won = nullptr;
};

TEST_F(LevelEndPopups, WonPopupIgnoresTapsAndBackWhileEnteringThenReachesNextClicked) {
    data.LevelIdx = 7;
    won->Seam().Show(3, 1200);
    Core::Button* next = ButtonIn(won->node(), "PopupContainer/Next");
    EXPECT_EQ(won->State, WonState::ENTER);
    EXPECT_EQ(won->Seam().GetState(), ILevelWonPopup::State::ENTER);
    // Still inside the entrance, so the tap and the back key that follow must both be dropped,
    // without even a click sound.
    Frames(20);
    Tap(next);
    Back();
    EXPECT_EQ(won->State, WonState::ENTER);
    EXPECT_EQ(Count("Click"), 0);
    Frames(ENTRANCE_FRAMES);
    ASSERT_EQ(won->State, WonState::IDLE);
    EXPECT_EQ(won->LevelTxt->text, "Level 7");
    EXPECT_EQ(won->PopupContainer->localPosition.y, 0.f) << "the panel rests in the middle";
    Back();
    EXPECT_EQ(won->State, WonState::IDLE) << "the back key does nothing on the won popup";
    Tap(next);
    EXPECT_EQ(won->State, WonState::NextClicked);
    // The popup's own state and the one its seam reports are separate enums; NextClicked comes out
    // as CONTINUE_CLICKED.
    EXPECT_EQ(won->Seam().GetState(), ILevelWonPopup::State::CONTINUE_CLICKED);
    // Exactly one, which also shows that the earlier tap was not kept and replayed once the popup
    // became idle.
    EXPECT_EQ(Count("Click"), 1);
    won->Seam().Hide();
    EXPECT_FALSE(won->node()->activeSelf());
    EXPECT_FALSE(won->PopupContainer->activeSelf());
}

TEST_F(LevelEndPopups, WonPopupShowsOneIconPerGoalOfTheLevel) {
    Level level;
    level.Goals = {{EGOAL::RED_BRICK, 20}, {EGOAL::BALOON, 8}};
    data.Level = level;
    won->Seam().Show(3, 0);
    Frames(2);
    // Two goals need at least three icons here, or the loop below would have no spare icon to
    // check.
    ASSERT_GE(won->Goals.size(), 3u);
    EXPECT_TRUE(won->Goals[0]->node()->activeSelf());
    EXPECT_TRUE(won->Goals[1]->node()->activeSelf());
    EXPECT_EQ(won->Goals[0]->sprite, MBGoalsAssets::GetAssets(EGOAL::RED_BRICK));
    EXPECT_EQ(won->Goals[1]->sprite, MBGoalsAssets::GetAssets(EGOAL::BALOON));
    // Two icons centred on the panel sit at opposite offsets, so one x is the negative of the
    // other.
    EXPECT_FLOAT_EQ(won->Goals[0]->node()->localPosition.x, -won->Goals[1]->node()->localPosition.x)
        << "the two shown are centred";
    for (std::size_t i = 2; i < won->Goals.size(); ++i)
        EXPECT_FALSE(won->Goals[i]->node()->activeSelf()) << i;
}

// The back key: without a streak it gives up at once; with one it first asks, showing the crown
// of the stage, and a second press gives up. While entering it does nothing.
TEST_F(LevelEndPopups, BackKeyInEachStateOfTheLostPopup) {
    struct Case {
        int stage;
        // The expected state after each press in turn; the length of the list is also the number
        // of presses made.
        std::vector<LoseState> afterEachBack;
        std::vector<bool> crowns; // after the first press
    };
    // The crowns of the stage 0 row are never compared, because its first press goes straight to
    // QUIT and the confirmation does not open.
    const std::vector<Case> cases{
        {0, {LoseState::QUIT}, {false, false, false}},
        {2, {LoseState::AYS, LoseState::QUIT}, {false, true, false}},
        {3, {LoseState::AYS, LoseState::QUIT}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        stage = c.stage;
        OpenLose();
        Frames(10);
        Back();
        EXPECT_EQ(lose->State, LoseState::ENTER);
        Frames(ENTRANCE_FRAMES);
        ASSERT_EQ(lose->State, LoseState::IDLE);
        for (std::size_t i = 0; i < c.afterEachBack.size(); ++i) {
            Back();
            EXPECT_EQ(lose->State, c.afterEachBack[i]) << "press " << i + 1;
            if (i == 0 && c.afterEachBack[0] == LoseState::AYS) {
                EXPECT_EQ(Crowns(), c.crowns);
                EXPECT_TRUE(Shown("PopupContainer/Ays"));
                EXPECT_FALSE(Shown("PopupContainer/Plus5Moves"));
                // While the confirmation is up the popup is in AYS, but the seam still says IDLE,
                // so whoever watches the seam sees no decision until QUIT.
                EXPECT_EQ(lose->Seam().GetState(), ILevelLosePopup::State::IDLE) << "not final for the flow";
            }
        }
        EXPECT_EQ(lose->Seam().GetState(), ILevelLosePopup::State::QUIT);
        Back();
        EXPECT_EQ(lose->State, LoseState::QUIT) << "final";
        // The same popup serves each case, so it is hidden here before the next one opens it from
        // ENTER.
        lose->Seam().Hide();
    }
}

TEST_F(LevelEndPopups, PlayOnFromTheOfferOrTheConfirmationContinues) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "from the confirmation" : "from the offer");
        // The confirmation needs a running streak, so that pass uses stage 1 and the direct one
        // stage 0.
        stage = confirm ? 1 : 0;
        OpenLose(300);
        Frames(5);
        Tap(LoseButton("PopupContainer/Plus5Moves/PlayOn"));
        EXPECT_EQ(lose->State, LoseState::ENTER) << "taps while entering do nothing";
        Frames(ENTRANCE_FRAMES);
        EXPECT_EQ(lose->CoinsCount->text, "300");
        // The confirmation's price is already filled in before that panel has been opened.
        EXPECT_EQ(lose->AysCoinsCount->text, "300");
        if (confirm) {
            Tap(LoseButton("PopupContainer/Close"));
            ASSERT_EQ(lose->State, LoseState::AYS);
            Tap(LoseButton("PopupContainer/Ays/PlayOn"));
        } else {
            Tap(LoseButton("PopupContainer/Plus5Moves/PlayOn"));
        }
        EXPECT_EQ(lose->State, LoseState::CONTINUE_CLICKED);
        EXPECT_EQ(lose->Seam().GetState(), ILevelLosePopup::State::CONTINUE_CLICKED);
        lose->Seam().Hide();
    }
}

TEST_F(LevelEndPopups, GiveUpOnTheConfirmationQuits) {
    stage = 2;
    OpenLoseIdle();
    Tap(LoseButton("PopupContainer/Close"));
    ASSERT_EQ(lose->State, LoseState::AYS);
    Tap(LoseButton("PopupContainer/Ays/GiveUp"));
    EXPECT_EQ(lose->State, LoseState::QUIT);
}

TEST_F(LevelEndPopups, LookingAtTheBoardAndBackLeavesTheOfferOpen) {
    OpenLoseIdle();
    EXPECT_EQ(lose->TapHere->text, "Tap Here\nTo See The Board");
    EXPECT_FLOAT_EQ(lose->TapHere->color.a, 1.f);
    Tap(LoseButton("ShowBoard"));
    EXPECT_TRUE(lose->ShowingBoard());
    // Looking at the board is tracked apart from the state, which stays IDLE throughout.
    EXPECT_EQ(lose->State, LoseState::IDLE);
    EXPECT_EQ(lose->TapHere->text, "Tap To Return");
    EXPECT_FALSE(Shown("PopupContainer"));
    EXPECT_FALSE(Shown("TouchBlockerBlack"));
    EXPECT_TRUE(Shown("GameBlackWindow"));
    EXPECT_TRUE(Shown("ReturnToPopup"));
    EXPECT_FALSE(Shown("ShowBoard"));
    // A tap anywhere brings it back: here, where the panel's button was.
    TapAt({0.f, 200.f, 0.f});
    EXPECT_FALSE(lose->ShowingBoard());
    EXPECT_EQ(lose->TapHere->text, "Tap Here\nTo See The Board");
    EXPECT_TRUE(Shown("PopupContainer"));
    EXPECT_TRUE(Shown("TouchBlockerBlack"));
    EXPECT_FALSE(Shown("GameBlackWindow"));
    EXPECT_FALSE(Shown("ReturnToPopup"));
    // The back key while looking brings the popup back instead of giving up out of sight.
    Tap(LoseButton("ShowBoard"));
    Back();
    EXPECT_FALSE(lose->ShowingBoard());
    EXPECT_EQ(lose->State, LoseState::IDLE);
    Tap(LoseButton("PopupContainer/Plus5Moves/PlayOn"));
    EXPECT_EQ(lose->State, LoseState::CONTINUE_CLICKED);
    // Five clicks: board opened, tap to return, board opened again, back key to return, Play On.
    // The back key therefore counts as a click here.
    EXPECT_EQ(Count("Click"), 5) << "each toggle and the continue";
}

// Hides the popup twice in a changed condition, first in the board view and then on the
// confirmation, and checks that neither carries over into the next opening.
TEST_F(LevelEndPopups, ASecondOfferStartsAgainFromTheOfferPanel) {
    stage = 1;
    OpenLoseIdle();
    Tap(LoseButton("ShowBoard"));
    lose->Seam().Hide();
    // Opened without running frames, because the checks below look at the very start of the
    // entrance, when the dimmer is still fully transparent.
    OpenLose(200);
    EXPECT_EQ(lose->State, LoseState::ENTER);
    EXPECT_FALSE(lose->ShowingBoard());
    EXPECT_TRUE(Shown("PopupContainer/Plus5Moves"));
    EXPECT_FALSE(Shown("PopupContainer/Ays"));
    EXPECT_FLOAT_EQ(lose->TouchBlockerBlack->color.a, 0.f) << "the dimmer fades in again";
    Frames(ENTRANCE_FRAMES);
    Back();
    ASSERT_EQ(lose->State, LoseState::AYS);
    lose->Seam().Hide();
    OpenLoseIdle(200);
    EXPECT_TRUE(Shown("PopupContainer/Plus5Moves"));
    EXPECT_FALSE(Shown("PopupContainer/Ays"));
}

TEST_F(LevelEndPopups, TheOfferSaysWhenTheCoinsDoNotCoverThePrice) {
    // Adding the difference brings the balance to exactly 150 whatever the fixture started with.
    run.Economy.AddCoins(150 - run.Economy.Coins());
    // With 150 coins, a price of 100 is covered, 150 is just covered because equal is enough, and
    // 200 shows the note.
    for (const auto& [price, short_] :
         std::vector<std::pair<int, bool>>{{100, false}, {150, false}, {200, true}}) {
        SCOPED_TRACE(price);
        OpenLoseIdle(price);
        EXPECT_EQ(Shown("PopupContainer/Plus5Moves/NotEnoughCoins"), short_);
        lose->Seam().Hide();
    }
}

// The keyboard on the offer: Tab walks close, Play On, the board view; Enter presses.
TEST_F(LevelEndPopups, TheKeyboardWalksAndPressesTheOffersButtons) {
    OpenLoseIdle();
    // Runs a frame after each key, so its effect is in place before the focus is read.
    auto key = [this](Core::NavKey k, Core::KeyMod mod = Core::KeyMod::None) {
        engine.input().Key(k, mod);
        Frames(1);
    };
    // Gives an empty name when no button has the focus.
    auto focused = [this] {
        const Core::Button* b = lose->Focus().Focused();
        return b ? b->node()->name() : std::string();
    };
    std::vector<std::string> order;
    // Four presses over three buttons, so the last one shows the focus wrapping round to Close.
    for (int i = 0; i < 4; ++i) {
        key(Core::NavKey::Tab);
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Close", "PlayOn", "ShowBoard", "Close"}));
    // From Close, the first Shift+Tab wraps back to ShowBoard and the second reaches PlayOn.
    key(Core::NavKey::Tab, Core::KeyMod::Shift);
    key(Core::NavKey::Tab, Core::KeyMod::Shift);
    EXPECT_EQ(focused(), "PlayOn");
    key(Core::NavKey::Enter);
    EXPECT_EQ(lose->State, LoseState::CONTINUE_CLICKED);
    // Only Enter makes the click sound; the six focus moves before it are silent.
    EXPECT_EQ(Count("Click"), 1);
}

} // namespace
} // namespace Velbo
