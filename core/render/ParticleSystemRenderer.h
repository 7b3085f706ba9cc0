#pragma once
// How the ParticleSystem on the same node is drawn: each particle a sprite of its size and colour,
// in the emitter's local space. A particle system is drawn only when its node has one of these.
#include <string>

#include "core/render/Renderer.h"

namespace Core {

class ParticleSystemRenderer : public Renderer {
  public:
    std::string sprite; // theme sprite name; empty draws round dots

    RenderKind kind() const override { return RenderKind::Particles; }
};

} // namespace Core
