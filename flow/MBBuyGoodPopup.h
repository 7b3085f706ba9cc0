#pragma once
// Offers one good for coins: its picture, name, description, pack size, how many the player has,
// the player's coins and the price, a buy button and a close button. Only sets State; the buy-good
// flow of MBPopups takes the coins, then lets the popup show the purchase (PlayBought: the coins
// counting down, the pack flying to the picture) or say that the coins fell short (Refused).
#include "core/Task.h"
#include "core/widgets/Graphic.h"
#include "economy/IAP.h"
#include "ui/popups/MBPopup.h"

namespace Velbo {

class Good;
class MBWallet;

enum class BuyGoodState : int { ENTER = 0, XClicked = 1, BUY_CLICKED = 2, IDLE = 3 };

class MBBuyGoodPopup : public Velbo::UI::MBPopup<BuyGoodState> {
  public:
    Core::Text* Title = nullptr;
    Core::Text* Description = nullptr;
    Core::Text* Price = nullptr;
    Core::Text* PackCount = nullptr;
    Core::UIImage* Picture = nullptr;
    Core::Text* Owned = nullptr;          // "You have N"
    MBWallet* Wallet = nullptr;           // the player's coins
    Core::Node* NotEnoughCoins = nullptr; // shown after a refused purchase
    Core::Node* Flight = nullptr;         // the pack's picture flying from the buy button
    Core::Node* BuyButton = nullptr;

    static constexpr float COUNT_DOWN_SECONDS = 0.4f;
    static constexpr float FLIGHT_SECONDS = 0.5f;

    // Frame task: shows the good and plays the standard entrance; ends in IDLE.
    Core::Task PlayEnter(IAP::EGoods eg, const Good* good);
    void BuyClicked() { Act(EState::BUY_CLICKED); }
    void XClicked() { Act(EState::XClicked); }
    // Back to IDLE, dimmed again, after a purchase the coins did not cover.
    void ResetToIdle();
    // The purchase was refused: says so (until the popup is entered again).
    void Refused();
    // Frame task, once bought: the coins shown count down from `coinsBefore` to the balance and the
    // pack flies from the buy button to the picture, then the stock shown grows.
    Core::Task PlayBought(int coinsBefore, const Good* good);
    void OnDisable() override;

  protected:
    void BackKey() override { XClicked(); }
};

} // namespace Velbo
