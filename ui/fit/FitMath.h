#pragma once
// Comparisons the fitters use to decide whether what they follow has changed: vectors compare as
// equal below about 1e-5 apart; single widths and heights compare exactly.
#include "core/Math.h"

namespace Core {
class Node;
}

namespace Velbo::UI {

inline bool Approximately(Core::Vector2 a, Core::Vector2 b) {
    const Core::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
inline bool Approximately(Core::Vector3 a, Core::Vector3 b) {
    const Core::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// Local scale that gives the node the world scale `world`, whatever its parents' scales: an axis the
// parents flatten to 0 keeps a local scale of 1 instead of dividing by zero.
void SetWorldScale(Core::Node& node, Core::Vector3 world);

} // namespace Velbo::UI
