/*
 * Compares the parent's rectangle with Content to get a scale, then stretches the root by the
 * inverse, so that scaled down it covers the parent again.
 */
#include "ui/popups/PopupFit.h"

#include <algorithm>
#include <cmath>

#include "core/Node.h"
#include "core/widgets/RectTransform.h"

namespace Velbo::UI {

namespace {
const Core::RectTransform* ParentRect(const Core::Node* n) {
    const Core::Node* parent = n ? n->parent() : nullptr;
    return parent ? parent->GetComponent<Core::RectTransform>() : nullptr;
}
bool Near(Core::Vector2 a, Core::Vector2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}
} // namespace

float PopupFit::Scale() const {
    const Core::RectTransform* parent = ParentRect(node());
    if (!parent || Content.x <= 0.f || Content.y <= 0.f) return 1.f;
    const Core::Vector2 room = parent->rect().size();
    // For a 1152 x 720 room and 500 x 870 content: min(1, 1128 / 500, 696 / 870) = 0.8.
    const float s = std::min({1.f, (room.x - 2.f * MARGIN) / Content.x, (room.y - 2.f * MARGIN) / Content.y});
    // A screen too small for anything keeps a visible popup rather than none.
    return std::max(s, 0.1f);
}

void PopupFit::Apply() {
    Core::Node* n = node();
    auto* rt = n ? n->GetComponent<Core::RectTransform>() : nullptr;
    const Core::RectTransform* parent = ParentRect(n);
    if (!rt || !parent) return;
    const float s = Scale();
    const Core::Vector2 room = parent->rect().size();
    // Half of the extra size goes to each side. At scale 0.8 a 1152 x 720 room grows by 144 and 90
    // per side to 1440 x 900, which times 0.8 is 1152 x 720 again.
    const Core::Vector2 grow = room * ((1.f / s - 1.f) * 0.5f);
    const Core::Vector2 low{-grow.x, -grow.y};
    // Written only when it changes: an idle screen stays unchanged.
    const bool stretched =
        rt->anchorMin == Core::Vector2{0.f, 0.f} && rt->anchorMax == Core::Vector2{1.f, 1.f};
    if (n->localScale.x == s && n->localScale.y == s && stretched && Near(rt->offsetMin(), low) &&
        Near(rt->offsetMax(), grow))
        return;
    rt->Stretch(low, grow);
    n->localScale = {s, s, 1.f};
}

} // namespace Velbo::UI
