// The map's buttons and what they hand out: the play flow through the pre-level popup, the two
// chests, the daily bonus with its timer and pulse, the gifts' flights, and the hidden test panel.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ParticleSystem.h"
#include "core/widgets/Graphic.h"
#include "economy/Good.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/displays/MBCoinsAnim.h"
#include "flow/displays/MBGoodAnimations.h"
#include "flow/displays/MBWallet.h"
#include "flow/map/MBPlayButton.h"
#include "flow/map/tests/MapFixture.h"

namespace Velbo::MapTest {
namespace {

using EGift = Gifts::EGift;
using EState = MBStartGame::EState;

// Steps shared by the button tests. Records are set before EnterIdle where a test needs the map to
// come up with them; the three seconds it runs let the entry pass before the first tap.
class MapButtons : public MapFixture {
  protected:
    void EnterIdle() {
        Enter(0);
        Seconds(3.f);
    }
    // Null when the path or its Button is missing, so a renamed node in the popup shows up here.
    Core::Button* PopupButton(const std::string& path) const {
        Core::Node* n = popups->StartGame->PopupContainer->Find(path);
        return n ? n->GetComponent<Core::Button>() : nullptr;
    }
    // Polls for at most two seconds of frames, since a tap on a popup that is still coming in may
    // not count. A failed ASSERT leaves only this helper; the calling test goes on.
    void WaitIdlePopup() {
        for (int f = 0; f < 2 * FPS && popups->StartGame->State != EState::IDLE; ++f)
            Frames(1);
        ASSERT_EQ(popups->StartGame->State, EState::IDLE);
    }
};

// Goes through the popup twice, because its two ways out leave the map in opposite states: Close
// frees the play button again, while Go asks for the level once and blocks further presses.
TEST_F(MapButtons, PlayOpensThePreLevelPopupWhoseChoiceTheMapFollows) {
    records.OpenedLevel.SetValue(14);
    EnterIdle();
    Tap(map->PlayButton->Btn);
    ASSERT_TRUE(StartGameOpen());
    EXPECT_EQ(popups->StartGame->Title->text, "Level 14");
    EXPECT_EQ(popups->StartGame->GoBtnText->text, "Play On");
    EXPECT_FALSE(map->CanClickedPlay());
    WaitIdlePopup();
    Tap(PopupButton("Close"));
    Frames(1);
    EXPECT_FALSE(StartGameOpen());
    EXPECT_TRUE(map->CanClickedPlay()) << "closed with X: play may be pressed again";
    EXPECT_EQ(playAsked, 0);

    Tap(map->PlayButton->Btn);
    WaitIdlePopup();
    Tap(PopupButton("Go"));
    Frames(1);
    EXPECT_FALSE(StartGameOpen());
    EXPECT_EQ(playAsked, 1);
    EXPECT_FALSE(map->IsActive());
    Tap(map->PlayButton->Btn);
    EXPECT_EQ(playAsked, 1);
    EXPECT_FALSE(StartGameOpen()) << "a level is starting: play does nothing";
    // Three taps give three _playClicked, but only the first two reach _playClickedFlow: the last
    // one is turned away before the flow starts. MapAskPlayGame comes from Go alone.
    const std::vector<std::string> want{"_playClicked",     "_playClickedFlow", "_playClicked",
                                        "_playClickedFlow", "MapAskPlayGame",   "_playClicked"};
    EXPECT_EQ(crumbs, want);
    EXPECT_EQ(Count("PopupIn"), 2);
}

// Both keys go through the same round, so the popup must be closed again at the end of each pass
// or the next key would land on it.
TEST_F(MapButtons, EnterOrSpacePressPlayWhileNothingCoversTheMap) {
    EnterIdle();
    for (Core::NavKey key : {Core::NavKey::Enter, Core::NavKey::Space}) {
        SCOPED_TRACE(Core::NavKeyName(key));
        engine.input().Key(key);
        Frames(1);
        ASSERT_TRUE(StartGameOpen());
        WaitIdlePopup();
        // Under the popup the key is the popup's: the map presses nothing more.
        auto presses = [this] { return std::count(crumbs.begin(), crumbs.end(), "_playClicked"); };
        // The popup is open before and after the second key, so its state could not show a stray
        // press; the number of _playClicked crumbs can.
        const auto before = presses();
        engine.input().Key(key);
        Frames(1);
        EXPECT_EQ(presses(), before);
        // The second key went to the popup and may have changed its state, so IDLE is set by hand
        // before the close is asked for.
        popups->StartGame->State = MBStartGame::EState::IDLE;
        popups->StartGame->XClicked();
        Frames(2);
        ASSERT_FALSE(StartGameOpen());
    }
    // The loop has just shown that Enter works on the bare map, so the panel is the one thing that
    // can stop this press.
    map->_TEST_PANEL->SetActive(true);
    engine.input().Key(Core::NavKey::Enter);
    Frames(1);
    EXPECT_FALSE(StartGameOpen()) << "the test panel is over the map";
}

TEST_F(MapButtons, CoinsSpentOnABoostShowInTheWallet) {
    EnterIdle();
    Good& colourBall = run.Get(IAP::EGoods::SU_BST_COLORFULL);
    // Uses up the stock until TryTake fails, so that tapping the boost leads to the buying popup
    // instead of using one already owned.
    while (colourBall.TryTake()) {
    }
    const int coins = run.Economy.Coins();
    Tap(map->PlayButton->Btn);
    WaitIdlePopup();
    Tap(popups->StartGame->ColorballBoost->STBstBUtton);
    for (int f = 0; f < 2 * FPS && !popups->BuyGoodPopup->IsIdle(); ++f)
        Frames(1);
    Tap(popups->BuyGoodPopup->PopupContainer->Find("Buy")->GetComponent<Core::Button>());
    for (int f = 0; f < FPS && popups->StartGame->State != EState::IDLE; ++f)
        Frames(1);
    // Proves that something was bought; without it the comparison below would also hold for a
    // balance nobody touched.
    ASSERT_LT(run.Economy.Coins(), coins);
    EXPECT_EQ(map->Wallet->DisplayCoins(), run.Economy.Coins());
}

TEST_F(MapButtons, AChestThatIsNotReadyDoesNothing) {
    // Both chests stand one short of ready: 29 of 30 stars, and level 9 where the next chest waits
    // for level 10. An off-by-one in either test for readiness would open a chest here.
    records.StarsReached.SetValue(29);
    records.OpenedLevel.SetValue(9);
    EnterIdle();
    const int coins = run.Economy.Coins();
    for (Core::Button* b : {map->StarChestButton->Btn, map->LevelReachedBtn->Btn}) {
        Tap(b);
        Seconds(1.f);
        EXPECT_TRUE(chestShown.empty());
        EXPECT_EQ(run.Economy.Coins(), coins);
        EXPECT_TRUE(map->PlayButton->node()->activeSelf());
        EXPECT_TRUE(map->CanClickedPlay());
    }
    EXPECT_EQ(records.StarsReached.Value, 29);
    EXPECT_EQ(records.NextLevelReached.Value, 10);
    EXPECT_FALSE(map->StarChestButton->IsShaking());
    EXPECT_TRUE(map->StarChestButton->OnProgress->activeSelf());
}

// Runs the same course for both chests: ready, popup open, gifts credited, gifts flying, at rest
// again. The gifts are credited when the popup closes, but play stays held until the flights end.
TEST_F(MapButtons, AReadyChestGivesItsGiftsAndStartsAgain) {
    struct Case {
        const char* name;
        bool stars;
    };
    for (const Case& c : {Case{"star chest", true}, Case{"level chest", false}}) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, as collecting uses them up. Level 37 is past the mark of 30, so
        // the level chest is ready; collecting moves the mark to 40, which 37 has not reached, and
        // the shaking stops.
        records.StarsReached.SetValue(30);
        records.OpenedLevel.SetValue(37);
        records.NextLevelReached.SetValue(30);
        chestShown.clear();
        chestKinds.clear();
        EnterIdle();
        MBChestButton* button =
            c.stars ? static_cast<MBChestButton*>(map->StarChestButton) : map->LevelReachedBtn;
        EXPECT_TRUE(button->IsShaking());
        EXPECT_TRUE(button->CanCollect->activeSelf());
        const int coins = run.Economy.Coins();
        const int hammers = run.Get(IAP::EGoods::BST_HAMMER).Count();
        Tap(button->Btn);
        ASSERT_EQ(chestShown.size(), 1u);
        EXPECT_EQ(chestShown[0], chestGifts);
        EXPECT_EQ(chestKinds, std::vector<bool>{c.stars}) << "the popup is told which chest it opens";
        EXPECT_FALSE(map->PlayButton->node()->activeSelf());
        EXPECT_EQ(run.Economy.Coins(), coins) << "nothing is given while the chest popup is open";
        // Clearing chestOpen closes the fixture's chest popup; the waiting flow then has two
        // frames to bring the play button back and credit the gifts.
        chestOpen = false;
        Frames(2);
        EXPECT_TRUE(map->PlayButton->node()->activeSelf());
        EXPECT_EQ(run.Economy.Coins(), coins + 7);
        EXPECT_EQ(run.Get(IAP::EGoods::BST_HAMMER).Count(), hammers + 1);
        if (c.stars) {
            EXPECT_EQ(records.StarsReached.Value, 0);
            EXPECT_EQ(map->StarChestButton->TxtProgress->text, "0/30");
        } else {
            EXPECT_EQ(records.NextLevelReached.Value, 40);
            EXPECT_EQ(map->LevelReachedBtn->LevelText->text, "Reached\nLevel 40");
        }
        EXPECT_FALSE(button->IsShaking());
        EXPECT_FALSE(map->CanClickedPlay()) << "held while the gifts fly";
        // Waits for the flights with a limit of four seconds, so a hold that is not released fails
        // the next check and does not hang the test.
        for (int f = 0; f < 4 * FPS && !map->CanClickedPlay(); ++f)
            Frames(1);
        EXPECT_TRUE(map->CanClickedPlay());
        EXPECT_EQ(map->Wallet->DisplayCoins(), run.Economy.Coins());
        EXPECT_EQ(map->InAnimGifts(), 0);
        EXPECT_FALSE(map->InAnimCoins());
        // Switched off so that the next round enters a map that comes up afresh with the new
        // records.
        map->node()->SetActive(false);
    }
}

// Opening a chest hides the play button until its popup closes. Here the map is left in between,
// so the button has to come back with the next entry, not with the end of the chest's flow.
TEST_F(MapButtons, LeavingDuringAChestBringsThePlayButtonBackNextTime) {
    records.StarsReached.SetValue(30);
    EnterIdle();
    Tap(map->StarChestButton->Btn);
    ASSERT_TRUE(chestOpen);
    ASSERT_FALSE(map->PlayButton->node()->activeSelf());
    map->AfterExit();
    map->node()->SetActive(false);
    // The popup closes only once the map is inactive, so its flow does not go on to empty the
    // chest: the 30 stars are still there at the end.
    chestOpen = false;
    EnterIdle();
    EXPECT_TRUE(map->PlayButton->node()->activeSelf());
    Tap(map->PlayButton->Btn);
    EXPECT_TRUE(StartGameOpen());
    EXPECT_EQ(records.StarsReached.Value, 30) << "a chest left unopened stays ready";
}

TEST_F(MapButtons, ASecondCoinFlightWhileOneRunsIsDropped) {
    EnterIdle();
    const int before = run.Economy.Coins();
    ASSERT_EQ(map->Wallet->DisplayCoins(), before);
    // Two coin gifts in one hand-out ask for two flights, of 5 and 7 coins. The balance takes both
    // before a frame has passed; the wallet's display lags behind it.
    map->StartTask(map->GiveGifts({{EGift::COINS_PACK, 5}, {EGift::COINS_PACK, 7}}));
    EXPECT_EQ(run.Economy.Coins(), before + 12) << "both gifts are credited at once";
    // The highest amount the wallet shows while coins fly. With one flight it peaks at before + 5;
    // had the second flown too, it would go beyond that. The missing 7 appear only when the wallet
    // syncs at the end.
    int shownInFlight = before;
    int frames = 0;
    for (; frames < 5 * FPS && map->InAnimCoins(); ++frames) {
        shownInFlight = std::max(shownInFlight, map->Wallet->DisplayCoins());
        Frames(1);
    }
    EXPECT_FALSE(map->InAnimCoins());
    EXPECT_EQ(shownInFlight, before + 5) << "only the first gift's coins flew";
    EXPECT_EQ(map->Wallet->DisplayCoins(), before + 12) << "the wallet syncs after the flight";
}

TEST_F(MapButtons, GoodsFlyOneAfterAnotherAndTheHandOutWaitsForThem) {
    EnterIdle();
    const std::vector<Gifts::Gift> gifts{
        {EGift::BST_ROW, 1}, {EGift::SU_BST_BOMB, 2}, {EGift::COINS_PACK, 3}};
    Core::TaskHandle h = map->StartTask(map->GiveGifts(gifts));
    // Two, not three: the coins are followed by InAnimCoins and are not counted among the goods.
    EXPECT_EQ(map->InAnimGifts(), 2);
    Frames(1);
    EXPECT_TRUE(map->GoodAnimations->IsInAnim(EGift::BST_ROW));
    EXPECT_FALSE(map->GoodAnimations->IsInAnim(EGift::SU_BST_BOMB)) << "the second good starts 0.2 s later";
    // With the frame already run this passes the 0.2 s between two goods, so the second must have
    // set off, while the hand-out is still waiting for both.
    Seconds(0.25f);
    EXPECT_TRUE(map->GoodAnimations->IsInAnim(EGift::SU_BST_BOMB));
    EXPECT_FALSE(h.IsDone());
    for (int f = 0; f < 4 * FPS && !h.IsDone(); ++f)
        Frames(1);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(map->InAnimGifts(), 0);
    EXPECT_FALSE(map->GoodAnimations->IsInAnim(EGift::BST_ROW));
}

// Opens the bonus twice, since closing it empty-handed must leave play free and the balance alone,
// while a collected list goes through the same credit-then-fly course as a chest's gifts.
TEST_F(MapButtons, DailyBonusCollectedGiftsAreHandedOut) {
    EnterIdle();
    const int coins = run.Economy.Coins();
    const int shuffles = run.Get(IAP::EGoods::BST_SHFFLE).Count();
    // Closed without collecting: nothing happens.
    Tap(map->DailyBonusBtn->Button);
    ASSERT_TRUE(dailyOpen);
    dailyOpen = false;
    Frames(2);
    EXPECT_TRUE(map->CanClickedPlay());
    EXPECT_EQ(run.Economy.Coins(), coins);

    // Filled before the tap, so the list is there when the popup closes. This entry is worth 25
    // coins and 2 shuffles, the amounts checked below.
    dailyCollected = Gifts::DailyBonusGifts[7];
    Tap(map->DailyBonusBtn->Button);
    dailyOpen = false;
    Frames(2);
    EXPECT_FALSE(map->CanClickedPlay());
    EXPECT_EQ(run.Economy.Coins(), coins + 25);
    EXPECT_EQ(run.Get(IAP::EGoods::BST_SHFFLE).Count(), shuffles + 2);
    for (int f = 0; f < 4 * FPS && !map->CanClickedPlay(); ++f)
        Frames(1);
    EXPECT_TRUE(map->CanClickedPlay());
    EXPECT_EQ(Count("PopupIn"), 2);
}

// Takes the button from waiting to ready and back by changing timeLeft alone. The timer and the
// pulse exclude each other, and a stopped pulse must leave the scale at exactly 1.
TEST_F(MapButtons, DailyBonusButtonShowsItsTimerThenPulses) {
    timeLeft = std::chrono::hours(5) + std::chrono::minutes(7) + std::chrono::seconds(9);
    Enter(0);
    Frames(2);
    MBDailyBonusBtn* daily = map->DailyBonusBtn;
    EXPECT_TRUE(daily->TimerContainer->activeSelf());
    EXPECT_EQ(daily->TimerText->text, "05:07:09");
    EXPECT_FALSE(daily->IsPulsing());
    Seconds(2.f);
    EXPECT_EQ(daily->node()->localScale.x, 1.f);

    timeLeft = TickSpan::zero();
    // A little over a second, so that a display refreshed once a second has had time to see the
    // new value; the same wait is used for the way back.
    Seconds(1.1f);
    EXPECT_FALSE(daily->TimerContainer->activeSelf());
    ASSERT_TRUE(daily->IsPulsing());
    // Each pulse swells past 1.1; their starts come about 1.9 s apart.
    std::vector<int> starts;
    // Remembers whether the last frame was above 1.1, so a pulse is counted once, on the frame
    // that crosses the line: scales of 1.05, 1.12, 1.14 and 1.08 give one start, at 1.12.
    bool big = false;
    float largest = 0.f;
    // Eight seconds hold about four periods of 1.9 s, enough for the three starts, and so two
    // gaps, that the checks need.
    for (int f = 0; f < 8 * FPS; ++f) {
        const float s = daily->node()->localScale.x;
        largest = std::max(largest, s);
        if (s > 1.1f && !big) starts.push_back(f);
        big = s > 1.1f;
        Frames(1);
    }
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i) {
        const float gap = static_cast<float>(starts[i] - starts[i - 1]) / FPS;
        EXPECT_NEAR(gap, 1.9f, 0.1f);
    }
    // The linear swell may pass its end by one frame's worth before the exact 1.15.
    EXPECT_NEAR(largest, 1.15f, 0.02f);
    // Not ready again (collected): the timer comes back and the pulse stops at rest.
    timeLeft = std::chrono::hours(24);
    Seconds(1.1f);
    EXPECT_TRUE(daily->TimerContainer->activeSelf());
    EXPECT_FALSE(daily->IsPulsing());
    EXPECT_EQ(daily->node()->localScale.x, 1.f);
    // A full day stays 24 hours and does not wrap to 00:00:00.
    EXPECT_EQ(daily->TimerText->text, "24:00:00");
}

