// The pre-level popup: what it shows when it opens, taps ignored until its entrance ends, ticking
// boosts into the chosen set, the purchase of a boost the player lacks, the back key in each state.
#include <map>
#include <string>

#include "economy/Good.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/MBStartGame.h"
#include "flow/tests/PopupsFixture.h"

namespace Velbo::FlowTest {
namespace {

using EGoods = IAP::EGoods;
using EState = MBStartGame::EState;

// Fixture that opens the pre-level popup over the run's goods and coins. The popup and the tests
// share the chosen map, and the streak stage is read through a callback, so a test sets both
// before it calls Open.
class StartGamePopup : public PopupsFixture {
  protected:
    StartGamePopup() {
        popup = popups->StartGame;
        popup->SUBoost = &chosen;
        popup->StreakStage = [this] { return streakStage; };
    }
    // Leaves the popup in ENTER. The level and type are set before Play starts, because the title,
    // button text and goals are already checked right after this call, before further frames are
    // run.
    void Open(int level = 7, MBStartGame::EPopupType type = MBStartGame::EPopupType::MAP) {
        popup->SetData(level, type);
        popup->node()->SetActive(true);
        popup->StartTask(popup->Play());
    }
    void OpenIdle() {
        Open();
        Frames(ENTRANCE_FRAMES);
        ASSERT_EQ(popup->State, EState::IDLE);
    }
    // Takes one piece at a time until the good refuses. With three in stock, three calls succeed
    // and the fourth ends the loop with the count at 0.
    void Empty(EGoods eg) {
        while (run.Get(eg).TryTake()) {
        }
    }
    Core::Button* Go() const { return ButtonIn(popup->PopupContainer, "Go"); }
    Core::Button* Close() const { return ButtonIn(popup->PopupContainer, "Close"); }
    Core::Button* BuyButton() const { return ButtonIn(popups->BuyGoodPopup->PopupContainer, "Buy"); }
    Core::Button* BuyClose() const { return ButtonIn(popups->BuyGoodPopup->PopupContainer, "Close"); }
    bool Shopping() const { return popups->BuyGoodPopup->node()->activeSelf(); }

