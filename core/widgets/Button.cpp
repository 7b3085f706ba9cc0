/*
 * Tests points against a button's hit area and turns the end of a press into a click.
 */
#include "core/widgets/Button.h"

#include "core/BoxCollider2D.h"
#include "core/Node.h"
#include "core/Time.h"
#include "core/widgets/RectTransform.h"

namespace Core {

bool Button::HitTest(Vector3 world) const {
    const Node* n = node();
    if (!n) return false;
    if (const auto* rt = n->GetComponent<RectTransform>()) return rt->ContainsWorldPoint(world);
    if (const auto* box = n->GetComponent<BoxCollider2D>()) return box->OverlapPoint(world);
    return false;
}

bool Button::clicked() const {
    return _clickedFrame >= 0 && _clickedFrame == Time::frameCount();
}

// The press is cleared even when no click follows. The callback runs last, so it already sees the
// new clickCount and clicked().
void Button::Release(bool over) {
    const bool was = _pressed;
    _pressed = false;
    if (!was || !over || !interactable || !isActiveAndEnabled()) return;
    ++clickCount;
    _clickedFrame = Time::frameCount();
    if (onClick) onClick();
}

} // namespace Core
