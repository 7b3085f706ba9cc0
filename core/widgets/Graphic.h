#pragma once
// UI graphics: drawn in their node's RectTransform (a node without one draws nothing), tinted by
// color. raycastTarget graphics stop taps from reaching buttons drawn below them.
#include <string>

#include "core/render/Renderer.h"

namespace Core {

class Graphic : public Renderer {
  public:
    Colour color;
    bool raycastTarget = true;
};

class UIImage : public Graphic {
  public:
    enum class Type : unsigned char { Simple, Sliced };

    std::string sprite; // theme sprite name; empty fills the rectangle with color
    Type type = Type::Simple;
    // Simple: keeps the sprite's aspect ratio inside the rectangle, centred.
    bool preserveAspect = false;
    // Sliced: the theme's borders stay unscaled; fillCenter false leaves the middle empty.
    bool fillCenter = true;

    RenderKind kind() const override { return RenderKind::Image; }
};

enum class TextAnchor : unsigned char {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;      // UTF-8; '\n' breaks lines
    float fontSize = 32.f; // line height in the node's local units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    float outlineWidth = 0.f; // local units; 0 draws no outline
    Colour outlineColor{0.f, 0.f, 0.f, 1.f};

    RenderKind kind() const override { return RenderKind::Text; }
};

} // namespace Core
