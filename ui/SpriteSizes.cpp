#include "ui/SpriteSizes.h"

#include <utility>

namespace Core::UI {

namespace {
thread_local SpriteSizeSource t_source;
}

void SetSpriteSizeSource(SpriteSizeSource source) {
    t_source = std::move(source);
}

std::optional<Vector2> SpriteNaturalSize(std::string_view sprite) {
    if (t_source) return t_source(sprite);
    return std::nullopt;
}

} // namespace Core::UI
