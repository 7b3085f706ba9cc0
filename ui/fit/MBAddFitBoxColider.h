#pragma once
// Keeps a 2D box collider over a rectangle: every frame it compares the target's size delta, world
// position and world scale with the ones it last fitted and, when any differs (by more than about
// 1e-5), sizes the collider to the target's size delta and gives its own object the target's world
// position and world scale (and its own rectangle, if any, that size delta).
#include "core/Component.h"
#include "core/Math.h"

namespace Core {
class BoxCollider2D;
class RectTransform;
} // namespace Core

namespace Core::UI {

class MBAddFitBoxColider : public Component {
  public:
    RectTransform* Target = nullptr;

    void Update() override;

  private:
    BoxCollider2D* _box_collider = nullptr;
    Vector2 last_size{-1.f, -1.f};
    Vector3 last_pos{-1.f, -1.f, 0.f};
    Vector3 last_scale{-1.f, -1.f, 0.f};
};

} // namespace Core::UI
