/*
 * Finds the button under a touch and carries a press from the touch's beginning to its end.
 * DispatchPointer brings the layout up to date, asks ButtonAt for the hit and remembers the
 * pressed button per thread between frames. That pointer can go stale, so it is compared with the
 * live buttons before use.
 */
#include "core/widgets/PointerInput.h"

#include <vector>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Node.h"
#include "core/render/DrawOrder.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"
#include "core/widgets/RectTransform.h"

namespace Core {

namespace {

Button* ButtonOf(const Node* n) {
    for (; n; n = n->parent())
        if (auto* b = n->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

// A node comes before its children, so later entries lie on top. Inactive nodes cut off their
// whole subtree.
void ActiveButtons(const Node* n, std::vector<Button*>& out) {
    if (!n->activeSelf()) return;
    for (const auto& c : n->components())
        if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled()) out.push_back(b);
    for (const Node* ch : n->children())
        ActiveButtons(ch, out);
}

thread_local Button* t_pressed = nullptr;

// The button may have been destroyed since the press: compare against the live ones only.
bool IsLive(const Engine& engine, const Button* b) {
    if (!b) return false;
    std::vector<Button*> live;
    for (const Node* r : engine.roots())
        if (!r->parent()) ActiveButtons(r, live);
    for (Button* x : live)
        if (x == b) return true;
    return false;
}

} // namespace

Button* ButtonAt(const Engine& engine, const Camera& camera, Vector2 screen) {
    const Vector3 world = camera.ScreenToWorldPoint({screen.x, screen.y, 0.f});
    std::vector<DrawEntry> order;
    CollectDrawOrder(engine, order);
    // Walks from the topmost drawn thing down, so the first match wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Node* n = it->renderer->node();
        if (const auto* g = dynamic_cast<const Graphic*>(it->renderer); g && g->raycastTarget) {
            const auto* rt = n->GetComponent<RectTransform>();
            if (rt && rt->ContainsWorldPoint(world)) return ButtonOf(n); // null: it blocks
        }
        if (Button* b = n->GetComponent<Button>(); b && b->isActiveAndEnabled() && b->HitTest(world))
            return b;
    }
    // Buttons that draw nothing themselves: the last in scene order is the topmost.
    std::vector<Button*> buttons;
    for (const Node* r : engine.roots())
        if (!r->parent()) ActiveButtons(r, buttons);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->HitTest(world)) return *it;
    return nullptr;
}

void DispatchPointer(const Engine& engine, const Input& input) {
    if (!input.touchBegan() && !input.touchEnded()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    // Hit tests use node positions, which must match the anchors first.
    SyncLayout(engine);
    Button* hit = ButtonAt(engine, *camera, input.position());
    if (input.touchBegan()) {
        // A press still held when a new touch begins is cancelled without a click.
        if (IsLive(engine, t_pressed)) t_pressed->Release(false);
        t_pressed = nullptr;
        if (hit && hit->interactable) {
            hit->Press();
            t_pressed = hit;
        }
        return;
    }
    Button* pressed = t_pressed;
    // Cleared before Release, because onClick may run code that destroys the button or dispatches
    // again.
    t_pressed = nullptr;
    if (IsLive(engine, pressed)) pressed->Release(hit == pressed);
}

} // namespace Core
