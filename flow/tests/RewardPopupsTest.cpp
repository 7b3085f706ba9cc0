// The reward popups: daily bonus (card layout, claiming by either button or the back key, the
// countdown), chest (its whole run, the five-second close), winning streak (the stage step) and the
// rate-us flow on MBPopups (when it starts, what each answer stores, the flag the won flow waits on).
#include <string>
#include <vector>

#include "core/ParticleSystem.h"
#include "core/Time.h"
#include "economy/DailyBonusFeature.h"
#include "economy/RateUsManager.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBRoyalBalastPopup.h"
#include "flow/RewardPopupFlows.h"
#include "flow/displays/MBGiftsAssets.h"
#include "flow/tests/PopupsFixture.h"
#include "storage/WallClock.h"

namespace Velbo::FlowTest {
namespace {

using Gift = Gifts::Gift;
using EGift = Gifts::EGift;
using Look = MBDailyCard::Look;

constexpr int64_t H = TicksPerHour;

// ---------------------------------------------------------------------------------------------
// Daily bonus

class DailyBonusPopup : public PopupsFixture {
  protected:
    // The base fixture has built the popups by the time this body runs. The feature reads the
    // manual clock, so hours pass when a test advances it and not with the frames.
    DailyBonusPopup() {
        popup = popups->DailyBonusPopup;
        popup->Feature = &feature;
    }
    // `collected` bonuses so far, the last one `hoursAgo` hours ago.
    void Given(int collected, int64_t hoursAgo) {
        // Writes the stored values directly instead of claiming, so a test can start from any day.
        // Given(3, 23) leaves the fourth bonus one hour short of its 24-hour wait.
        run.User.DailyBonusDay.SetValue(collected);
        run.User.DailyBonusLastCollcetedTime.SetValue(clock.UtcNowTicks() - hoursAgo * H);
    }
    // Leaves the popup in ENTER, for tests of what happens before the entrance is over; OpenIdle
    // carries on from here to IDLE.
    void Open() {
        popup->node()->SetActive(true);
        popup->StartTask(popup->PlayEnter());
    }
    void OpenIdle() {
        Open();
        Frames(ENTRANCE_FRAMES);
        ASSERT_EQ(popup->State, DailyBonusState::IDLE);
    }
    Core::Button* Button(const char* path) const { return ButtonIn(popup->PopupContainer, path); }
    // One look per card in day order, so index 0 is day 1.
    std::vector<Look> Looks() const {
        std::vector<Look> out;
        for (const MBDailyCard* c : popup->Cards)
            out.push_back(c->Shown());
        return out;
    }

