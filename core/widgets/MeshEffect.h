#pragma once
// A component that changes the mesh a UI graphic (image or text) on the same node is drawn with,
// each time the graphic's mesh is built. The mesh is in the node's local space; an effect may change
// the vertices' positions and colours but not their number.
#include "core/Component.h"
#include "core/render/Mesh.h"

namespace Core {

class BaseMeshEffect : public Component {
  public:
    virtual void ModifyMesh(Mesh& mesh) const = 0;
};

} // namespace Core
