#pragma once
// Item presentation that shows and plays nothing and ends every squash at once: for benchmarks and
// tools that want the rules' cost without any look's timing.
#include "board/IItemPresentation.h"

namespace Velbo {

class SilentItemPresentation final : public IItemPresentation {
  public:
    void PlaySmallWoodExploded(Core::Vector2) override {}
    void PlaySmallWoodExploded(Core::Vector2, ECOLOR) override {}
    void PlayCoconutHit(Core::Vector2) override {}
    void PlaySandcastleHit(Core::Vector2) override {}
    void PlayFAHHit(Core::Vector2) override {}
    void PlaySound(std::string_view) override {}
    AnimationTicket CrushTransform(IVisualHandle&, float, std::function<void()> on_end) override {
        if (on_end) on_end();
        return 0;
    }
    void StopAnimation(AnimationTicket) override {}
};

} // namespace Velbo
