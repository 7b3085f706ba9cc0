/*
 * Flattens the node tree under the engine's roots into one list, bottom renderer first. The walk
 * gives each entry the list's size at that moment as its index, and the final sort compares layer,
 * then order, then that index.
 */
#include "core/render/DrawOrder.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Canvas.h"
#include "core/widgets/Graphic.h"

namespace Core {

DrawKey DrawKeyOf(const Renderer& r, int index) {
    // The nearest enabled Canvas wins, starting at the graphic's own node; a disabled one is
    // passed over and the climb goes on.
    if (dynamic_cast<const Graphic*>(&r))
        for (const Node* n = r.node(); n; n = n->parent())
            if (const auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->enabled())
                return {canvas->sortingLayer, canvas->sortingOrder, index};
    return {r.sortingLayer, r.sortingOrder, index};
}

namespace {
void Walk(const Node* n, std::vector<DrawEntry>& out) {
    // An inactive node cuts off its whole subtree.
    if (!n->activeSelf()) return;
    for (const auto& c : n->components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->enabled())
            out.push_back({r, DrawKeyOf(*r, static_cast<int>(out.size()))});
    for (const Node* ch : n->children())
        Walk(ch, out);
}
} // namespace

void CollectDrawOrder(const Engine& engine, std::vector<DrawEntry>& out) {
    out.clear();
    // A root that has a parent is not walked from here, so one hanging under another root is not
    // listed twice.
    for (const Node* root : engine.roots())
        if (!root->parent()) Walk(root, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.key < b.key; });
}

} // namespace Core
