#include "ui/SpriteSizes.h"

#include <utility>

#include "core/Theme.h"

namespace Velbo::UI {

namespace {
thread_local SpriteSizeSource t_source;
}

void SetSpriteSizeSource(SpriteSizeSource source) {
    t_source = std::move(source);
}

std::optional<Core::Vector2> SpriteNaturalSize(std::string_view sprite) {
    if (t_source) return t_source(sprite);
    // The theme's natural size is in the sprite's own units: cells, or UI pixels.
    if (const Core::SpriteLook* look = Core::Theme::Instance().FindSprite(sprite)) return look->size;
    return std::nullopt;
}

} // namespace Velbo::UI
