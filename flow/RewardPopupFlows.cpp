/*
 * Coroutines that show one reward popup, start its entrance as a task on the popup itself, suspend
 * until it is finished and then hide its node. DailyBonus and Streak watch the popup's State,
 * while Chest waits for the entrance task to end.
 */
#include "flow/RewardPopupFlows.h"

#include "core/Node.h"
#include "flow/MBChestBonus.h"
#include "flow/MBDailyBonusPopup.h"
#include "flow/MBPopups.h"
#include "flow/MBRoyalBalastPopup.h"

namespace Velbo::RewardPopupFlows {

namespace {

bool shown(const Core::Component* popup) {
    return popup->node()->activeInHierarchy();
}

} // namespace

Core::Task DailyBonus(MBPopups& popups, std::vector<Gifts::Gift>* collected) {
    // Cleared before the check for a missing popup, so the caller never reads gifts left from an
    // earlier call.
    if (collected) collected->clear();
    MBDailyBonusPopup* p = popups.DailyBonusPopup;
    if (!p) co_return;
    p->node()->SetActive(true);
    p->StartTask(p->PlayEnter());
    const Core::Until closed{[p] {
        return !shown(p) || p->State == DailyBonusState::XClicked ||
               p->State == DailyBonusState::CollectedBonus;
    }};
    co_await closed;
    p->node()->SetActive(false);
    // Copied only when GiftsCollected holds something; otherwise the list stays empty, as cleared
    // at the start.
    if (collected && p->GiftsCollected) *collected = *p->GiftsCollected;
}

Core::Task Chest(MBPopups& popups, std::vector<Gifts::Gift> gifts, ChestKind kind) {
    MBChestBonus* p = popups.ChestBonus;
    if (!p) co_return;
    popups.PlaySound("PopupIn");
    p->node()->SetActive(true);
    // The run belongs to the popup: taking the popup away ends it, and this wait with it.
    Core::TaskHandle run = p->StartTask(p->PlayEnter(std::move(gifts), kind));
    const Core::Until ended{[run] { return run.IsDone(); }};
    co_await ended;
    p->node()->SetActive(false);
}

Core::Task Streak(MBPopups& popups, int fromStage) {
    MBRoyalBalastPopup* p = popups.RoyalBalastPopup;
    if (!p) co_return;
    popups.PlaySound("PopupIn");
    p->node()->SetActive(true);
    p->StartTask(p->PlayEnter(fromStage));
    // Hiding the popup also ends the wait, even if State never reaches CONTINUE.
    const Core::Until continued{[p] { return !shown(p) || p->State == RoyalBalastState::CONTINUE; }};
    co_await continued;
    p->node()->SetActive(false);
}

} // namespace Velbo::RewardPopupFlows
