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

namespace Velbo::UI {

class MBAddFitBoxColider : public Core::Component {
  public:
    Core::RectTransform* Target = nullptr;

    void Update() override;

  private:
    Core::BoxCollider2D* _box_collider = nullptr;
    Core::Vector2 last_size{-1.f, -1.f};
    Core::Vector3 last_pos{-1.f, -1.f, 0.f};
    Core::Vector3 last_scale{-1.f, -1.f, 0.f};
};

} // namespace Velbo::UI
