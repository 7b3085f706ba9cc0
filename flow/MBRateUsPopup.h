#pragma once
// The rate-us prompt: rate (five stars) or close. It only sets State; MBPopups' rate-us flow reads it
// and stores the answer.
#include <vector>

#include "core/Task.h"
#include "ui/popups/MBPopup.h"

namespace Velbo {

enum class RateUsState : int { ENTER = 0, XClicked = 1, RATEUS = 2, IDLE = 3 };

class MBRateUsPopup : public Velbo::UI::MBPopup<RateUsState> {
  public:
    // Frame task: the standard entrance; ends in IDLE.
    Core::Task PlayEnter();
    void RateUsClicked() { Act(EState::RATEUS); }
    void XClicked() { Act(EState::XClicked); }

  protected:
    void BackKey() override { XClicked(); }
};

} // namespace Velbo
