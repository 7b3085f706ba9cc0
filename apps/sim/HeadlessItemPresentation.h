#pragma once
// What items play by themselves, without a window: effects and sounds are dropped, but the squash
// animation still runs its real length on a scratch transform, so anything waiting on its end
// happens on the same frame as on screen.
#include <cstdint>
#include <map>
#include <memory>

#include "board/IItemPresentation.h"
#include "core/Task.h"

namespace Core {
class Component;
class Node;
} // namespace Core

namespace Velbo::Sim {

class HeadlessItemPresentation final : public IItemPresentation {
  public:
    // Animations run as frame tasks of owner.
    // Out of line: the map below holds nodes, complete only in the source file.
    explicit HeadlessItemPresentation(Core::Component* owner);
    ~HeadlessItemPresentation() override;

    void PlaySmallWoodExploded(Core::Vector2) override {}
    void PlaySmallWoodExploded(Core::Vector2, ECOLOR) override {}
    void PlayCoconutHit(Core::Vector2) override {}
    void PlaySandcastleHit(Core::Vector2) override {}
    void PlayFAHHit(Core::Vector2) override {}
    void PlaySound(std::string_view) override {}

    AnimationTicket CrushTransform(IVisualHandle& visual, float down_dis,
                                   std::function<void()> on_end) override;
    void StopAnimation(AnimationTicket ticket) override;

  private:
    Core::Task crush(AnimationTicket ticket, float down_dis);

    struct Running {
        std::unique_ptr<Core::Node> node;
        std::function<void()> onEnd;
        Core::TaskHandle task;
    };
    Core::Component* _owner;
    std::map<AnimationTicket, Running> _running;
    AnimationTicket _next = 1;
};

} // namespace Velbo::Sim
