#pragma once
// An item presentation for tests: records every call as one line of text and keeps the crush
// animations pending until the test finishes or stops them.
//
// Lines: "PlaySmallWoodExploded 4.5 2.5", "PlaySmallWoodExploded 4.5 2.5 RED", "PlayCoconutHit x y",
// "PlaySandcastleHit x y", "PlayFAHHit x y", "sound <clip>", "CrushTransform <down_dis>",
// "StopAnimation". Coordinates are printed with up to two decimals.
#include <map>
#include <string>
#include <vector>

#include "board/IItemPresentation.h"

namespace Velbo::Testing {

class RecordingPresentation final : public IItemPresentation {
  public:
    void PlaySmallWoodExploded(Core::Vector2 lp) override;
    void PlaySmallWoodExploded(Core::Vector2 lp, ECOLOR clr) override;
    void PlayCoconutHit(Core::Vector2 lp) override;
    void PlaySandcastleHit(Core::Vector2 lp) override;
    void PlayFAHHit(Core::Vector2 lp) override;
    void PlaySound(std::string_view clip) override;
    AnimationTicket CrushTransform(IVisualHandle& visual, float down_dis,
                                   std::function<void()> on_end) override;
    void StopAnimation(AnimationTicket ticket) override;

    // Plays every pending animation out: on_end runs for those whose visual is still in use.
    void FinishAnimations();
    int PendingAnimations() const { return static_cast<int>(_pending.size()); }

    std::vector<std::string> Calls;
    // Only the "sound ..." lines, without the prefix.
    std::vector<std::string> Sounds() const;
    void Clear() { Calls.clear(); }

  private:
    struct Pending {
        IVisualHandle* visual;
        std::function<void()> on_end;
    };
    void effect(std::string_view name, Core::Vector2 lp, std::string_view extra = {});
    AnimationTicket _next = 1;
    std::map<AnimationTicket, Pending> _pending;
};

} // namespace Velbo::Testing
