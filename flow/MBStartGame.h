#pragma once
// The pre-level popup: the level number, the winning streak's crown, the level's goals and the three
// pre-level boosts to tick. It starts nothing: its owner (the map's play flow or the lost flow) reads State
// and reacts to PLAY_CLICKED and XClicked. The choice lives in SUBoost, not in the popup, so it survives
// closing.
#include "core/Task.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "economy/IAP.h"
#include "level/Level.h"
#include "ui/popups/MBPopup.h"
#include <functional>
#include <map>
#include <vector>

namespace Velbo {

class Good;
class MBPopups;
class VBGoodsManager;

// One boost slot: tick mark or stock count ("+" when none is owned) over its button.
class MBStartBoost : public Core::Component {
  public:
    Core::Node* VImage = nullptr;
    Core::Text* Count = nullptr;
    Core::Button* STBstBUtton = nullptr;
    IAP::EGoods EGood = IAP::EGoods::SU_BST_ROCKET;
    Velbo::Good* Good = nullptr;

    void SetEGood(IAP::EGoods egood, VBGoodsManager& goods);
    void UpdateCount();
    bool IsChecked() const { return _isChekced; }
    void SetChecked(bool checked);

  private:
    bool _isChekced = false;
};

enum class StartGameState : int {
    ENTER = 0,
    PLAY_CLICKED = 1,
    XClicked = 2,
    ON_SHOP = 3,
    ON_SHOP_FINISH = 4,
    IDLE = 5
};

class MBStartGame : public Velbo::UI::MBPopup<StartGameState> {
  public:
    enum class EPopupType : int { MAP = 0, FAILED = 1 };

    // BlackBG is the dimmer (TouchBlockerBlack); TouchBlocker catches taps behind the panel.
    Core::Node* TouchBlocker = nullptr;
    Core::Text* Title = nullptr;
    Core::Text* GoBtnText = nullptr;
    MBStartBoost* RocketBoost = nullptr;
    MBStartBoost* BombBoost = nullptr;
    MBStartBoost* ColorballBoost = nullptr;
    std::vector<Core::Node*> RBCrowns; // one per streak stage
    // The goals row: an icon with its count per goal, centred, GoalSpacing apart; the row hides
    // for a level without goals (or none known).
    struct GoalSlot {
        Core::UIImage* Icon = nullptr;
        Core::Text* Count = nullptr;
    };
    std::vector<GoalSlot> Goals;
    Core::Node* GoalsRow = nullptr;
    float GoalSpacing = 84.f;
    // The row's height in the panel: under the crown, or up in its place when none shows.
    float GoalsY = 112.f, GoalsYWithoutCrown = 160.f;
    // The goals of a level by its number; empty: none shown.
    std::function<std::vector<Velbo::Goal>(int level)> LevelGoals;

    // The boosts chosen for the next level; DataCenter's unless a test gives its own.
    std::map<IAP::EGoods, bool>* SUBoost = nullptr;
    // The streak's local stage while it is open, else 0; empty: no streak.
    std::function<int()> StreakStage;
    MBPopups* Popups = nullptr;

    bool DidSpendCoins = false;

    // Binds the boosts to their goods and buttons; called once the popup is built.
    void Bind(MBPopups& popups);
    void SetData(int lvl_idx, EPopupType ePopupType);
    int LevelIdx() const { return _lvl_idx; }
    EPopupType PopupType() const { return _ePopupType; }

    // Frame task: refreshes the popup and plays its entrance; ends in IDLE.
    Core::Task Play();
    void PlayClicked() { Act(EState::PLAY_CLICKED); }
    void XClicked() { Act(EState::XClicked); }
    void BoostClicked(MBStartBoost& boost);

    // Closed in the middle of a purchase (its owner's scene going away): the offer goes with it.
    void OnDisable() override;

  protected:
    void BackKey() override { XClicked(); }

  private:
    std::map<IAP::EGoods, bool>& Chosen();
    void refreshBoost(MBStartBoost& boost);
    void showGoals(bool crownShown);
    Core::Task buyBoost(MBStartBoost* boost);
    std::vector<MBStartBoost*> boosts() const;

    int _lvl_idx = 1;
    EPopupType _ePopupType = EPopupType::MAP;
};

} // namespace Velbo
