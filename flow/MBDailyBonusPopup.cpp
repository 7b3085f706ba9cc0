/*
 * Shows the bonus cycle as cards and claims the day's gifts through the feature object. PlayEnter
 * picks the claimable or the waiting look, and in the waiting case starts a countdown task that
 * switches the look once the bonus is ready. Both ways out, CollectedBonus and XClicked, work only
 * in IDLE and go through _claim, so GiftsCollected is set before State tells the owner that the
 * popup is done. FillCards has to run first, because Show relies on the day number and gift count
 * that Fill stores.
 */
#include "flow/MBDailyBonusPopup.h"

#include <string>

#include "core/Node.h"
#include "economy/DailyBonusFeature.h"
#include "flow/displays/MBGiftsAssets.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

namespace {
std::string countText(int count) {
    return "X" + std::to_string(count);
}
} // namespace

void MBDailyCard::Fill(int day, const std::vector<Gifts::Gift>& gifts) {
    _day = day;
    _isOnlyOne = gifts.size() < 2;
    // With an empty list the first picture and count keep what they had, and the second pair is
    // hidden.
    if (!gifts.empty()) {
        if (Img) Img->sprite = GiftSprite(gifts[0].EGift);
        if (Count) Count->text = countText(gifts[0].Count);
    }
    if (Img2) {
        Img2->node()->SetActive(!_isOnlyOne);
        if (!_isOnlyOne) Img2->sprite = GiftSprite(gifts[1].EGift);
    }
    if (Count2) {
        Count2->node()->SetActive(!_isOnlyOne);
        if (!_isOnlyOne) Count2->text = countText(gifts[1].Count);
    }
    Show(Look::REGULAR, false);
}

void MBDailyCard::Show(Look look, bool onTop) {
    _look = look;
    if (Check) Check->SetActive(look == Look::COLLECTED);
    const bool glow = look == Look::TODAY;
    if (Ray) Ray->SetActive(glow);
    // The second ray belongs to the second gift, so a card with one gift leaves it off.
    if (Ray2) Ray2->SetActive(glow && !_isOnlyOne);
    if (Title) {
        switch (look) {
        case Look::TODAY:
            Title->text = "Today!";
            break;
        case Look::TOMORROW:
            Title->text = "Tomorrow";
            break;
        default:
            Title->text = "Day " + std::to_string(_day);
            break;
        }
        Title->fontSize = look == Look::TOMORROW ? LONG_TITLE_SIZE : TITLE_SIZE;
    }
    if (Background) {
        // Collected days fade back; the next day stands out.
        const bool next = look == Look::TODAY || look == Look::TOMORROW;
        Background->sprite = next ? "DailyCard.Next" : "DailyCard";
        Background->color.a = look == Look::COLLECTED ? 0.6f : 1.f;
    }
    if (CardCanvas) CardCanvas->sortingOrder = onTop ? SORTING_ON_TOP : SORTING;
}

DailyBonusFeature& MBDailyBonusPopup::feature() const {
    return Feature ? *Feature : DailyBonusFeature::Instance();
}

void MBDailyBonusPopup::FillCards() {
    for (size_t i = 0; i < Cards.size(); ++i)
        if (Cards[i])
            Cards[i]->Fill(static_cast<int>(i) + 1, DailyBonusFeature::GiftsOfCycleDay(static_cast<int>(i)));
}

void MBDailyBonusPopup::_updateState(bool can_collect) {
    if (ClaimButton) ClaimButton->SetActive(can_collect);
    if (ClaimBacking) ClaimBacking->SetActive(can_collect);
    if (NextTime) NextTime->SetActive(!can_collect);
    // Without cards the modulo below would divide by zero.
    if (Cards.empty()) return;
    // With 8 cards and a current day of 10, k is 2: cards 0 and 1 show as collected, card 2 is
    // today's or tomorrow's, and the rest are regular. At day 8, k is 0 and the cycle starts over
    // with no card collected.
    const int k = feature().CurrentDay() % static_cast<int>(Cards.size());
    for (int i = 0; i < static_cast<int>(Cards.size()); ++i) {
        MBDailyCard* card = Cards[static_cast<size_t>(i)];
        if (!card) continue;
        if (i < k)
            card->Show(MBDailyCard::Look::COLLECTED, false);
        else if (i == k)
            card->Show(can_collect ? MBDailyCard::Look::TODAY : MBDailyCard::Look::TOMORROW, can_collect);
        else
            card->Show(MBDailyCard::Look::REGULAR, false);
    }
}

Core::Task MBDailyBonusPopup::_countdown() {
    for (;;) {
        if (!feature().CanCollect()) {
            if (TimeText) TimeText->text = DailyBonusFeature::NiceTimeString(feature().TimeLeft());
        } else {
            // The bonus became ready while the popup was open: the claim button replaces the time,
            // and the task ends as there is nothing left to count.
            _updateState(true);
            co_return;
        }
        co_await Core::Seconds{1.f};
    }
}

Core::Task MBDailyBonusPopup::PlayEnter() {
    ResetBlocker();
    GiftsCollected.reset();
    // The popup can be entered again, so a countdown from an earlier entrance is stopped before a
    // new one may start.
    _timer.Stop();
    const bool ready = feature().CanCollect();
    if (!ready) _timer = StartTask(_countdown());
    _updateState(ready);
    State = EState::ENTER;
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
}

void MBDailyBonusPopup::_claim() {
    GiftsCollected = feature().TryCollectGifts();
}

void MBDailyBonusPopup::CollectedBonus() {
    if (State != EState::IDLE) return;
    Click();
    // Claim before changing State: whoever reacts to State reads GiftsCollected.
    _claim();
    State = EState::CollectedBonus;
}

void MBDailyBonusPopup::XClicked() {
    if (State != EState::IDLE) return;
    Click();
    _claim();
    State = EState::XClicked;
}

} // namespace Velbo