// The entry keeps up to eight keys and is compared when full. A key on a full entry empties it and
// is itself lost, whether the entry was right or wrong, so the steps below depend on what the ones
// before left in it.
TEST_F(MapButtons, TestPanelOpensOnlyWithItsCode) {
    Enter(0);
    auto keys = [this](const std::string& s) {
        for (char c : s)
            map->TestKey(c);
    };
    keys("22222222");
    EXPECT_EQ(map->CurrentPath(), "22222222");
    keys("1");
    EXPECT_EQ(map->CurrentPath(), "") << "eight wrong keys and one more empty the entry";
    EXPECT_FALSE(map->_TEST_PANEL->activeSelf());

    records.OpenedLevel.SetValue(42);
    keys(map->PASS);
    EXPECT_TRUE(map->_TEST_PANEL->activeSelf());
    EXPECT_EQ(map->_TEST_InpLvl->text, "42") << "the panel opens on the opened level";
    // The code that opened the panel still fills the entry; this key clears it, so the next code
    // starts from nothing.
    keys("2");
    EXPECT_EQ(map->CurrentPath(), "");
    keys(map->PASS);
    EXPECT_FALSE(map->_TEST_PANEL->activeSelf()) << "the code again hides it";
    keys("2"); // the entry still held the code: one more key empties it
    // Nine keys: the first eight are the stray 1 and seven keys of the code, which do not match,
    // and the ninth only empties the entry.
    keys("1" + map->PASS);
    EXPECT_FALSE(map->_TEST_PANEL->activeSelf()) << "the code after a stray key is one key too long";

    // The hidden keys are real buttons in the bottom corners.
    ASSERT_EQ(map->CurrentPath(), "");
    // Picks the button by the key's own character, which ties the names TestKey1 and TestKey2 in
    // the scene to the characters they send.
    for (char c : map->PASS)
        Tap(map->node()->Find(std::string("BottomBar/TestKey") + c)->GetComponent<Core::Button>());
    EXPECT_TRUE(map->_TEST_PANEL->activeSelf());

    map->PASS.clear();
    map->_TEST_PANEL->SetActive(false);
    keys("12121122");
    EXPECT_FALSE(map->_TEST_PANEL->activeSelf()) << "with no code set the panel never opens";
}

// Only a whole positive number is taken; anything else leaves the opened level and the play
// button's text as they were.
TEST_F(MapButtons, TestPanelSetsTheOpenedLevelFromItsText) {
    Enter(0);
    struct Case {
        const char* text;
        int opened;
    };
    // The order matters: the refused texts expect the 37 set by the first case, and 120 at the end
    // shows that a refusal does not block later input. "12x" is refused whole, not read as 12.
    for (const Case& c : {Case{"37", 37}, Case{"abc", 37}, Case{"12x", 37}, Case{"0", 37}, Case{"-4", 37},
                          Case{"", 37}, Case{"120", 120}}) {
        SCOPED_TRACE(c.text);
        map->_TEST_InpLvl->text = c.text;
        map->TestSetLevel();
        EXPECT_EQ(records.OpenedLevel.Value, c.opened);
        EXPECT_EQ(map->BtnText->text, "Level " + std::to_string(c.opened));
    }
}

} // namespace
} // namespace Velbo::MapTest
