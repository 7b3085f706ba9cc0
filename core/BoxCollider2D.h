#pragma once
// A 2D box in its node's local space (centre offset, size), for hit tests of world objects.
#include "core/Component.h"
#include "core/Math.h"

namespace Core {

class BoxCollider2D : public Component {
  public:
    Vector2 size{1.f, 1.f};
    Vector2 offset;

    // The world point lies inside the box (through the node's inverse transform).
    bool OverlapPoint(Vector3 world) const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
};

} // namespace Core
