/*
 * Resolves anchors and offsets against a parent size into corners, and those into the pivot point
 * written to a node. Nothing is cached, so a changed rectangle moves its node only at the next
 * Place.
 */
#include "game_screen/layout/LayoutRect.h"

#include "core/Node.h"

namespace Velbo {

namespace {
Core::Vector2 Mul(Core::Vector2 a, Core::Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

void LayoutRect::SetSizeDelta(Core::Vector2 size) {
    // Read before the offsets change: offsets -1 and 3 with pivot 0.5 give 1, and size 2 then
    // gives 0 and 2.
    const Core::Vector2 anchored = offsetMin + Mul(sizeDelta(), pivot);
    offsetMin = anchored - Mul(size, pivot);
    offsetMax = anchored + Mul(size, Core::Vector2{1.f - pivot.x, 1.f - pivot.y});
}

Core::Vector2 LayoutRect::Min(Core::Vector2 parentSize) const {
    return parentSize * -0.5f + Mul(anchorMin, parentSize) + offsetMin;
}

Core::Vector2 LayoutRect::Max(Core::Vector2 parentSize) const {
    return parentSize * -0.5f + Mul(anchorMax, parentSize) + offsetMax;
}

Core::Vector2 LayoutRect::PivotPosition(Core::Vector2 parentSize) const {
    const Core::Vector2 min = Min(parentSize);
    return min + Mul(Max(parentSize) - min, pivot);
}

void LayoutRect::Place(Core::Node& node, Core::Vector2 parentSize) const {
    const Core::Vector2 p = PivotPosition(parentSize);
    node.localPosition = {p.x, p.y, node.localPosition.z};
}

} // namespace Velbo
