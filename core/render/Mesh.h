#pragma once
// Mesh arrays as the builders fill them: vertices in the node's local space, triangles as index
// triples into them, and optionally one uv and one colour per vertex.
#include <vector>

#include "core/Colour.h"
#include "core/Math.h"

namespace Core {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles; // three indices per triangle
    std::vector<Vector2> uv;    // empty, or one per vertex; (0, 0) is the texture's bottom-left
    std::vector<Colour> colors; // empty (white), or one per vertex

    void Clear() {
        vertices.clear();
        triangles.clear();
        uv.clear();
        colors.clear();
    }
    // Indices in range, a multiple of three, and uv / colours empty or matching the vertices.
    bool IsValid() const;
};

} // namespace Core
