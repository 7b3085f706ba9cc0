/*
 * Recolours a mesh by vertex height in two passes: one finds the lowest and highest y, the other
 * replaces every vertex colour with a blend.
 */
#include "ui/MEGradient.h"

#include <algorithm>

#include "core/render/Mesh.h"

namespace Velbo::UI {

void MEGradient::ModifyMesh(Core::Mesh& mesh) const {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    float minY = mesh.vertices.front().y, maxY = minY;
    for (const Core::Vector3& v : mesh.vertices) {
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    const Core::Color bottom = bottomColor.ToColor(), top = topColor.ToColor();
    mesh.colors.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // With heights from 10 to 30, a vertex at 15 gets t = 0.25; equal heights skip the
        // division by zero.
        const float t =
            maxY > minY ? std::clamp((mesh.vertices[i].y - minY) / (maxY - minY), 0.f, 1.f) : 0.5f;
        mesh.colors[i] = {Core::Lerp(bottom.r, top.r, t), Core::Lerp(bottom.g, top.g, t),
                          Core::Lerp(bottom.b, top.b, t), Core::Lerp(bottom.a, top.a, t)};
    }
}

} // namespace Velbo::UI
