/*
 * Fills and animates the popup that sells one good. PlayEnter sets the texts and pictures and
 * plays the entrance, Refused shows the notice about missing coins, and PlayBought counts the
 * coins down while the pack flies from the button to the picture. Nothing is bought here: the good
 * is only read, and PlayBought is told the balance from before the purchase. The animations are
 * coroutines that advance one step per frame.
 */
#include "flow/MBBuyGoodPopup.h"

#include <string>

#include "core/Node.h"
#include "economy/Good.h"
#include "flow/displays/MBGiftsAssets.h"
#include "flow/displays/MBWallet.h"
#include "ui/Animators.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

namespace {

// A stock can be below zero, so -2 is shown as 0. Without a good the old text stays.
void showOwned(Core::Text* owned, const Good* good) {
    if (owned && good) owned->text = "You have " + std::to_string(std::max(good->Count(), 0));
}

} // namespace

Core::Task MBBuyGoodPopup::PlayEnter(IAP::EGoods eg, const Good* good) {
    ResetBlocker();
    State = EState::ENTER;
    const auto [title, description] = IAP::GetGoodTexts(eg);
    if (Title) Title->text = std::string(title);
    if (Description) Description->text = std::string(description);
    const std::string sprite = GiftSprite(eg);
    if (Picture) Picture->sprite = sprite;
    if (Flight) {
        if (auto* img = Flight->GetComponent<Core::UIImage>()) img->sprite = sprite;
        // Hidden until PlayBought sends it off.
        Flight->SetActive(false);
    }
    if (Price) Price->text = good ? std::to_string(good->CoinsPrice) : std::string();
    if (PackCount) PackCount->text = good ? "x" + std::to_string(good->PackCount) : std::string();
    showOwned(Owned, good);
    if (Wallet) Wallet->SyncToCurrent();
    if (NotEnoughCoins) NotEnoughCoins->SetActive(false);
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    // Reached only once the entrance has finished; until then the state stays ENTER.
    State = EState::IDLE;
}

// Puts the popup straight into its resting look, without playing the entrance.
void MBBuyGoodPopup::ResetToIdle() {
    if (TouchBlockerBlack) TouchBlockerBlack->color.a = Velbo::UI::POPUP_SHADE_ALPHA;
    if (PopupContainer) PopupContainer->localPosition = {};
    State = EState::IDLE;
}

void MBBuyGoodPopup::Refused() {
    if (NotEnoughCoins) NotEnoughCoins->SetActive(true);
    if (Wallet) Wallet->SyncToCurrent();
}

void MBBuyGoodPopup::OnDisable() {
    MBPopup::OnDisable();
    // The popup may be closed in the middle of PlayBought, so the flying pack and a half-swollen
    // picture are put back here for the next opening.
    if (Flight) Flight->SetActive(false);
    if (Picture) Picture->node()->localScale = {1.f, 1.f, 1.f};
}

Core::Task MBBuyGoodPopup::PlayBought(int coinsBefore, const Good* good) {
    if (NotEnoughCoins) NotEnoughCoins->SetActive(false);
    const int coinsAfter = coinsBefore - (good ? good->CoinsPrice : 0);
    auto count = Animators::AnimateNumber(static_cast<float>(coinsBefore), static_cast<float>(coinsAfter),
                                          COUNT_DOWN_SECONDS);
    // Both stay at zero if a widget is missing; the jump then goes nowhere, but the coins still
    // count down.
    Core::Vector3 from{}, to{};
    if (Flight && BuyButton && Picture) {
        const Core::Node* parent = Flight->parent();
        // Local positions are relative to the parent, so both ends of the flight are converted
        // into its space.
        from = parent->InverseTransformPoint(BuyButton->position());
        to = parent->InverseTransformPoint(Picture->node()->position());
        Flight->localPosition = from;
        Flight->localScale = {0.5f, 0.5f, 1.f};
        Flight->SetActive(true);
    }
    // The arc rises by 30% of the height between the two points: 200 units up give 60.
    auto jump = Animators::Jump(from, to, (to.y - from.y) * 0.3f, 1, FLIGHT_SECONDS);
    auto grow = Animators::AnimateNumber(0.5f, 1.f, FLIGHT_SECONDS, Animators::easeOutBack);
    auto all = Animators::RunInParallel({count, jump, grow});
    while (all->Step()) {
        if (Wallet)
            Wallet->AddCoinsText(static_cast<int>(std::lround(count->Current())) - Wallet->DisplayCoins());
        if (Flight) {
            Flight->localPosition = jump->Current();
            Flight->localScale = {grow->Current(), grow->Current(), 1.f};
        }
        co_await Core::NextFrame{};
    }
    // Ends on the wallet's own figure, whatever the animation last showed.
    if (Wallet) Wallet->SyncToCurrent();
    if (Flight) Flight->SetActive(false);
    showOwned(Owned, good);
    // The picture swells as the pack lands in it.
    if (Picture) {
        auto swell = Animators::RunInSequnce(
            {Animators::AnimateNumber(1.f, 1.2f, 0.12f), Animators::AnimateNumber(1.2f, 1.f, 0.12f)});
        while (swell->Step()) {
            Picture->node()->localScale = {swell->Current(), swell->Current(), 1.f};
            co_await Core::NextFrame{};
        }
        // Sets the exact size, so no rounding from the last step remains.
        Picture->node()->localScale = {1.f, 1.f, 1.f};
    }
}

} // namespace Velbo
