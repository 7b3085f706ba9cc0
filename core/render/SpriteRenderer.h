#pragma once
// A sprite drawn centred on its node (or on the sprite's pivot when the theme gives one), in the
// node's local space and so moved, scaled and rotated with it.
#include <string>

#include "core/Math.h"
#include "core/render/Renderer.h"

namespace Core {

class SpriteRenderer : public Renderer {
  public:
    std::string sprite; // a theme sprite name; empty draws nothing
    Colour color;       // multiplies the sprite's pixels
    bool flipX = false;
    bool flipY = false;
    // Draw size in local units; (0, 0) means the sprite's natural size from the theme.
    Vector2 size;

    RenderKind kind() const override { return RenderKind::Sprite; }
};

} // namespace Core
