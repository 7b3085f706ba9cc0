#include "ui/MEGradient.h"

#include <algorithm>

#include "core/render/Mesh.h"

namespace Core::UI {

void MEGradient::ModifyMesh(Mesh& mesh) const {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    float minY = mesh.vertices.front().y, maxY = minY;
    for (const Vector3& v : mesh.vertices) {
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    const Color bottom = bottomColor.ToColor(), top = topColor.ToColor();
    mesh.colors.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const float t = maxY > minY ? std::clamp((mesh.vertices[i].y - minY) / (maxY - minY), 0.f, 1.f) : 0.5f;
        mesh.colors[i] = {Lerp(bottom.r, top.r, t), Lerp(bottom.g, top.g, t), Lerp(bottom.b, top.b, t),
                          Lerp(bottom.a, top.a, t)};
    }
}

} // namespace Core::UI
