#pragma once
// A mesh drawn in its node's local space with an optional texture (a theme sprite name). A mesh that
// is not valid (Mesh::IsValid) is skipped by the back ends with one message.
#include <string>

#include "core/render/Mesh.h"
#include "core/render/Renderer.h"

namespace Core {

class MeshRenderer : public Renderer {
  public:
    Mesh mesh;
    std::string texture; // theme sprite name; empty means untextured (vertex colours only)
    Colour color;        // multiplies the vertex colours

    RenderKind kind() const override { return RenderKind::Mesh; }
};

} // namespace Core
