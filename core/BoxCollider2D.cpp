/*
 * Tests points against a box and finds its corners. The box stays in the node's local space: the
 * node's transform is undone for a tested point and applied to the corners.
 */
#include "core/BoxCollider2D.h"

#include <cmath>

#include "core/Node.h"

namespace Core {

bool BoxCollider2D::OverlapPoint(Vector3 world) const {
    const Node* n = node();
    if (!n) return false;
    const Vector2 p = n->InverseTransformPoint(world).xy() - offset;
    // Edges count as inside: with size 1 by 1, a local x of 0.5 hits.
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

void BoxCollider2D::GetWorldCorners(Vector3 out[4]) const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 local[4] = {{offset.x - hx, offset.y - hy, 0.f},
                              {offset.x - hx, offset.y + hy, 0.f},
                              {offset.x + hx, offset.y + hy, 0.f},
                              {offset.x + hx, offset.y - hy, 0.f}};
    const Node* n = node();
    for (int i = 0; i < 4; ++i)
        out[i] = n ? n->TransformPoint(local[i]) : local[i];
}

} // namespace Core
