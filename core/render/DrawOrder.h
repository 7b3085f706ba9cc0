#pragma once
// The draw walk's order: every active, enabled renderer under the engine's roots, bottom first. The
// back ends draw in this order and taps reach the topmost; tests check it without a window.
#include <vector>

#include "core/render/Renderer.h"

namespace Core {

class Engine;

struct DrawKey {
    int layer = 0;
    int order = 0;
    int index = 0; // place in the scene walk
    constexpr auto operator<=>(const DrawKey&) const = default;
};

struct DrawEntry {
    Renderer* renderer = nullptr;
    DrawKey key;
};

// The key a renderer is drawn with (a Canvas above a UI graphic gives its own layer and order).
DrawKey DrawKeyOf(const Renderer& r, int index);
// Fills out (cleared first; its storage is reused, so a steady scene allocates nothing).
void CollectDrawOrder(const Engine& engine, std::vector<DrawEntry>& out);

} // namespace Core
