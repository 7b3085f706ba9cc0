#pragma once
// Offers one good for coins: its picture, name, description, pack size and price, a buy button
// and a close button. Only sets State; the buy-good flow of MBPopups takes the coins.
#include "core/Task.h"
#include "core/widgets/Graphic.h"
#include "economy/IAP.h"
#include "ui/popups/MBPopup.h"

namespace Velbo {

class Good;

enum class BuyGoodState : int { ENTER = 0, XClicked = 1, BUY_CLICKED = 2, IDLE = 3 };

class MBBuyGoodPopup : public Velbo::UI::MBPopup<BuyGoodState> {
  public:
    Core::Text* Title = nullptr;
    Core::Text* Description = nullptr;
    Core::Text* Price = nullptr;
    Core::Text* PackCount = nullptr;
    Core::UIImage* Picture = nullptr;

    // Frame task: shows the good and plays the standard entrance; ends in IDLE.
    Core::Task PlayEnter(IAP::EGoods eg, const Good* good);
    void BuyClicked() { Act(EState::BUY_CLICKED); }
    void XClicked() { Act(EState::XClicked); }
    // Back to IDLE, dimmed again, after a purchase the coins did not cover.
    void ResetToIdle();

  protected:
    void BackKey() override { XClicked(); }
};

} // namespace Velbo