    MBStartGame* popup = nullptr;
    // Holds only ticked boosts: unticking removes the entry instead of storing false, so an empty
    // map means nothing is chosen.
    std::map<EGoods, bool> chosen;
    int streakStage = 0;
};

TEST_F(StartGamePopup, ShowsTheLevelAndTheGoTextOfItsType) {
    struct Case {
        MBStartGame::EPopupType type;
        const char* go;
    };
    for (const Case& c : {Case{MBStartGame::EPopupType::MAP, "Play On"},
                          Case{MBStartGame::EPopupType::FAILED, "Try Again"}}) {
        Open(12, c.type);
        EXPECT_EQ(popup->Title->text, "Level 12");
        EXPECT_EQ(popup->GoBtnText->text, c.go);
        Frames(ENTRANCE_FRAMES);
        popup->node()->SetActive(false);
    }
}

TEST_F(StartGamePopup, IgnoresTapsAndTheBackKeyWhileEntering) {
    Open();
    Frames(40); // late in the drop, where a tap stays on its button
    Tap(Go());
    Tap(popup->RocketBoost->STBstBUtton);
    Tap(Close());
    Back();
    // One click each on Go, the rocket and Close makes 3. Without this check the test would also
    // pass if the taps had simply missed; now it is the popup's state that must have ignored them.
    EXPECT_EQ(Go()->clickCount + popup->RocketBoost->STBstBUtton->clickCount + Close()->clickCount, 3)
        << "the taps reached the buttons";
    EXPECT_EQ(popup->State, EState::ENTER);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(popup->RocketBoost->IsChecked());
    EXPECT_EQ(Count("Click"), 0);

    // Together with the 40 frames above this makes exactly one entrance.
    Frames(ENTRANCE_FRAMES - 40);
    ASSERT_EQ(popup->State, EState::IDLE);
    Tap(Go());
    EXPECT_EQ(popup->State, EState::PLAY_CLICKED);
    EXPECT_EQ(Count("Click"), 1);
    // Go has already decided the outcome, so a later Close must not replace it.
    Tap(Close());
    EXPECT_EQ(popup->State, EState::PLAY_CLICKED) << "a final state stays";
}

TEST_F(StartGamePopup, OpeningKeepsOnlyTheChosenBoostsStillOwned) {
    // The lost attempt had chosen rocket and bomb; it used up the last bomb.
    chosen = {{EGoods::SU_BST_ROCKET, true}, {EGoods::SU_BST_BOMB, true}};
    // The entry for the bomb stays in chosen although none is left, which is the mismatch that
    // opening has to clear up.
    Empty(EGoods::SU_BST_BOMB);
    Open(7, MBStartGame::EPopupType::FAILED);
    EXPECT_TRUE(popup->RocketBoost->IsChecked());
    EXPECT_FALSE(popup->BombBoost->IsChecked());
    EXPECT_FALSE(popup->ColorballBoost->IsChecked());
    // The bomb is removed from the shared map, not just shown unticked. Otherwise the level would
    // start with a boost the player doesn't have.
    EXPECT_EQ(chosen, (std::map<EGoods, bool>{{EGoods::SU_BST_ROCKET, true}}));
    // A plus stands in place of the count when none is owned; tapping such a boost opens the offer
    // instead of ticking it.
    EXPECT_EQ(popup->BombBoost->Count->text, "+");
    EXPECT_EQ(popup->ColorballBoost->Count->text, "3");
    // Ticked shows the mark instead of the count.
    EXPECT_TRUE(popup->RocketBoost->VImage->activeSelf());
    EXPECT_FALSE(popup->RocketBoost->Count->node()->activeSelf());
    EXPECT_TRUE(popup->BombBoost->Count->node()->activeSelf());
}

TEST_F(StartGamePopup, TappingAnOwnedBoostTicksAndUnticksIt) {
    OpenIdle();
    Tap(popup->BombBoost->STBstBUtton);
    EXPECT_TRUE(popup->BombBoost->IsChecked());
    EXPECT_EQ(chosen, (std::map<EGoods, bool>{{EGoods::SU_BST_BOMB, true}}));
    Tap(popup->BombBoost->STBstBUtton);
    EXPECT_FALSE(popup->BombBoost->IsChecked());
    EXPECT_TRUE(chosen.empty());
    // Ticking only writes to the chosen map, so the stock is still the full three after a tick and
    // an untick.
    EXPECT_EQ(run.Get(EGoods::SU_BST_BOMB).Count(), 3) << "choosing takes nothing yet";
    EXPECT_EQ(Count("Click"), 2);
}

TEST_F(StartGamePopup, BuyingWithoutEnoughCoinsReturnsToIdleWithNothingChanged) {
    Empty(EGoods::SU_BST_ROCKET);
    // Takes everything except 50 coins, which is half the price of the offer, so the purchase must
    // be refused.
    ASSERT_TRUE(run.Economy.TryTakeCoins(run.Economy.Coins() - 50)); // rockets cost 100
    OpenIdle();
    Tap(popup->RocketBoost->STBstBUtton);
    EXPECT_EQ(popup->State, EState::ON_SHOP);
    // Only the container is hidden while shopping. The popup's own node stays active, since its
    // task must go on to notice when the offer closes.
    EXPECT_FALSE(popup->PopupContainer->activeSelf());
    ASSERT_TRUE(Shopping());
    Frames(ENTRANCE_FRAMES);
    ASSERT_EQ(popups->BuyGoodPopup->State, BuyGoodState::IDLE);
    EXPECT_EQ(popups->BuyGoodPopup->Price->text, "100");

    Tap(BuyButton());
    EXPECT_TRUE(Shopping()) << "the offer stays up";
    // A refused purchase puts the offer back to IDLE rather than ending it, so its close button
    // still works below.
    EXPECT_EQ(popups->BuyGoodPopup->State, BuyGoodState::IDLE);
    EXPECT_EQ(run.Economy.Coins(), 50);
    EXPECT_EQ(run.Get(EGoods::SU_BST_ROCKET).Count(), 0);
    EXPECT_EQ(popup->State, EState::ON_SHOP);

    Tap(BuyClose());
    Frames(1); // ON_SHOP_FINISH lasts one frame
    EXPECT_FALSE(Shopping());
    EXPECT_EQ(popup->State, EState::IDLE);
    EXPECT_TRUE(popup->PopupContainer->activeSelf());
    EXPECT_FALSE(popup->RocketBoost->IsChecked());
    EXPECT_FALSE(popup->DidSpendCoins);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(bought.empty());
}

// Follows a purchase from the tap to the ticked boost. The wait for the offer to close is capped
// at 60 frames, so a popup that never closes fails the checks below instead of hanging the test.
TEST_F(StartGamePopup, ABoughtBoostIsTickedAtOnce) {
    Empty(EGoods::SU_BST_COLORFULL);
    OpenIdle();
    Tap(popup->ColorballBoost->STBstBUtton);
    Frames(ENTRANCE_FRAMES);
    Tap(BuyButton());
    EXPECT_EQ(run.Economy.Coins(), IAP::DEFAULT_COINS - 200) << "paid at once";
    // The purchase shows on the offer for well under a second, then the popup is back.
    for (int i = 0; i < 60 && Shopping(); ++i)
        Frames(1);
    Frames(1); // ON_SHOP_FINISH lasts one frame
    EXPECT_FALSE(Shopping());
    EXPECT_EQ(popup->State, EState::IDLE);
    EXPECT_TRUE(popup->ColorballBoost->IsChecked());
    // The stock was emptied first, so one purchase brings three pieces.
    EXPECT_EQ(popup->ColorballBoost->Count->text, "3");
    EXPECT_EQ(chosen, (std::map<EGoods, bool>{{EGoods::SU_BST_COLORFULL, true}}));
    EXPECT_TRUE(popup->DidSpendCoins);
    // Checked a second time after the offer has closed: the 200 coins are taken once, on the tap,
    // and not again when the purchase finishes.
    EXPECT_EQ(run.Economy.Coins(), IAP::DEFAULT_COINS - 200);
    EXPECT_EQ(bought, (std::vector<std::string>{"SU_BST_COLORFULL"}));
}

TEST_F(StartGamePopup, PassesThroughOnShopFinishForOneFrame) {
    Empty(EGoods::SU_BST_BOMB);
    OpenIdle();
    Tap(popup->BombBoost->STBstBUtton);
    Frames(ENTRANCE_FRAMES);
    // Close the offer by hand so the frame in between can be seen.
    popups->BuyGoodPopup->XClicked();
    // The first frame notices the closed offer and moves to ON_SHOP_FINISH, the second returns to
    // IDLE.
    platform.RunFrame();
    EXPECT_EQ(popup->State, EState::ON_SHOP_FINISH);
    platform.RunFrame();
    EXPECT_EQ(popup->State, EState::IDLE);
}

TEST_F(StartGamePopup, TheBackKeyInEachState) {
    Empty(EGoods::SU_BST_ROCKET);
    Open();
    Back();
    EXPECT_EQ(popup->State, EState::ENTER) << "entering: nothing";
    Frames(ENTRANCE_FRAMES);

    Tap(popup->RocketBoost->STBstBUtton);
    ASSERT_EQ(popup->State, EState::ON_SHOP);
    Back();
    EXPECT_EQ(popup->State, EState::ON_SHOP) << "the offer is entering: nothing";
    EXPECT_TRUE(Shopping());
    Frames(ENTRANCE_FRAMES);
    Back();
    EXPECT_FALSE(Shopping()) << "the back key closes the offer, not the popup under it";
    // Only XClicked is ruled out here, because the popup may be in ON_SHOP or already in
    // ON_SHOP_FINISH at this point. The two frames below cover both cases.
    EXPECT_NE(popup->State, EState::XClicked);
    Frames(2);
    ASSERT_EQ(popup->State, EState::IDLE);

    Back();
    EXPECT_EQ(popup->State, EState::XClicked) << "idle: as the close button";
}

TEST_F(StartGamePopup, ClosedWhileShoppingTakesTheOfferAlongAndOpensWholeAgain) {
    Empty(EGoods::SU_BST_BOMB);
    OpenIdle();
    Tap(popup->BombBoost->STBstBUtton);
    ASSERT_TRUE(Shopping());
    // Closing the popup in the middle of ON_SHOP skips the normal way back, which would have shown
    // its container again. The next opening has to restore that itself, as the checks below
    // require.
    popup->node()->SetActive(false);
    EXPECT_FALSE(Shopping());
    Open();
    Frames(ENTRANCE_FRAMES);
    EXPECT_EQ(popup->State, EState::IDLE);
    EXPECT_TRUE(popup->PopupContainer->activeSelf());
    EXPECT_TRUE(popup->TouchBlocker->activeSelf());
    Tap(Go());
    EXPECT_EQ(popup->State, EState::PLAY_CLICKED);
}

// Stage n shows crown n alone, not all crowns up to n: stage 2 gives false, true, false, and stage
// 0 shows none. The crowns must be right as soon as the popup opens.
TEST_F(StartGamePopup, ShowsTheCrownOfTheStreakStageOnly) {
    struct Case {
        int stage;
        std::vector<bool> shown;
    };
    for (const Case& c : {Case{0, {false, false, false}}, Case{1, {true, false, false}},
                          Case{2, {false, true, false}}, Case{3, {false, false, true}}}) {
        streakStage = c.stage;
        Open();
        std::vector<bool> shown;
        for (Core::Node* crown : popup->RBCrowns)
            shown.push_back(crown->activeSelf());
        EXPECT_EQ(shown, c.shown) << "stage " << c.stage;
        popup->node()->SetActive(false);
    }
}

// The goals come from a callback that is given the level number. Level 9 has no entry and yields
// an empty list, which must hide the whole row.
TEST_F(StartGamePopup, ShowsTheGoalsOfTheLevelItNamesCentredWithTheirCounts) {
    std::vector<int> asked;
    std::map<int, std::vector<Goal>> levels{
        {7, {{EGOAL::RED_BRICK, 12}, {EGOAL::BALOON, 3}}},
        {8, {{EGOAL::BALOON, 40}}},
    };
    popup->LevelGoals = [&](int level) {
        asked.push_back(level);
        return levels.count(level) ? levels[level] : std::vector<Goal>{};
    };
    struct Case {
        int level;
        int crownStage;
        std::vector<std::string> counts; // of the icons shown, left to right
        std::vector<float> xs;
    };
    // Neighbouring icons are one spacing apart and the row is centred on 0. Two icons therefore
    // stand at minus and plus half of d, and a single one at 0.
    const float d = popup->GoalSpacing;
    for (const Case& c :
         {Case{7, 0, {"12", "3"}, {-d / 2.f, d / 2.f}}, Case{8, 2, {"40"}, {0.f}}, Case{9, 0, {}, {}}}) {
        SCOPED_TRACE(c.level);
        streakStage = c.crownStage;
        popup->SetData(c.level, MBStartGame::EPopupType::MAP);
        popup->node()->SetActive(true);
        popup->StartTask(popup->Play());
        EXPECT_EQ(asked.back(), c.level);
        EXPECT_EQ(popup->GoalsRow->activeSelf(), !c.counts.empty()) << "no goals, no row";
        std::vector<std::string> counts;
        std::vector<float> xs;
        // Slots beyond the level's goals stay inactive and are skipped. A slot left over from
        // level 7 would show up here as an extra count for level 8.
        for (const auto& slot : popup->Goals)
            if (slot.Icon->node()->activeSelf()) {
                counts.push_back(slot.Count->text);
                xs.push_back(slot.Icon->node()->localPosition.x);
            }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(xs, c.xs);
        // Under the crown when one shows, else up in its place.
        EXPECT_FLOAT_EQ(popup->GoalsRow->localPosition.y,
                        c.crownStage > 0 ? popup->GoalsY : popup->GoalsYWithoutCrown);
        Frames(ENTRANCE_FRAMES);
        popup->node()->SetActive(false);
    }
}

} // namespace
} // namespace Velbo::FlowTest
