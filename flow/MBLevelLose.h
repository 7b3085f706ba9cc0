#pragma once
// The out-of-moves popup: five more moves for coins ("Play On" with the price), a look at the
// board behind it ("Tap Here\nTo See The Board": the popup steps aside, a tap brings it back), and
// giving up, which with a winning streak running first asks to confirm, showing the crown that
// would be lost. It starts its own entrance when enabled and is reset when disabled, so every offer
// begins with the offer panel shown. The game screen's lost flow reads State and takes the coins.
#include <functional>
#include <string>
#include <vector>

#include "core/Task.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "game_screen/flows/LevelEndSeams.h"
#include "ui/popups/MBPopup.h"

namespace Velbo {

// The confirmation panel: the crown of the streak stage that giving up would lose.
class MBAYS : public Core::Component {
  public:
    std::vector<Core::Node*> GOCrowns; // one per streak stage

    void UpdateState(int rb_stage);
};

enum class LevelLoseState : int { ENTER = 0, IDLE = 1, CONTINUE_CLICKED = 2, AYS = 3, QUIT = 4 };

class MBLevelLose : public Velbo::UI::MBPopup<LevelLoseState> {
  public:
    std::string TapToSee = "Tap Here\nTo See The Board";
    std::string TapToReturn = "Tap To Return";
    Core::Button* ReturnToPopup = nullptr;
    Core::Button* ShowBoard = nullptr;
    Core::Text* TapHere = nullptr;
    Core::Text* CoinsCount = nullptr;
    Core::Text* AysCoinsCount = nullptr; // the same price on the confirmation's continue
    Core::Node* Plus5Moves = nullptr;
    Core::Node* Ays = nullptr;
    MBAYS* AYSmb = nullptr;
    Core::Graphic* GameBlackWindow = nullptr;
    // Shown on the offer when the balance does not cover the price.
    Core::Node* NotEnoughCoins = nullptr;
    // The balance; empty: the player's.
    std::function<int()> Balance;
    // The streak's local stage while it is open, else 0; empty: no streak.
    std::function<int()> StreakStage;
    // BlackBG is the dimmer, TouchBlockerBlack.

    MBLevelLose() : _seam(*this) {}

    void SetData(int mm_cost);
    void ContinueClicked();
    void XClicked();
    void TapHereClicked();
    bool ShowingBoard() const { return _showBoard; }

    // The look between offers: the hint says TapToSee, the dimmer is clear, the board view is off.
    // Done when the popup is built and each time it is disabled.
    void ResetView();
    void OnEnable() override;
    void OnDisable() override;

    // The game screen's view of this popup.
    ILevelLosePopup& Seam() { return _seam; }

  protected:
    void BackKey() override;

  private:
    Core::Task playEnter();
    void showNote();

    bool _showBoard = false;
    int _price = 0;

    struct LoseSeam final : ILevelLosePopup {
        explicit LoseSeam(MBLevelLose& p) : popup(p) {}
        void SetData(int mm_cost) override { popup.SetData(mm_cost); }
        void Show() override;
        void Hide() override;
        State GetState() const override;
        MBLevelLose& popup;
    };
    LoseSeam _seam;
};

} // namespace Velbo
