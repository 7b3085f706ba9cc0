/*
 * Runs the shared popup flows as coroutines stepped by the frame. A flow plays its sound,
 * activates the popup's node, starts the entrance as a task on the popup and then polls State
 * until a click shows in it. The popup only records the choice; the flow acts on it and hides the
 * node. Callers learn the outcome from DidGoodBought and InRateUsFlow.
 */
#include "flow/MBPopups.h"

#include "core/Node.h"
#include "economy/Good.h"
#include "economy/RateUsManager.h"
#include "economy/VBGoodsManager.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBGameSettings.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/MBRateUsPopup.h"
#include "flow/MBRoyalBalastPopup.h"
#include "flow/MBStartGame.h"
#include "game_screen/sound/MBSFX.h"
#include "services/VBAnalytics.h"
#include "storage/VBStorage.h"

namespace Velbo {

MBPopups* MBPopups::Instance = nullptr;

void MBPopups::Awake() {
    Instance = this;
}

// Only the registered instance clears the pointer, so destroying an older registry after a newer
// one awoke leaves the newer one in place.
void MBPopups::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MBPopups::Init() {
    for (Core::Component* p :
         {static_cast<Core::Component*>(StartGame), static_cast<Core::Component*>(GameSettings),
          static_cast<Core::Component*>(LevelLose), static_cast<Core::Component*>(LevelWon),
          static_cast<Core::Component*>(BuyGoodPopup), static_cast<Core::Component*>(ChestBonus),
          static_cast<Core::Component*>(DailyBonusPopup), static_cast<Core::Component*>(RateUs),
          static_cast<Core::Component*>(RoyalBalastPopup)})
        if (p && p->node()) p->node()->SetActive(false);
}

void MBPopups::PlaySound(std::string_view clip) const {
    if (Sounds)
        Sounds(clip);
    else if (MBSFX::Instance)
        MBSFX::Instance->Play(clip, MBSFX::PlayParallel::IGNORE);
}

VBGoodsManager& MBPopups::GoodsManager() const {
    return Goods ? *Goods : VBGoodsManager::Instance();
}

RateUsManager& MBPopups::RateUsRule() const {
    return RateUsRules ? *RateUsRules : RateUsManager::Instance();
}

bool MBPopups::TryOpenRateUs() {
    const int opened = OpenedLevel ? OpenedLevel() : VBStorage::Instance().OpenedLevel.Value;
    // The InRateUsFlow test keeps a second flow from starting on the same popup.
    if (!RateUs || InRateUsFlow || !RateUsRule().ShouldAsk(opened)) return false;
    StartTask(RateUsFlow());
    // This is the flag RateUsFlow sets in its first statement, so the answer is true only if the
    // task has begun by the time StartTask returns.
    return InRateUsFlow;
}

Core::Task MBPopups::RateUsFlow() {
    InRateUsFlow = true;
    // However the flow ends (also cut short with this component), the won flow must not wait on.
    struct FlowFlag {
        bool& flag;
        ~FlowFlag() { flag = false; }
    } flowFlag{InRateUsFlow};
    PlaySound("PopupIn");
    RateUs->node()->SetActive(true);
    // Started, not awaited, so polling goes on during the entrance. PlayEnter must replace the
    // previous answer in State by ENTER before the loop reads it.
    RateUs->StartTask(RateUs->PlayEnter());
    for (;;) {
        const RateUsState state = RateUs->State;
        if (state == RateUsState::XClicked) {
            RateUsRule().RequestLater();
            break;
        }
        if (state == RateUsState::RATEUS) {
            RateUsRule().RequestRate(5);
            // The popup stays up half a second after the answer, and InRateUsFlow stays true for
            // that time too.
            co_await Core::Seconds{0.5f};
            break;
        }
        co_await Core::NextFrame{};
    }
    RateUs->node()->SetActive(false);
}

// The references live in the coroutine frame, so the caller's variables must outlast the flow. A
// flow cut short leaves bought as the caller set it.
Core::Task MBPopups::BuyGoodFlowHolding(IAP::EGoods eg, bool& inputHeld, bool& bought) {
    struct Hold {
        bool& held;
        ~Hold() { held = false; }
    } hold{inputHeld};
    inputHeld = true;
    co_await BuyGoodFlow(eg);
    bought = DidGoodBought;
}

Core::Task MBPopups::BuyGoodFlow(IAP::EGoods eg) {
    // Cleared before the early exit, so a missing popup or unknown good does not repeat the last
    // flow's result.
    DidGoodBought = false;
    Good* good = GoodsManager().Find(IAP::GoodKey(eg));
    if (!BuyGoodPopup || !good) co_return;
    PlaySound("PopupIn");
    BuyGoodPopup->node()->SetActive(true);
    BuyGoodPopup->StartTask(BuyGoodPopup->PlayEnter(eg, good));
    for (;;) {
        const BuyGoodState state = BuyGoodPopup->State;
        if (state == BuyGoodState::BUY_CLICKED) {
            // Read before TryBuyGood changes the balance, because PlayBought is given the old
            // figure.
            const int coinsBefore = GoodsManager().Economy().Coins();
            if (GoodsManager().TryBuyGood(*good)) {
                // The purchase shows on the popup (coins down, the pack in), then it goes.
                co_await BuyGoodPopup->PlayBought(coinsBefore, good);
                BuyGoodPopup->node()->SetActive(false);
                if (OnBoughtBoost)
                    OnBoughtBoost(good->AnalyticsName);
                else
                    VBAnalytics::Instance().BoughtBoost(good->AnalyticsName);
                DidGoodBought = true;
                co_return;
            }
            // Not enough coins: the offer comes back, saying so, ready for another choice.
            BuyGoodPopup->node()->SetActive(false);
            PlaySound("PopupIn");
            BuyGoodPopup->node()->SetActive(true);
            // State must leave BUY_CLICKED here, or the next pass would try the same purchase
            // again.
            BuyGoodPopup->ResetToIdle();
            BuyGoodPopup->Refused();
        } else if (state == BuyGoodState::XClicked) {
            BuyGoodPopup->node()->SetActive(false);
            co_return;
        }
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
