#pragma once
// Holds the game's popups and runs the flows that several screens share (buying a good, the
// rate-us prompt). The
// popups are built in code (BuildPopups, PopupsScene.h); a popup missing from the registry is
// simply not there (its flows end at once).
#include "core/Component.h"
#include "core/Task.h"
#include "economy/IAP.h"
#include <functional>
#include <string_view>

namespace Velbo {

class MBBuyGoodPopup;
class MBChestBonus;
class MBDailyBonusPopup;
class MBGameSettings;
class MBLevelLose;
class MBLevelWon;
class MBRateUsPopup;
class MBRoyalBalastPopup;
class MBStartGame;
class RateUsManager;
class VBGoodsManager;

class MBPopups : public Core::Component {
  public:
    static MBPopups* Instance;

    MBStartGame* StartGame = nullptr;
    MBGameSettings* GameSettings = nullptr;
    MBLevelLose* LevelLose = nullptr;
    MBLevelWon* LevelWon = nullptr;
    MBBuyGoodPopup* BuyGoodPopup = nullptr;
    MBChestBonus* ChestBonus = nullptr;
    MBDailyBonusPopup* DailyBonusPopup = nullptr;
    MBRateUsPopup* RateUs = nullptr;
    MBRoyalBalastPopup* RoyalBalastPopup = nullptr;

    // Where goods are bought; the player's goods unless a test gives its own.
    VBGoodsManager* Goods = nullptr;
    // Plays a clip ("Click", "PopupIn"); empty plays through MBSFX::Instance when there is one.
    std::function<void(std::string_view)> Sounds;
    // Told the good's analytics name after each purchase; empty reports to VBAnalytics.
    std::function<void(std::string_view)> OnBoughtBoost;

    // The rate-us rule and the opened level it asks about; the player's unless a test gives its own.
    RateUsManager* RateUsRules = nullptr;
    std::function<int()> OpenedLevel;

    bool DidGoodBought = false; // the last buy-good flow ended with the good bought
    bool InRateUsFlow = false;  // the rate-us flow is running

    void Awake() override;
    void OnDestroy() override;

    // Deactivates every registered popup; called once at main-scene start.
    void Init();
    // Frame task: offers eg for coins until it is bought or the popup is closed.
    Core::Task BuyGoodFlow(IAP::EGoods eg);
    // The same over a screen whose own input must hold meanwhile (the popup's dimmer is no button,
    // so a tap on it would reach the board): inputHeld is set for the flow's length, also when it
    // is cut short; bought tells the outcome.
    Core::Task BuyGoodFlowHolding(IAP::EGoods eg, bool& inputHeld, bool& bought);
    // After a win: starts the rate-us flow when it is due (past level 20, online, not answered or
    // "later" long enough ago) and answers whether it started. InRateUsFlow is true while it runs.
    bool TryOpenRateUs();
    void PlaySound(std::string_view clip) const;
    VBGoodsManager& GoodsManager() const;
    RateUsManager& RateUsRule() const;

  private:
    Core::Task RateUsFlow();
};

} // namespace Velbo
