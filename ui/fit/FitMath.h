#pragma once
// Comparisons the fitters use to decide whether what they follow has changed: vectors compare as
// equal below about 1e-5 apart; single widths and heights compare exactly.
#include "core/Math.h"

namespace Core {
class Node;
}

namespace Core::UI {

inline bool Approximately(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
inline bool Approximately(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// Local scale that gives the node the world scale `world`, whatever its parents' scales: an axis the
// parents flatten to 0 keeps a local scale of 1 instead of dividing by zero.
void SetWorldScale(Node& node, Vector3 world);

} // namespace Core::UI
