/*
 * Gives render kinds a printable name and checks that a mesh's arrays fit together, so that its
 * triangles can be followed without reading past the vertices.
 */
#include "core/render/Renderer.h"

#include "core/render/Mesh.h"

namespace Core {

const char* RenderKindName(RenderKind kind) {
    switch (kind) {
    case RenderKind::Sprite:
        return "sprite";
    case RenderKind::Mesh:
        return "mesh";
    case RenderKind::Line:
        return "line";
    case RenderKind::Image:
        return "image";
    case RenderKind::Text:
        return "text";
    case RenderKind::Particles:
        return "particles";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    // With 3 vertices the indices 0 to 2 pass and 3 fails.
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    return true;
}

} // namespace Core
