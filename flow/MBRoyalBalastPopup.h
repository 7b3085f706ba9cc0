#pragma once
// The winning streak popup, shown on the map after a win that reached a new stage: the stage bar
// fills from the previous stage to the new one while that stage's crown and prize swell, flash and
// settle. Continue, the close button and the back key only set CONTINUE; the map waits for it.
#include <array>
#include <vector>

#include "core/Task.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/Slider.h"
#include "ui/popups/MBPopup.h"

namespace Core {
class ParticleSystem;
}

namespace Velbo {

enum class RoyalBalastState : int { ENTER = 0, IDLE = 1, CONTINUE = 2 };

class MBRoyalBalastPopup : public Velbo::UI::MBPopup<RoyalBalastState> {
  public:
    static constexpr float STAGE_SECONDS = 1.f;
    static constexpr float STAGE_SCALE = 1.2f;

    Core::Slider* sldStage = nullptr;
    // The bar at stages 0..3: each stage fills it to the middle of its third, under its crown, so
    // the three crowns stand evenly over the bar's width.
    std::array<float, 4> StagesValus{0.f, 1.f / 6.f, 0.5f, 5.f / 6.f};
    std::vector<Core::Node*> GOCrowns; // stages 1..3
    std::vector<Core::Node*> GOPrizes; // stages 1..3
    Core::Node* Flash = nullptr;       // the glow that bursts behind the reached stage
    Core::ParticleSystem* Ps = nullptr;
    Core::Text* StageText = nullptr; // names the stage reached

    // Frame task: the bar at `fromSatge`, the entrance, then IDLE and the step to fromSatge + 1.
    Core::Task PlayEnter(int fromSatge);
    void ContinueClicked() { Act(EState::CONTINUE); }
    void XClicked() { Act(EState::CONTINUE); }
    // The stage whose animation ran last (0 before any).
    int ShownStage() const { return _shown; }

  protected:
    void BackKey() override { XClicked(); }

  private:
    Core::Task _stageAnim(int from, int to);
    float stageValue(int stage) const;
    Core::Node* stageNode(const std::vector<Core::Node*>& nodes, int stage) const;

    int _shown = 0;
};

} // namespace Velbo
