#pragma once
// The placement of a rectangle inside its parent's rectangle: anchors (fractions of the parent),
// offsets of its corners from the anchors, a pivot (the point the node's position stands for).
// Both rectangles are taken as centred on their node's origin when the pivot is (0.5, 0.5).
//
// Changing the anchors keeps the offsets (and so the anchored position and the size delta), as
// scene rectangles do; the rectangle itself moves with its anchors.
#include "core/Math.h"

namespace Core {
class Node;
}

namespace Velbo {

class LayoutRect {
  public:
    Core::Vector2 anchorMin{0.5f, 0.5f};
    Core::Vector2 anchorMax{0.5f, 0.5f};
    Core::Vector2 offsetMin;
    Core::Vector2 offsetMax;
    Core::Vector2 pivot{0.5f, 0.5f};

    void SetAnchors(Core::Vector2 min, Core::Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    Core::Vector2 sizeDelta() const { return offsetMax - offsetMin; }
    // Sets the size delta keeping the anchored position.
    void SetSizeDelta(Core::Vector2 size);

    // The rectangle's corners in its parent's space, for a parent rectangle of parentSize centred
    // on the parent's origin.
    Core::Vector2 Min(Core::Vector2 parentSize) const;
    Core::Vector2 Max(Core::Vector2 parentSize) const;
    Core::Vector2 Size(Core::Vector2 parentSize) const { return Max(parentSize) - Min(parentSize); }
    // Where the pivot lies in the parent's space.
    Core::Vector2 PivotPosition(Core::Vector2 parentSize) const;
    // Puts node's local x and y on the pivot; z is kept.
    void Place(Core::Node& node, Core::Vector2 parentSize) const;
};

} // namespace Velbo
