#pragma once
// The map's daily-bonus button: a timer while the bonus is not ready, an attention pulse once it is.
#include <functional>

#include "core/Component.h"
#include "core/Task.h"
#include "economy/DailyBonusFeature.h"

namespace Core {
class Button;
class Node;
class ParticleSystem;
class Text;
} // namespace Core

namespace Velbo {

class MBDailyBonusBtn : public Core::Component {
  public:
    Core::Button* Button = nullptr;
    Core::Text* TimerText = nullptr;
    Core::Node* TimerContainer = nullptr;
    Core::ParticleSystem* PS = nullptr;
    // Time until the bonus is ready; empty asks the player's daily bonus.
    std::function<TickSpan()> TimeLeft;

    // Called as the map is entered: back to rest, then the once-a-second status check.
    void BeforeEnter();
    bool IsPulsing() const { return !_canOpenC.IsDone(); }

  private:
    TickSpan timeLeft() const;
    Core::Task status();
    Core::Task pulse();

    Core::TaskHandle _canOpenC;
    Core::TaskHandle _status;
};

} // namespace Velbo
