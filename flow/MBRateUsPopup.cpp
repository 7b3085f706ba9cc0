/*
 * Plays the standard entrance with State at ENTER, then opens the popup with IDLE.
 */
#include "flow/MBRateUsPopup.h"

#include "ui/popups/PopupEntrance.h"

namespace Velbo {

Core::Task MBRateUsPopup::PlayEnter() {
    ResetBlocker();
    State = EState::ENTER;
    co_await Velbo::UI::StandardEntrance(TouchBlockerBlack, PopupContainer);
    State = EState::IDLE;
}

} // namespace Velbo
