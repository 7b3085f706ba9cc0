/*
 * Keeps the list of enabled popups and moves one focus ring per popup among its buttons.
 * HandleKeys turns keys into Move and Press; Move rebuilds the order on every call, so buttons
 * shown, hidden or disabled since the last key are taken into account.
 */
#include "ui/popups/PopupFocus.h"

#include <algorithm>
#include <cmath>

#include "core/Input.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"
#include "ui/popups/MBPopup.h"

namespace Velbo::UI {

namespace {

std::vector<MBPopupBase*>& open() {
    static std::vector<MBPopupBase*> popups;
    return popups;
}

// Buttons whose centres are this close in height read as one row.
constexpr float ROW_TOLERANCE = 24.f;

} // namespace

void OpenPopups::Opened(MBPopupBase* popup) {
    // Removed first, so a popup is listed once at most and one opened again moves to the top.
    Closed(popup);
    open().push_back(popup);
}

void OpenPopups::Closed(MBPopupBase* popup) {
    // Does nothing for a popup that is not listed, so disabling and then destroying one may both
    // call this.
    std::erase(open(), popup);
}

MBPopupBase* OpenPopups::Topmost() {
    return open().empty() ? nullptr : open().back();
}

bool PopupFocus::usable(const Core::Button* b) const {
    return b && b->interactable && b->isActiveAndEnabled();
}

std::vector<Core::Button*> PopupFocus::Order() const {
    std::vector<Core::Button*> buttons;
    if (Core::Node* n = _popup.node()) n->GetComponentsInChildren(buttons);
    std::erase_if(buttons, [this](const Core::Button* b) { return !usable(b); });
    // Positions in the popup's own space, so a popup sliding in keeps its order.
    const Core::Node* root = _popup.node();
    auto at = [root](const Core::Button* b) { return root->InverseTransformPoint(b->node()->position()); };
    // Higher y comes first; within the row tolerance x decides. Heights 8 and -8 differ by 16,
    // under 24, so the left button wins although it sits lower.
    std::stable_sort(buttons.begin(), buttons.end(), [&](const Core::Button* a, const Core::Button* b) {
        const Core::Vector3 pa = at(a), pb = at(b);
        if (std::fabs(pa.y - pb.y) > ROW_TOLERANCE) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return buttons;
}

void PopupFocus::focus(Core::Button* b) {
    _focused = b;
    if (!b) {
        if (_ring) _ring->SetActive(false);
        return;
    }
    if (!_ring) {
        _ring = b->node()->CreateChild("FocusRing");
        _ring->AddComponent<Core::RectTransform>()->Stretch({-RING_MARGIN, -RING_MARGIN},
                                                            {RING_MARGIN, RING_MARGIN});
        auto* img = _ring->AddComponent<Core::UIImage>();
        img->sprite = RING_SPRITE;
        img->type = Core::UIImage::Type::Sliced;
        img->color = {1.f, 1.f, 1.f, 1.f};
        img->raycastTarget = false; // the ring never takes a tap from its button
    } else {
        // The one ring is moved from button to button, never built twice.
        _ring->SetParent(b->node());
    }
    // Last among the button's children: drawn over its label and icons.
    _ring->localPosition = {};
    _ring->SetActive(true);
}

void PopupFocus::Move(int step) {
    const std::vector<Core::Button*> order = Order();
    if (order.empty()) {
        focus(nullptr);
        return;
    }
    const auto it = std::find(order.begin(), order.end(), _focused);
    const int n = static_cast<int>(order.size());
    // A focus that is empty or no longer in the order starts at the end the step comes from.
    // Otherwise the index wraps: with 4 buttons, step -1 from index 0 gives (-1 % 4 + 4) % 4 = 3;
    // the added n is needed because % keeps the minus sign.
    int next = 0;
    if (it == order.end())
        next = step >= 0 ? 0 : n - 1;
    else
        next = ((static_cast<int>(it - order.begin()) + step) % n + n) % n;
    focus(order[static_cast<std::size_t>(next)]);
}

bool PopupFocus::Press() {
    // Checked again at the press, because the button may have been hidden or disabled since it got
    // the focus.
    if (!usable(_focused)) {
        focus(nullptr);
        return false;
    }
    Core::Button* b = _focused;
    b->Press();
    b->Release(true);
    return true;
}

void PopupFocus::Clear() {
    focus(nullptr);
}

void PopupFocus::HandleKeys(const Core::Input& input) {
    using Core::KeyMod;
    using Core::NavKey;
    if (input.keyPressed(NavKey::Tab)) Move(1);
    if (input.keyPressed(NavKey::Tab, KeyMod::Shift)) Move(-1);
    // Enter and Space in the same frame make one press, not two.
    if (input.keyPressed(NavKey::Enter) || input.keyPressed(NavKey::Space)) Press();
}

} // namespace Velbo::UI
