/*
 * Polls a followed rectangle and copies its geometry onto this object and its collider. Update
 * reads the target's three values, compares them with the last fitted ones, writes only on a
 * difference and then stores them for the next frame.
 */
#include "ui/fit/MBAddFitBoxColider.h"

#include "core/BoxCollider2D.h"
#include "core/Node.h"
#include "core/widgets/RectTransform.h"
#include "ui/fit/FitMath.h"

namespace Velbo::UI {

void MBAddFitBoxColider::Update() {
    if (!Target || !Target->node()) return;
    if (!_box_collider) _box_collider = node()->GetComponent<Core::BoxCollider2D>();
    // Reached only with a valid target, so an object without one gains no collider.
    if (!_box_collider) _box_collider = node()->AddComponent<Core::BoxCollider2D>();
    const Core::Node& target = *Target->node();
    const Core::Vector2 size = Target->sizeDelta;
    const Core::Vector3 pos = target.position();
    const Core::Vector3 scale = target.lossyScale();
    // The -1 starting values match no ordinary rectangle, so the first frame with a target fits.
    if (Approximately(size, last_size) && Approximately(pos, last_pos) && Approximately(scale, last_scale))
        return;
    _box_collider->size = size;
    node()->SetPosition(pos);
    SetWorldScale(*node(), scale);
    last_size = size;
    last_pos = pos;
    last_scale = scale;
    if (auto* own = node()->GetComponent<Core::RectTransform>()) own->sizeDelta = size;
}

} // namespace Velbo::UI
