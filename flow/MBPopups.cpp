#include "flow/MBPopups.h"

#include "core/Node.h"
#include "economy/Good.h"
#include "economy/VBGoodsManager.h"
#include "flow/MBBuyGoodPopup.h"
#include "flow/MBGameSettings.h"
#include "flow/MBLevelLose.h"
#include "flow/MBLevelWon.h"
#include "flow/MBStartGame.h"
#include "game_screen/sound/MBSFX.h"
#include "services/VBAnalytics.h"

namespace Velbo {

MBPopups* MBPopups::Instance = nullptr;

void MBPopups::Awake() {
    Instance = this;
}

void MBPopups::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MBPopups::Init() {
    for (Core::Component* p :
         {static_cast<Core::Component*>(StartGame), static_cast<Core::Component*>(GameSettings),
          static_cast<Core::Component*>(LevelLose), static_cast<Core::Component*>(LevelWon),
          static_cast<Core::Component*>(BuyGoodPopup)})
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

Core::Task MBPopups::BuyGoodFlow(IAP::EGoods eg) {
    DidGoodBought = false;
    Good* good = GoodsManager().Find(IAP::GoodKey(eg));
    if (!BuyGoodPopup || !good) co_return;
    PlaySound("PopupIn");
    BuyGoodPopup->node()->SetActive(true);
    BuyGoodPopup->StartTask(BuyGoodPopup->PlayEnter(eg, good));
    for (;;) {
        const BuyGoodState state = BuyGoodPopup->State;
        if (state == BuyGoodState::BUY_CLICKED) {
            BuyGoodPopup->node()->SetActive(false);
            if (GoodsManager().TryBuyGood(*good)) {
                if (OnBoughtBoost)
                    OnBoughtBoost(good->AnalyticsName);
                else
                    VBAnalytics::Instance().BoughtBoost(good->AnalyticsName);
                DidGoodBought = true;
                co_return;
            }
            // Not enough coins: the offer comes back as it was, ready for another choice.
            PlaySound("PopupIn");
            BuyGoodPopup->node()->SetActive(true);
            BuyGoodPopup->ResetToIdle();
        } else if (state == BuyGoodState::XClicked) {
            BuyGoodPopup->node()->SetActive(false);
            co_return;
        }
        co_await Core::NextFrame{};
    }
}

} // namespace Velbo
