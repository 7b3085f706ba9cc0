#pragma once
// Holds the game's popups and runs the flows that several screens share (buying a good). The
// popups are built in code (BuildPopups, PopupsScene.h); a popup missing from the registry is
// simply not there (its flows end at once).
#include "core/Component.h"
#include "core/Task.h"
#include "economy/IAP.h"
#include <functional>
#include <string_view>

namespace Velbo {

class MBBuyGoodPopup;
class MBGameSettings;
class MBLevelLose;
class MBLevelWon;
class MBStartGame;
class VBGoodsManager;

class MBPopups : public Core::Component {
  public:
    static MBPopups* Instance;

    MBStartGame* StartGame = nullptr;
    MBGameSettings* GameSettings = nullptr;
    MBLevelLose* LevelLose = nullptr;
    MBLevelWon* LevelWon = nullptr;
    MBBuyGoodPopup* BuyGoodPopup = nullptr;

    // Where goods are bought; the player's goods unless a test gives its own.
    VBGoodsManager* Goods = nullptr;
    // Plays a clip ("Click", "PopupIn"); empty plays through MBSFX::Instance when there is one.
    std::function<void(std::string_view)> Sounds;
    // Told the good's analytics name after each purchase; empty reports to VBAnalytics.
    std::function<void(std::string_view)> OnBoughtBoost;

    bool DidGoodBought = false; // the last buy-good flow ended with the good bought

    void Awake() override;
    void OnDestroy() override;

    // Deactivates every registered popup; called once at main-scene start.
    void Init();
    // Frame task: offers eg for coins until it is bought or the popup is closed.
    Core::Task BuyGoodFlow(IAP::EGoods eg);
    void PlaySound(std::string_view clip) const;
    VBGoodsManager& GoodsManager() const;
};

} // namespace Velbo