    // The clock is declared before the feature that takes its address, so it is made first and
    // destroyed last.
    ManualClock clock{TicksFromDate(2026, 5, 4, 10)};
    DailyBonusFeature feature{run.User, &clock};
    MBDailyBonusPopup* popup = nullptr;
};

TEST_F(DailyBonusPopup, CardsShowTheirDaysGifts) {
    ASSERT_EQ(popup->Cards.size(), 8u);
    for (size_t i = 0; i < popup->Cards.size(); ++i) {
        const MBDailyCard* card = popup->Cards[i];
        // Row i of the table belongs to day i + 1. A row holds one gift or two, and the second
        // picture is hidden when there is one.
        const auto& gifts = Gifts::DailyBonusGifts[i];
        EXPECT_EQ(card->Day(), static_cast<int>(i) + 1);
        EXPECT_EQ(card->isOnlyOne(), gifts.size() == 1) << i;
        EXPECT_EQ(card->Img->sprite, GiftSprite(gifts[0].EGift)) << i;
        EXPECT_EQ(card->Count->text, "X" + std::to_string(gifts[0].Count)) << i;
        EXPECT_EQ(card->Img2->node()->activeSelf(), gifts.size() == 2) << i;
    }
    // The last day: 2 shuffles and 25 coins.
    EXPECT_EQ(popup->Cards[7]->Img->sprite, "Gift.BST_SHFFLE");
    // The loop compares the cards with the gift table; these written-out values also notice a
    // change in the table itself.
    EXPECT_EQ(popup->Cards[7]->Count->text, "X2");
    EXPECT_EQ(popup->Cards[7]->Img2->sprite, "Gift.CoinsPack");
    EXPECT_EQ(popup->Cards[7]->Count2->text, "X25");
}

TEST_F(DailyBonusPopup, LayoutByDaysCollectedAndReadiness) {
    const Look C = Look::COLLECTED, T = Look::TODAY, N = Look::TOMORROW, R = Look::REGULAR;
    struct Case {
        int collected;
        int64_t hoursAgo;
        std::vector<Look> looks;
    };
    // The card in play is the collected count modulo 8, and the cards before it are checked. 17
    // collected gives 17 % 8 = 1: one check, then the second card. 8 gives 0, so the row starts
    // afresh. The hours sit on both sides of the limit: 23 still waits, exactly 24 is ready.
    const Case cases[] = {
        {0, 24, {T, R, R, R, R, R, R, R}}, {0, 5, {N, R, R, R, R, R, R, R}},
        {3, 30, {C, C, C, T, R, R, R, R}}, {3, 23, {C, C, C, N, R, R, R, R}},
        {7, 24, {C, C, C, C, C, C, C, T}}, {8, 48, {T, R, R, R, R, R, R, R}}, // a whole cycle: no checks
        {8, 1, {N, R, R, R, R, R, R, R}},  {17, 2, {C, N, R, R, R, R, R, R}},
    };
    for (const auto& c : cases) {
        Given(c.collected, c.hoursAgo);
        OpenIdle();
        const bool ready = c.hoursAgo >= 24;
        const std::string what =
            std::to_string(c.collected) + " collected, " + std::to_string(c.hoursAgo) + " h ago";
        EXPECT_EQ(Looks(), c.looks) << what;
        EXPECT_EQ(popup->ClaimButton->activeSelf(), ready) << what;
        EXPECT_EQ(popup->ClaimBacking->activeSelf(), ready) << what;
        EXPECT_EQ(popup->NextTime->activeSelf(), !ready) << what;
        const int k = c.collected % 8;
        for (int i = 0; i < 8; ++i) {
            const MBDailyCard* card = popup->Cards[static_cast<size_t>(i)];
            const char* today = ready ? "Today!" : "Tomorrow";
            // Just the card in play carries a word instead of its day number, whichever of the two
            // states it is in.
            EXPECT_EQ(card->Title->text, i == k ? std::string(today) : "Day " + std::to_string(i + 1))
                << what;
            // The long title is smaller; the same card shown again as another day is back to size.
            EXPECT_EQ(card->Title->fontSize, card->Title->text == "Tomorrow" ? MBDailyCard::LONG_TITLE_SIZE
                                                                             : MBDailyCard::TITLE_SIZE)
                << what << " card " << i;
            EXPECT_EQ(card->Check->activeSelf(), i < k) << what << " card " << i;
            // A ready card sorts one above its neighbours and is drawn over them; a waiting one
            // stays level with the rest.
            EXPECT_EQ(card->CardCanvas->sortingOrder, ready && i == k ? 134 : 133) << what << " card " << i;
        }
        // The same eight cards serve the next case, so each pass also shows that nothing of the
        // previous layout stays behind.
        popup->node()->SetActive(false);
    }
}

TEST_F(DailyBonusPopup, EveryWayOutClaimsWhenReadyAndNothingWhenWaiting) {
    struct Case {
        const char* how;
        DailyBonusState state;
    };
    const Case ways[] = {{"Claim", DailyBonusState::CollectedBonus},
                         {"Close", DailyBonusState::XClicked},
                         {"back key", DailyBonusState::XClicked}};
    for (const auto& way : ways) {
        for (bool ready : {true, false}) {
            // Set again on each pass, because a claim in the pass before has moved the count from
            // 3 to 4 and the time to now.
            Given(3, ready ? 25 : 2);
            OpenIdle();
            // Drops what was logged so far, so that the count below covers this way out alone.
            sounds.clear();
            if (std::string(way.how) == "back key")
                Back();
            else if (ready || std::string(way.how) != "Claim")
                Tap(Button(way.how));
            else
                continue; // no claim button while waiting
            // The state tells which way the popup was left, not whether a bonus was claimed:
            // closing a ready popup claims and still ends in XClicked. GiftsCollected is what
            // tells the claim.
            EXPECT_EQ(popup->State, way.state) << way.how << " ready " << ready;
            EXPECT_EQ(Count("Click"), 1) << way.how;
            if (ready) {
                ASSERT_TRUE(popup->GiftsCollected.has_value()) << way.how;
                // Three collected makes this the fourth day, whose gift is one BST_ROW; the stored
                // count goes from 3 to 4.
                EXPECT_EQ(*popup->GiftsCollected, (std::vector<Gift>{{EGift::BST_ROW, 1}})) << way.how;
                EXPECT_EQ(store.GetInt("core_dbd"), 4) << way.how;
            } else {
                // No value at all, rather than an empty list, marks that nothing was claimed.
                EXPECT_FALSE(popup->GiftsCollected.has_value()) << way.how;
                EXPECT_EQ(store.GetInt("core_dbd"), 3) << way.how;
            }
            popup->node()->SetActive(false);
        }
    }
}

TEST_F(DailyBonusPopup, NothingActsWhileEnteringAndReopeningClearsTheLastGifts) {
    Given(0, 24);
    Open();
    // The bonus is ready, so the ENTER state is what holds these three back. Not even a click
    // sound is logged.
    popup->XClicked();
    popup->CollectedBonus();
    Back();
    EXPECT_EQ(popup->State, DailyBonusState::ENTER);
    EXPECT_FALSE(popup->GiftsCollected.has_value());
    EXPECT_EQ(feature.CurrentDay(), 0);
    EXPECT_TRUE(sounds.empty());
    Frames(ENTRANCE_FRAMES);
    // The same call that was ignored above now claims, which shows that the entrance was the one
    // thing in its way.
    popup->CollectedBonus();
    ASSERT_TRUE(popup->GiftsCollected.has_value());
    popup->node()->SetActive(false);
    Open();
    // Checked without running a frame: opening drops the old gifts and lays the cards out at once.
    // The clock has not moved since the claim, so day 1 is checked and day 2 waits.
    EXPECT_FALSE(popup->GiftsCollected.has_value());
    EXPECT_EQ(Looks()[0], Look::COLLECTED);
    EXPECT_EQ(Looks()[1], Look::TOMORROW);
}

TEST_F(DailyBonusPopup, TheCountdownTicksAndTurnsIntoTheClaimButton) {
    // Last claimed 24 hours less 3 seconds ago, so 3 seconds are left to wait.
    run.User.DailyBonusLastCollcetedTime.SetValue(clock.UtcNowTicks() - 24 * H + 3 * TicksPerSecond);
    OpenIdle();
    EXPECT_EQ(popup->TimeText->text, "00:00:03");
    clock.Advance(2 * TicksPerSecond);
    // The frames do not move the manual clock; they give the popup a second of its own time to
    // refresh the text from it.
    Frames(60);
    EXPECT_EQ(popup->TimeText->text, "00:00:01");
    EXPECT_FALSE(popup->ClaimButton->activeSelf());
    // This brings the wait to exactly 24 hours. The popup has to change over while open, cards
    // included, with no reopening.
    clock.Advance(TicksPerSecond);
    Frames(60);
    EXPECT_TRUE(popup->ClaimButton->activeSelf());
    EXPECT_FALSE(popup->NextTime->activeSelf());
    EXPECT_EQ(Looks()[0], Look::TODAY);
    Tap(Button("Claim"));
    EXPECT_EQ(popup->State, DailyBonusState::CollectedBonus);
    EXPECT_EQ(*popup->GiftsCollected, (std::vector<Gift>{{EGift::COINS_PACK, 5}}));
}

// ---------------------------------------------------------------------------------------------
// Chest

class ChestPopup : public PopupsFixture {
  protected:
    ChestPopup() { popup = popups->ChestBonus; }
    // The handle lets a test see when the popup's own run ends, which is a separate matter from
    // the state it ends in.
    Core::TaskHandle Open(std::vector<Gift> gifts) {
        popup->node()->SetActive(true);
        return popup->StartTask(popup->PlayEnter(std::move(gifts)));
    }
    // Runs frames until the state is reached (at most `limit`); answers the frames run.
    int RunUntil(ChestBonusState s, int limit = 200) {
        // Returns 0 when the state is already there. The check is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value, so a caller goes on after a timeout.
        int n = 0;
        while (popup->State != s && n < limit) {
            Frames(1);
            ++n;
        }
        EXPECT_EQ(popup->State, s);
        return n;
    }
    MBChestBonus* popup = nullptr;
    // Two gifts, so that the gap between the first and the second is covered too.
    const std::vector<Gift> prizes{{EGift::COINS_PACK, 7}, {EGift::SU_BST_BOMB, 1}};
};

TEST_F(ChestPopup, OpensShowsTheGiftsAndCollects) {
    Core::TaskHandle task = Open(prizes);
    EXPECT_EQ(popup->State, ChestBonusState::ENTER);
    EXPECT_EQ(popup->PlayButtonText->text, "Open");
    EXPECT_TRUE(popup->CloseImage->activeSelf());
    EXPECT_FALSE(popup->OpenImage->activeSelf());
    for (const MBChestBonusGift* g : popup->Gifts)
        EXPECT_FALSE(g->node()->activeSelf());
    // A tap takes two frames, and the popup is still in ENTER after both.
    Tap(popup->PlayButton);
    EXPECT_EQ(popup->State, ChestBonusState::ENTER) << "the button waits for the dimmer";
    RunUntil(ChestBonusState::SHOULD_OPEN);
    EXPECT_NEAR(popup->TouchBlockerBlack->color.a, 0.8f, 1e-4f);
    // Half a second with no press: the closed chest has no time limit, unlike the opened one.
    Frames(30);
    EXPECT_EQ(popup->State, ChestBonusState::SHOULD_OPEN) << "stays closed until pressed";

    EXPECT_FALSE(popup->OpenBurst->IsPlaying());
    Tap(popup->PlayButton);
    EXPECT_TRUE(popup->OpenBurst->IsAlive()) << "the chest bursts open";
    EXPECT_TRUE(popup->OpenImage->activeSelf());
    EXPECT_FALSE(popup->CloseImage->activeSelf());
    EXPECT_EQ(popup->GiftsInAnim(), 1) << "the second gift follows 0.2 s later";
    const int frames = RunUntil(ChestBonusState::SHOULD_COLLECT);
    // 0.7 s is 42 frames at 1/60 s. The tap has already used the first of them, so the bound is
    // set a little lower.
    EXPECT_GE(frames, 40); // 0.2 s gap + 0.5 s flight
    for (size_t i = 0; i < prizes.size(); ++i) {
        const MBChestBonusGift* g = popup->Gifts[i];
        EXPECT_TRUE(g->node()->activeSelf());
        EXPECT_EQ(g->Img->sprite, GiftSprite(prizes[i].EGift));
        EXPECT_EQ(g->Text->text, "X" + std::to_string(prizes[i].Count));
        // Each gift has to end its flight in the slot of its own index, within a thousandth of a
        // unit.
        EXPECT_NEAR(g->node()->localPosition.x, popup->GiftsPos[i].x, 1e-3f);
        EXPECT_NEAR(g->node()->localPosition.y, popup->GiftsPos[i].y, 1e-3f);
    }
    EXPECT_EQ(popup->PlayButtonText->text, "Collect");
    EXPECT_FALSE(task.IsDone());
    sounds.clear();
    Tap(popup->PlayButton);
    EXPECT_EQ(popup->State, ChestBonusState::COLLECTED);
    EXPECT_EQ(Count("Click"), 1);
    // The tap sets the state at once; the task finds it when it next resumes, so its end is looked
    // for a frame later.
    Frames(1);
    EXPECT_TRUE(task.IsDone());
}

TEST_F(ChestPopup, EndsFiveSecondsAfterTheGiftsSettleWithoutAPress) {
    Core::TaskHandle task = Open(prizes);
    RunUntil(ChestBonusState::SHOULD_OPEN);
    popup->ButtonClicked();
    RunUntil(ChestBonusState::SHOULD_COLLECT);
    // 290 frames are 4.83 s and 290 + 12 = 302 are 5.03 s, so the two checks close in on the five
    // seconds from both sides.
    Frames(290);
    EXPECT_FALSE(task.IsDone());
    Frames(12);
    EXPECT_TRUE(task.IsDone());
    // The timeout ends the task without touching the state, so an owner has to wait for the task
    // and not for COLLECTED.
    EXPECT_EQ(popup->State, ChestBonusState::SHOULD_COLLECT);
}

TEST_F(ChestPopup, TheBackKeyPressesTheButtonAndNothingElse) {
    Core::TaskHandle task = Open(prizes);
    Back();
    EXPECT_EQ(popup->State, ChestBonusState::ENTER);
    RunUntil(ChestBonusState::SHOULD_OPEN);
    // In SHOULD_OPEN and SHOULD_COLLECT the back key does what the button does; in ENTER and OPEN
    // it does nothing. It does not close the popup without the gifts.
    Back();
    EXPECT_EQ(popup->State, ChestBonusState::OPEN);
    Back();
    EXPECT_EQ(popup->State, ChestBonusState::OPEN) << "no skipping the gifts";
    RunUntil(ChestBonusState::SHOULD_COLLECT);
    Back();
    EXPECT_EQ(popup->State, ChestBonusState::COLLECTED);
    Frames(1);
    EXPECT_TRUE(task.IsDone());
}

// ---------------------------------------------------------------------------------------------
// Winning streak

class StreakPopup : public PopupsFixture {
  protected:
    StreakPopup() { popup = popups->RoyalBalastPopup; }
    // Takes the stage already reached; the popup itself steps on to from + 1.
    void Open(int from) {
        popup->node()->SetActive(true);
        popup->StartTask(popup->PlayEnter(from));
    }
    float Bar() const { return popup->sldStage->value(); }
    MBRoyalBalastPopup* popup = nullptr;
};

TEST_F(StreakPopup, TheBarStepsToTheNextStageWhileItsCrownSwellsAndSettles) {
    for (int from : {0, 1, 2}) {
        Open(from);
        // Stage values run from 0 to 3, so the last pass, from 2, reads indices 2 and 3.
        const float start = popup->StagesValus[static_cast<size_t>(from)];
        const float end = popup->StagesValus[static_cast<size_t>(from + 1)];
        EXPECT_FLOAT_EQ(Bar(), start) << from;
        Frames(ENTRANCE_FRAMES);
        ASSERT_EQ(popup->State, RoyalBalastState::IDLE);
        EXPECT_FLOAT_EQ(Bar(), start) << "the step starts once entered";
        // Half of the one-second step, so the bar has to be strictly between the two values.
        Frames(30);
        EXPECT_GT(Bar(), start) << from;
        EXPECT_LT(Bar(), end) << from;
        // Leaves on the very frame the stage is reached, because the swollen crown is checked next
        // and would have shrunk again later. 30 + 40 = 70 frames leave room beyond the 60 of the
        // step.
        for (int i = 0; i < 40 && popup->ShownStage() != from + 1; ++i)
            Frames(1);
        EXPECT_EQ(popup->ShownStage(), from + 1) << "reached after the one-second step";
        EXPECT_FLOAT_EQ(Bar(), end) << from;
        // Crowns and prizes start at stage 1, so stage from + 1 has index from: stepping from 0 to
        // 1 swells crown 0.
        Core::Node* crown = popup->GOCrowns[static_cast<size_t>(from)];
        EXPECT_NEAR(crown->localScale.x, 1.2f, 0.02f) << from;
        EXPECT_NEAR(popup->GOPrizes[static_cast<size_t>(from)]->localScale.x, 1.2f, 0.02f) << from;
        EXPECT_TRUE(popup->Flash->activeSelf());
        EXPECT_TRUE(popup->Ps->IsPlaying()) << from;
        // A little over a second for the crown to settle back to its exact size.
        Frames(64);
        EXPECT_FLOAT_EQ(crown->localScale.x, 1.f) << from;
        for (size_t other = 0; other < popup->GOCrowns.size(); ++other) {
            if (other == static_cast<size_t>(from)) continue;
            EXPECT_FLOAT_EQ(popup->GOCrowns[other]->localScale.x, 1.f);
        }
        popup->node()->SetActive(false);
    }
}

TEST_F(StreakPopup, EveryButtonAndTheBackKeyContinueOnlyOnceEntered) {
    for (const char* how : {"Continue", "Close", "back key"}) {
        Open(0);
        // Neither handler nor the back key may leave the popup during the entrance, even when
        // called directly.
        popup->ContinueClicked();
        popup->XClicked();
        Back();
        EXPECT_EQ(popup->State, RoyalBalastState::ENTER) << how;
        Frames(ENTRANCE_FRAMES);
        if (std::string(how) == "back key")
            Back();
        else
            Tap(ButtonIn(popup->PopupContainer, how));
        // All three ways end in the same state, unlike the daily bonus, where closing has a state
        // of its own.
        EXPECT_EQ(popup->State, RoyalBalastState::CONTINUE) << how;
        popup->node()->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Rate-us flow

class RateUsFlow : public PopupsFixture {
  protected:
    RateUsFlow() {
        // Stands in for the network and the browser. The lambdas read the members at the time of
        // the call, so a test can change online and opened between two tries.
        rules.SetConnectionCheck([this] { return online; });
        rules.SetPageOpener([this](const std::string& a) { pages.push_back(a); });
        popups->RateUsRules = &rules;
        popups->OpenedLevel = [this] { return opened; };
        popup = popups->RateUs;
    }
    // Reads what was stored, not what the popup holds in memory; -1 means that nothing has been
    // stored.
    int Answer() { return store.GetInt("core_ru").value_or(-1); }

    RateUsManager rules{run.User, "org.example.Game"};
    bool online = true;
    // The first count at which the question is due: 20 is still too early in the cases below.
    int opened = 21;
    std::vector<std::string> pages;
    MBRateUsPopup* popup = nullptr;
};

TEST_F(RateUsFlow, StartsOnlyWhenDue) {
    struct Case {
        int opened;
        bool online;
        bool starts;
    };
    // The one case that starts comes last, because it leaves the flow running and the sounds are
    // not cleared between cases.
    for (const Case& c :
         {Case{1, true, false}, Case{20, true, false}, Case{21, false, false}, Case{21, true, true}}) {
        opened = c.opened;
        online = c.online;
        EXPECT_EQ(popups->TryOpenRateUs(), c.starts) << c.opened << " online " << c.online;
        EXPECT_EQ(popups->InRateUsFlow, c.starts);
        EXPECT_EQ(popup->node()->activeSelf(), c.starts);
        EXPECT_EQ(Count("PopupIn"), c.starts ? 1 : 0);
    }
    EXPECT_FALSE(popups->TryOpenRateUs()) << "not twice at once";
    EXPECT_EQ(Count("PopupIn"), 1);
}

TEST_F(RateUsFlow, ClosingAsksLaterAndRatingOpensTheStoreHalfASecondBeforeClosing) {
    run.User.DaysInGame.SetValue(4);
    ASSERT_TRUE(popups->TryOpenRateUs());
    Tap(ButtonIn(popup->PopupContainer, "Close"));
    EXPECT_EQ(popup->State, RateUsState::ENTER) << "taps wait for the entrance";
    Frames(ENTRANCE_FRAMES);
    Tap(ButtonIn(popup->PopupContainer, "Close"));
    // The popup only sets its state; the flow sees it on the next frame, stores the answer and
    // hides the popup.
    Frames(1);
    EXPECT_FALSE(popups->InRateUsFlow);
    EXPECT_FALSE(popup->node()->activeSelf());
    EXPECT_EQ(Answer(), static_cast<int>(Data::UserData::RateUsType::LATER));
    EXPECT_EQ(store.GetInt("core_ru_later_d"), 4);
    EXPECT_FALSE(popups->TryOpenRateUs()) << "not again before more than two days";

    // Asked on day 4, so day 7 is the first that will do: 7 - 4 = 3 is more than two.
    run.User.DaysInGame.SetValue(7);
    ASSERT_TRUE(popups->TryOpenRateUs());
    Frames(ENTRANCE_FRAMES);
    Tap(ButtonIn(popup->PopupContainer, "Rate"));
    Frames(1);
    EXPECT_EQ(Answer(), static_cast<int>(Data::UserData::RateUsType::RATED));
    EXPECT_EQ(pages, std::vector<std::string>{rules.StorePageAddress()});
    // With the frame above this makes 27, short of the 30 in half a second; the 6 further down
    // make 33, past it.
    Frames(26);
    EXPECT_TRUE(popups->InRateUsFlow) << "the popup stays half a second";
    EXPECT_TRUE(popup->node()->activeSelf());
    Frames(6);
    EXPECT_FALSE(popups->InRateUsFlow);
    EXPECT_FALSE(popup->node()->activeSelf());
    // 70 days are far beyond the wait after LATER, so it is the RATED answer that holds the
    // question back.
    run.User.DaysInGame.SetValue(70);
    EXPECT_FALSE(popups->TryOpenRateUs()) << "never after rating";
}

TEST_F(RateUsFlow, TheBackKeyAsksLaterAndACutFlowLetsTheWonFlowGoOn) {
    ASSERT_TRUE(popups->TryOpenRateUs());
    Frames(ENTRANCE_FRAMES);
    Back();
    Frames(1);
    EXPECT_EQ(Answer(), static_cast<int>(Data::UserData::RateUsType::LATER));
    EXPECT_FALSE(popups->InRateUsFlow);

    // Puts the answer back, since LATER stored on this same day would refuse the second try.
    run.User.RateUs.SetValue(Data::UserData::RateUsType::NONE);
    ASSERT_TRUE(popups->TryOpenRateUs());
    // The cut flow cannot reach its own end, yet its flag has to drop, or whoever waits on it
    // would wait for ever. No answer is stored, so the question stays open.
    popups->node()->SetActive(false); // the scene goes away mid-flow
    EXPECT_FALSE(popups->InRateUsFlow);
    EXPECT_EQ(Answer(), static_cast<int>(Data::UserData::RateUsType::NONE));
}

// ---------------------------------------------------------------------------------------------
// The owners' flows the map runs

class RewardFlows : public DailyBonusPopup {
  protected:
    // Runs the flow on the popups' owner and not on the popup it shows, so it can finish after
    // that popup is hidden.
    Core::TaskHandle Run(Core::Task flow) { return popups->StartTask(std::move(flow)); }
    std::vector<Gift> collected{{EGift::BST_HAMMER, 9}}; // stale: the flow must clear it
};

TEST_F(RewardFlows, DailyBonusHandsBackTheClaimedGiftsOnlyWhenClaimed) {
    struct Case {
        const char* how;
        int64_t hoursAgo;
        std::vector<Gift> gifts;
    };
    const Case cases[] = {
        {"Claim", 24, {{EGift::BST_ROW, 1}}},
        {"Close", 24, {{EGift::BST_ROW, 1}}}, // closing while ready claims as well
        {"Close", 3, {}},
        {"taken away", 24, {}},
    };
    for (const auto& c : cases) {
        Given(3, c.hoursAgo);
        collected = {{EGift::BST_HAMMER, 9}};
        // The two checks that follow run before any frame: starting the flow already shows the
        // popup and empties the list.
        Core::TaskHandle flow = Run(RewardPopupFlows::DailyBonus(*popups, &collected));
        EXPECT_TRUE(popup->node()->activeSelf()) << c.how;
        EXPECT_TRUE(collected.empty()) << c.how;
        Frames(ENTRANCE_FRAMES);
        // Hidden before any button is pressed, so nothing is claimed although the bonus is ready.
        if (std::string(c.how) == "taken away")
            popup->node()->SetActive(false);
        else
            Tap(Button(c.how));
        Frames(1);
        EXPECT_TRUE(flow.IsDone()) << c.how;
        EXPECT_FALSE(popup->node()->activeSelf()) << c.how;
        EXPECT_EQ(collected, c.gifts) << c.how << " " << c.hoursAgo << " h";
    }
    EXPECT_EQ(Count("PopupIn"), 0) << "the map's button plays it";
}

TEST_F(RewardFlows, ChestRunsToItsEndThenHides) {
    MBChestBonus* chest = popups->ChestBonus;
    Core::TaskHandle flow = Run(RewardPopupFlows::Chest(
        *popups, {{EGift::COINS_PACK, 6}, {EGift::SU_BST_BOMB, 1}}, ChestKind::LEVELS));
    EXPECT_EQ(Count("PopupIn"), 1);
    EXPECT_TRUE(chest->node()->activeSelf());
    EXPECT_EQ(chest->Title->text, "Level Chest") << "the heading names the chest opened";
    // The loop has a limit so that a chest that gets stuck fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 60 && chest->State != ChestBonusState::SHOULD_OPEN; ++i)
        Frames(1);
    chest->ButtonClicked();
    for (int i = 0; i < 120 && chest->State != ChestBonusState::SHOULD_COLLECT; ++i)
        Frames(1);
    chest->ButtonClicked();
    Frames(2);
    EXPECT_TRUE(flow.IsDone());
    EXPECT_FALSE(chest->node()->activeSelf());

    // Taken away in the middle: the flow goes on instead of waiting for ever.
    flow = Run(RewardPopupFlows::Chest(*popups, {{EGift::COINS_PACK, 6}}, ChestKind::STARS));
    EXPECT_EQ(chest->Title->text, "Star Chest");
    Frames(40);
    // No press and no timeout has ended the chest here; the flow has to notice the hidden popup by
    // itself.
    chest->node()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(flow.IsDone());
}

TEST_F(RewardFlows, StreakWaitsForContinueThenHides) {
    MBRoyalBalastPopup* streak = popups->RoyalBalastPopup;
    Core::TaskHandle flow = Run(RewardPopupFlows::Streak(*popups, 1));
    EXPECT_EQ(Count("PopupIn"), 1);
    // 63 + 130 = 193 frames cover the entrance, the 60 of the step and the 64 in which the crown
    // settles, 187 in all.
    Frames(ENTRANCE_FRAMES + 130);
    EXPECT_FALSE(flow.IsDone()) << "no time limit";
    EXPECT_EQ(streak->ShownStage(), 2);
    Back();
    Frames(1);
    EXPECT_TRUE(flow.IsDone());
    EXPECT_FALSE(streak->node()->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// The keyboard: Tab walks each popup's buttons in reading order, Enter presses the one focused.

class RewardKeys : public RewardFlows {
  protected:
    void Key(Core::NavKey k) {
        engine.input().Key(k);
        Frames(1);
    }
    // The names Tab walks through, once round.
    std::vector<std::string> Walk(Velbo::UI::MBPopupBase& p, int steps) {
        std::vector<std::string> names;
        for (int i = 0; i < steps; ++i) {
            Key(Core::NavKey::Tab);
            // An empty name stands for no focus, so a lost focus shows up as a wrong entry in the
            // list.
            const Core::Button* b = p.Focus().Focused();
            names.push_back(b ? b->node()->name() : std::string());
        }
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(RewardKeys, EachPopupsButtonsInReadingOrderAndEnterPresses) {
    Given(0, 30);
    Run(RewardPopupFlows::DailyBonus(*popups, &collected));
    Frames(ENTRANCE_FRAMES);
    // Three steps over two buttons show the walk wrapping round to Close; the Tab after it moves
    // on to Claim for Enter to press.
    EXPECT_EQ(Walk(*popup, 3), (Names{"Close", "Claim", "Close"}));
    Key(Core::NavKey::Tab);
    Key(Core::NavKey::Enter);
    Frames(1);
    EXPECT_EQ(collected, (std::vector<Gift>{{EGift::COINS_PACK, 5}})) << "Enter on Claim claims";

    // There is no new Given: the claim just made has reset the wait, so the popup opens waiting.
    // With Claim hidden, Tab comes back to Close each time.
    Run(RewardPopupFlows::DailyBonus(*popups, &collected));
    Frames(ENTRANCE_FRAMES);
    EXPECT_EQ(Walk(*popup, 2), (Names{"Close", "Close"})) << "no claim button while waiting";
    popup->node()->SetActive(false);

    MBRoyalBalastPopup* streak = popups->RoyalBalastPopup;
    Core::TaskHandle flow = Run(RewardPopupFlows::Streak(*popups, 0));
    Frames(ENTRANCE_FRAMES);
    EXPECT_EQ(Walk(*streak, 2), (Names{"Close", "Continue"}));
    // The walk stopped on Continue, so that is what Enter presses.
    Key(Core::NavKey::Enter);
    Frames(1);
    EXPECT_TRUE(flow.IsDone());

    MBRateUsPopup* rate = popups->RateUs;
    // Opened directly and not through its flow, so the state can be read right after the press and
    // the popup is hidden by hand.
    rate->node()->SetActive(true);
    rate->StartTask(rate->PlayEnter());
    Frames(ENTRANCE_FRAMES);
    EXPECT_EQ(Walk(*rate, 2), (Names{"Close", "Rate"}));
    Key(Core::NavKey::Enter);
    EXPECT_EQ(rate->State, RateUsState::RATEUS);
    rate->node()->SetActive(false);
}

TEST_F(RewardKeys, TheChestsOnlyButtonOpensAndCollects) {
    MBChestBonus* chest = popups->ChestBonus;
    Core::TaskHandle flow = Run(RewardPopupFlows::Chest(*popups, {{EGift::COINS_PACK, 6}}, ChestKind::STARS));
    Key(Core::NavKey::Tab);
    EXPECT_EQ(chest->Focus().Focused(), nullptr) << "nothing to press while the dimmer comes";
    for (int i = 0; i < 60 && chest->State != ChestBonusState::SHOULD_OPEN; ++i)
        Frames(1);
    EXPECT_EQ(Walk(*chest, 1), (Names{"PlayButton"}));
    Key(Core::NavKey::Enter);
    EXPECT_EQ(chest->State, ChestBonusState::OPEN);
    // The chest ignores Enter in OPEN just as it ignores the back key.
    Key(Core::NavKey::Enter);
    EXPECT_EQ(chest->State, ChestBonusState::OPEN) << "not while the gifts come out";
    for (int i = 0; i < 120 && chest->State != ChestBonusState::SHOULD_COLLECT; ++i)
        Frames(1);
    // Focuses the button anew, so the press does not depend on the focus having lasted while the
    // gifts came out.
    Key(Core::NavKey::Tab);
    Key(Core::NavKey::Enter);
    Frames(1);
    EXPECT_TRUE(flow.IsDone());
}

} // namespace
} // namespace Velbo::FlowTest
