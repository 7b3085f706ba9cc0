#pragma once
// The base of everything the back ends draw. Renderers are plain data: the SDL back end walks them
// in draw order (see DrawOrder.h) and draws them; the headless one keeps them and draws nothing.
//
// Draw order: a higher sortingLayer is drawn above a lower one, then a higher sortingOrder; equal
// keys keep the scene's order (depth first, parents before children). UI graphics under a Canvas take
// the canvas's layer and order instead of their own.
#include <cstdint>

#include "core/Colour.h"
#include "core/Component.h"

namespace Core {

enum class RenderKind : std::uint8_t { Sprite, Mesh, Line, Image, Text, Particles };

const char* RenderKindName(RenderKind kind);

class Renderer : public Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual RenderKind kind() const = 0;
};

} // namespace Core
