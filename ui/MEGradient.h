#pragma once
// A vertical colour gradient over the mesh of the UI graphic (image or text) on the same node: each
// vertex takes the per-channel blend from bottomColor (lowest vertex) to topColor (highest), so the
// top edge is exactly topColor and the bottom edge exactly bottomColor. A mesh without vertices is
// left unchanged; a mesh whose vertices all lie at one height takes the middle of the blend. Does
// nothing while not active and enabled.
#include <cstdint>

#include "core/Math.h"
#include "core/widgets/MeshEffect.h"

namespace Velbo::UI {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    constexpr Core::Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

class MEGradient : public Core::BaseMeshEffect {
  public:
    Color32 topColor{255, 255, 255, 255};
    Color32 bottomColor{0, 0, 0, 255};

    // Called each time the graphic's mesh is rebuilt.
    void ModifyMesh(Core::Mesh& mesh) const override;
};

} // namespace Velbo::UI
