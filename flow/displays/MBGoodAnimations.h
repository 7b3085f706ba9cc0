#pragma once
// A gift's picture flying to its counter: it grows at the origin, then jumps to Target while it
// swells and shrinks back, and hides. IsInAnim tells the map which kinds are still flying; a kind
// with no picture here is reported ("ag_id_not_v") and not animated. Disabling the component ends
// every flight and puts the pictures back, hidden.
#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Task.h"
#include "economy/Gifts.h"

namespace Core {
class Node;
}

namespace Velbo {

class MBGoodAnimations : public Core::Component {
  public:
    using EGift = Velbo::Gifts::EGift;
    static constexpr float GROW_SECONDS = 1.f;
    static constexpr float JUMP_SECONDS = 0.5f;
    static constexpr float SWELL_SCALE = 1.2f;

    std::vector<EGift> EGifts;      // the kinds that have a picture...
    std::vector<Core::Node*> Gifts; // ...and their pictures, in the same order
    Core::Node* Target = nullptr;
    float JumpH = 2.f; // in units of Unit local lengths
    float Unit = 1.f;
    // Global error events; empty reports to VBAnalytics.
    std::function<void(std::string_view)> GlobalBug;

    // Frame task: one flight of that kind's picture.
    Core::Task AnimateGift(EGift eGift);
    bool IsInAnim(EGift eGift) const { return _isInAnim.count(eGift) > 0; }

    void OnDisable() override;

  private:
    std::set<EGift> _isInAnim;
};

} // namespace Velbo
