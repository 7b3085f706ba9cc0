#pragma once
// A polyline with a width and a colour blended from its start to its end.
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/render/Renderer.h"

namespace Core {

class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = false; // positions in world space, else in the node's local space
    bool loop = false;          // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Colour startColor;
    Colour endColor;
    std::string texture; // theme sprite stretched along the line; empty draws flat colour

    RenderKind kind() const override { return RenderKind::Line; }
};

} // namespace Core
