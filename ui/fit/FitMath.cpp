/*
 * Finds the local scale for a wanted world scale by measuring the parents' share first.
 */
#include "ui/fit/FitMath.h"

#include "core/Node.h"

namespace Velbo::UI {

void SetWorldScale(Core::Node& node, Core::Vector3 world) {
    // With the local scale at 1, lossyScale() is the parents' share alone: parents at 2 and a
    // wanted 3 give 1.5.
    node.localScale = {1.f, 1.f, 1.f};
    const Core::Vector3 w = node.lossyScale();
    auto axis = [](float want, float got) { return got == 0.f ? 1.f : want / got; };
    node.localScale = {axis(world.x, w.x), axis(world.y, w.y), axis(world.z, w.z)};
}

} // namespace Velbo::UI
