/*
 * Computes rectangles from anchors, pivot and the parent's rectangle, and keeps node positions in
 * step with them. Sizes are worked out on demand up the parent chain, while positions are written
 * to the node by Sync. SyncLayout runs Sync over the active nodes of the scene.
 */
#include "core/widgets/RectTransform.h"

#include "core/Engine.h"
#include "core/Node.h"

namespace Core {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Mix(Vector2 a, Vector2 b, Vector2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}
} // namespace

RectTransform* RectTransform::parentRect() const {
    const Node* n = node();
    return n && n->parent() ? n->parent()->GetComponent<RectTransform>() : nullptr;
}

// The anchors' share of the parent's size is added to sizeDelta. With anchors 0 to 1, a parent 200
// wide and a sizeDelta of -20, the width is 180; a pivot of 0.5 puts the left edge at -90.
Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const RectTransform* p = parentRect()) size += Mul(anchorMax - anchorMin, p->rect().size());
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const Rect pr = p->rect();
    return Vector2{pr.x, pr.y} + Mul(Mix(anchorMin, anchorMax, pivot), pr.size());
}

void RectTransform::Sync() {
    Node* n = node();
    if (!n) return;
    const Vector2 ref = AnchorReference();
    const Vector2 local = n->localPosition.xy();
    // Moved directly since the last sync: the move wins and becomes the anchored position.
    if (_placed && !(local == _written)) anchoredPosition = local - ref;
    // Added to a node that was placed already and has no layout above it: it stays where it is.
    if (!_placed && !parentRect()) anchoredPosition = local;
    // Remembered exactly as written, so the next Sync can tell a direct move by plain comparison.
    _written = ref + anchoredPosition;
    n->localPosition.x = _written.x;
    n->localPosition.y = _written.y;
    _placed = true;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2{1.f - pivot.x, 1.f - pivot.y});
}

// Moves the lower corner and keeps the upper one: with pivot 0.5, raising it by 10 takes 10 off
// the size and shifts the position by 5.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Mul(d, Vector2{1.f - pivot.x, 1.f - pivot.y});
    Sync();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Mul(d, pivot);
    Sync();
}

void RectTransform::Stretch(Vector2 min, Vector2 max) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    // Corners relative to the anchors: size = max - min, pivot placed between them.
    sizeDelta = max - min;
    // Insets of 10 on both sides mean min 10 and max -10: the size is -20 and, with pivot 0.5, the
    // position 0.
    anchoredPosition = min + Mul(sizeDelta, pivot);
    Sync();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    const Node* n = node();
    const Vector3 local[4] = {
        {r.x, r.y, 0.f}, {r.x, r.yMax(), 0.f}, {r.xMax(), r.yMax(), 0.f}, {r.xMax(), r.y, 0.f}};
    for (int i = 0; i < 4; ++i)
        out[i] = n ? n->TransformPoint(local[i]) : local[i];
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    const Node* n = node();
    if (!n) return false;
    return rect().Contains(n->InverseTransformPoint(world).xy());
}

namespace {
void SyncTree(Node* n) {
    if (!n->activeSelf()) return;
    for (const auto& c : n->components())
        if (auto* rt = dynamic_cast<RectTransform*>(c.get())) rt->Sync();
    for (Node* ch : n->children())
        SyncTree(ch);
}
} // namespace

void SyncLayout(const Engine& engine) {
    // Roots that have a parent are skipped here.
    for (Node* r : engine.roots())
        if (!r->parent()) SyncTree(r);
}

} // namespace Core
