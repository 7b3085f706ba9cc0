/*
 * Runs the chest popup as one coroutine, PlayEnter, which waits on State, while ButtonClicked
 * moves State on. PlayEnter fades the shade in, waits for the first press, starts one _giftOut
 * task per shown gift and waits until their shared counter _gInAnim is back at zero. It then
 * starts the button's pulse and waits for the second press or the timeout. Bind has to run before
 * PlayEnter, since each flight ends at a place it recorded.
 */
#include "flow/MBChestBonus.h"

#include <algorithm>
#include <string>

#include "core/Node.h"
#include "core/ParticleSystem.h"
#include "core/Time.h"
#include "flow/displays/MBGiftsAssets.h"
#include "ui/Animators.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

using Velbo::UI::Animation::Animators;

void MBChestBonus::Bind() {
    GiftsPos.clear();
    // A null slot still gets an entry, so that GiftsPos[i] keeps belonging to Gifts[i].
    for (MBChestBonusGift* g : Gifts)
        GiftsPos.push_back(g ? g->node()->localPosition : Core::Vector3{});
    ResetBlocker();
}

void MBChestBonus::ButtonClicked() {
    if (State == EState::SHOULD_OPEN) {
        Click();
        State = EState::OPEN;
    } else if (State == EState::SHOULD_COLLECT) {
        Click();
        State = EState::COLLECTED;
    }
}

Core::Task MBChestBonus::_giftOut(MBChestBonusGift* slot, Core::Vector3 rest) {
    ++_gInAnim;
    Core::Node* n = slot->node();
    const Core::Vector3 from = OpenImage ? OpenImage->localPosition : Core::Vector3{};
    n->localPosition = from;
    n->localScale = {0.4f, 0.4f, 1.f};
    n->SetActive(true);
    auto move = Animators::AnimateVecotor(from, rest, GIFT_FLY_SECONDS, Animators::easeOutBounce);
    auto grow = Animators::AnimateNumber(0.4f, 1.f, GIFT_FLY_SECONDS, Animators::easeOutQuad);
    for (bool running = true; running;) {
        co_await Core::NextFrame{};
        // Both animations last GIFT_FLY_SECONDS, so the flight alone decides when the loop ends;
        // the values are still written after the last step, which leaves the slot at its end
        // position.
        running = move->Step();
        grow->Step();
        n->localPosition = move->Current();
        n->localScale = {grow->Current(), grow->Current(), 1.f};
    }
    --_gInAnim;
}

Core::Task MBChestBonus::_pulseButton() {
    if (!PlayButton) co_return;
    Core::Node* n = PlayButton->node();
    // State is looked at only between pulses, so after a press the current pulse and its pause, up
    // to 1.3 seconds, still run out before the scale is put back to 1.
    while (State == EState::SHOULD_COLLECT) {
        auto up = Animators::AnimateNumber(1.f, 1.12f, 0.25f, Animators::easeOutQuad);
        auto down = Animators::AnimateNumber(1.12f, 1.f, 0.45f, Animators::easeOutBounce);
        for (auto* a : {&up, &down})
            for (bool running = true; running;) {
                co_await Core::NextFrame{};
                running = (*a)->Step();
                n->localScale = {(*a)->Current(), (*a)->Current(), 1.f};
            }
        co_await Core::Seconds{0.6f};
    }
    n->localScale = {1.f, 1.f, 1.f};
}

Core::Task MBChestBonus::PlayEnter(std::vector<Gifts::Gift> a_gifts, ChestKind kind) {
    if (Title) Title->text = TitleOf(kind);
    if (PlayButtonText) PlayButtonText->text = "Open";
    if (PlayButton) PlayButton->node()->localScale = {1.f, 1.f, 1.f};
    State = EState::ENTER;
    _gInAnim = 0;
    if (CloseImage) CloseImage->SetActive(true);
    if (OpenImage) OpenImage->SetActive(false);
    for (MBChestBonusGift* g : Gifts)
        if (g) g->node()->SetActive(false);
    ResetBlocker();
    if (TouchBlockerBlack) {
        auto fade = Animators::AnimateColorA(TouchBlockerBlack->color, Velbo::UI::POPUP_SHADE_ALPHA,
                                             Velbo::UI::POPUP_SHADE_SECONDS);
        for (bool running = true; running;) {
            co_await Core::NextFrame{};
            running = fade->Step();
            TouchBlockerBlack->color = fade->Current();
        }
    }
    // Presses during the fade do nothing, because ButtonClicked ignores ENTER.
    State = EState::SHOULD_OPEN;
    const Core::Until opened{[this] { return State == EState::OPEN; }};
    co_await opened;

    if (OpenImage) OpenImage->SetActive(true);
    if (CloseImage) CloseImage->SetActive(false);
    if (OpenBurst) OpenBurst->Play();
    // Five gifts with three slots show three; without Bind, GiftsPos is empty and none are shown.
    const size_t shown = std::min(a_gifts.size(), std::min(Gifts.size(), GiftsPos.size()));
    for (size_t i = 0; i < shown; ++i) {
        MBChestBonusGift* slot = Gifts[i];
        if (!slot) continue;
        if (slot->Img) slot->Img->sprite = GiftSprite(a_gifts[i].EGift);
        if (slot->Text) slot->Text->text = "X" + std::to_string(a_gifts[i].Count);
        StartTask(_giftOut(slot, GiftsPos[i]));
        // No gap follows the last gift: three start at about 0, 0.2 and 0.4 seconds, and the last
        // lands at about 0.9.
        if (i + 1 < shown) co_await Core::Seconds{GIFT_GAP_SECONDS};
    }
    const Core::Until settled{[this] { return _gInAnim == 0; }};
    co_await settled;

    State = EState::SHOULD_COLLECT;
    if (PlayButtonText) PlayButtonText->text = "Collect";
    StartTask(_pulseButton());
    // Whichever comes first: the press or the five seconds.
    const float late = Core::Time::time() + COLLECT_WAIT_SECONDS;
    // The small tolerance lets a frame whose time falls just short of the deadline through
    // rounding end the wait. On the timeout State stays SHOULD_COLLECT.
    const Core::Until collectedOrLate{
        [this, late] { return State == EState::COLLECTED || Core::Time::time() >= late - 1e-4f; }};
    co_await collectedOrLate;
}

} // namespace Velbo
