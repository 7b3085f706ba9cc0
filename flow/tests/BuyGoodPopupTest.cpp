// The buy-good popup through the buy flow: what it shows of the good and the player's coins, a
// purchase counting the coins down and flying the pack in, a refused one saying so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/widgets/Graphic.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/displays/MBWallet.h"
#include "flow/tests/PopupsFixture.h"

namespace Velbo {
namespace {

using FlowTest::ENTRANCE_FRAMES;

class BuyGoodPopup : public FlowTest::PopupsFixture {
  protected:
    MBBuyGoodPopup* Popup() const { return popups->BuyGoodPopup; }
    void SetCoins(int coins) { run.Economy.AddCoins(coins - run.Economy.Coins()); }
    // Starts the flow for eg on the popups and waits for the offer to settle.
    Core::TaskHandle Offer(IAP::EGoods eg) {
        Core::TaskHandle flow = popups->StartTask(popups->BuyGoodFlow(eg));
        Frames(ENTRANCE_FRAMES);
        EXPECT_EQ(Popup()->State, BuyGoodState::IDLE);
        return flow;
    }
    bool Shown(const char* path) const {
        const Core::Node* n = Popup()->PopupContainer->Find(path);
        return n && n->activeInHierarchy();
    }
};

TEST_F(BuyGoodPopup, ShowsTheGoodTheStockAndTheCoins) {
    while (run.Get(IAP::EGoods::BST_HAMMER).TryTake()) {
    }
    SetCoins(321);
    Offer(IAP::EGoods::BST_HAMMER);
    EXPECT_EQ(Popup()->Title->text, std::string(IAP::GetGoodTexts(IAP::EGoods::BST_HAMMER).first));
    EXPECT_EQ(Popup()->Picture->sprite, "Gift.BST_HAMMER");
    EXPECT_EQ(Popup()->Price->text, "200");
    EXPECT_EQ(Popup()->PackCount->text, "x3");
    EXPECT_EQ(Popup()->Owned->text, "You have 0");
    EXPECT_EQ(Popup()->Wallet->CoinsText->text, "321");
    EXPECT_FALSE(Shown("NotEnoughCoins"));
}

TEST_F(BuyGoodPopup, APurchaseCountsTheCoinsDownAndFliesThePackIn) {
    SetCoins(500);
    Core::TaskHandle flow = Offer(IAP::EGoods::BST_ROW); // 400 for 3
    Tap(ButtonIn(Popup()->PopupContainer, "Buy"));
    EXPECT_EQ(run.Economy.Coins(), 100);
    EXPECT_EQ(run.Get(IAP::EGoods::BST_ROW).Count(), 6);
    std::vector<int> shown;
    bool flew = false;
    for (int i = 0; i < 90 && !flow.IsDone(); ++i) {
        shown.push_back(Popup()->Wallet->DisplayCoins());
        flew = flew || Popup()->Flight->activeInHierarchy();
        Frames(1);
    }
    ASSERT_TRUE(flow.IsDone());
    EXPECT_TRUE(flew);
    ASSERT_GE(shown.size(), 10u) << "the purchase is seen, not skipped";
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the coins only count down";
    EXPECT_LE(shown.front(), 500);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_EQ(Popup()->Owned->text, "You have 6");
    EXPECT_FALSE(Popup()->node()->activeSelf());
    EXPECT_TRUE(popups->DidGoodBought);
    EXPECT_EQ(bought, std::vector<std::string>{"BST_ROW"});
}

TEST_F(BuyGoodPopup, ARefusedPurchaseSaysSoSpendsNothingAndWaitsInIdle) {
    SetCoins(399);
    Core::TaskHandle flow = Offer(IAP::EGoods::BST_ROW);
    const int popupIns = Count("PopupIn");
    Tap(ButtonIn(Popup()->PopupContainer, "Buy"));
    EXPECT_EQ(Popup()->State, BuyGoodState::IDLE);
    EXPECT_TRUE(Shown("NotEnoughCoins"));
    EXPECT_EQ(Count("PopupIn"), popupIns + 1) << "the offer comes up again";
    EXPECT_EQ(run.Economy.Coins(), 399);
    EXPECT_EQ(run.Get(IAP::EGoods::BST_ROW).Count(), 3);
    EXPECT_EQ(Popup()->Wallet->CoinsText->text, "399");
    EXPECT_FALSE(flow.IsDone());
    // With the coins there now, the same offer sells.
    SetCoins(400);
    Tap(ButtonIn(Popup()->PopupContainer, "Buy"));
    Frames(90);
    EXPECT_TRUE(flow.IsDone());
    EXPECT_EQ(run.Economy.Coins(), 0);
    EXPECT_EQ(run.Get(IAP::EGoods::BST_ROW).Count(), 6);
    // Entered again, the note is gone.
    popups->StartTask(popups->BuyGoodFlow(IAP::EGoods::BST_ROW));
    EXPECT_FALSE(Shown("NotEnoughCoins"));
}

// Over a screen: its input holds while the offer is up, however the flow ends.
TEST_F(BuyGoodPopup, TheScreenUnderneathHoldsItsInputForTheFlowsLength) {
    struct Case {
        int coins;
        bool buy, bought;
    };
    for (const Case c : {Case{500, true, true}, Case{500, false, false}}) {
        SCOPED_TRACE(c.buy ? "bought" : "closed");
        SetCoins(c.coins);
        bool held = false, bought = !c.bought;
        Core::TaskHandle flow =
            popups->StartTask(popups->BuyGoodFlowHolding(IAP::EGoods::BST_COL, held, bought));
        EXPECT_TRUE(held);
        Frames(ENTRANCE_FRAMES);
        Tap(ButtonIn(Popup()->PopupContainer, c.buy ? "Buy" : "Close"));
        EXPECT_TRUE(held || flow.IsDone());
        Frames(90);
        ASSERT_TRUE(flow.IsDone());
        EXPECT_FALSE(held);
        EXPECT_EQ(bought, c.bought);
    }
    // Cut short with its owner (the level left under the offer).
    bool held = false, bought = false;
    popups->StartTask(popups->BuyGoodFlowHolding(IAP::EGoods::BST_COL, held, bought));
    Frames(10);
    ASSERT_TRUE(held);
    popups->StopAllTasks();
    EXPECT_FALSE(held);
}

} // namespace
} // namespace Velbo
