#include "flow/MBBuyGoodPopup.h"

#include <string>

#include "economy/Good.h"
#include "ui/popups/PopupEntrance.h"

namespace Velbo {

Core::Task MBBuyGoodPopup::PlayEnter(IAP::EGoods eg, const Good* good) {
    ResetBlocker();
    State = EState::ENTER;
    const auto [title, description] = IAP::GetGoodTexts(eg);
    if (Title) Title->text = std::string(title);
    if (Description) Description->text = std::string(description);
    if (Picture) Picture->sprite = "Gift." + std::string(IAP::GoodKey(eg));
    if (Price) Price->text = good ? std::to_string(good->CoinsPrice) : std::string();
    if (PackCount) PackCount->text = good ? "x" + std::to_string(good->PackCount) : std::string();
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
}

void MBBuyGoodPopup::ResetToIdle() {
    if (TouchBlockerBlack) TouchBlockerBlack->color.a = Velbo::UI::POPUP_SHADE_ALPHA;
    if (PopupContainer) PopupContainer->localPosition = {};
    State = EState::IDLE;
}

} // namespace Velbo
