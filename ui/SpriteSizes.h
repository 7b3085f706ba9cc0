#pragma once
// Natural sizes of sprites by name (in cells for world sprites, in UI units for UI sprites), for the
// fitters that size a rectangle to its sprite. The theme answers by default; tests and tools may
// install their own source.
#include <functional>
#include <optional>
#include <string_view>

#include "core/Math.h"

namespace Velbo::UI {

using SpriteSizeSource = std::function<std::optional<Core::Vector2>(std::string_view sprite)>;

// Replaces the source for the calling thread; an empty function restores the theme.
void SetSpriteSizeSource(SpriteSizeSource source);
std::optional<Core::Vector2> SpriteNaturalSize(std::string_view sprite);

} // namespace Velbo::UI
