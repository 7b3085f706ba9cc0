#pragma once
// Puts a theme particle look on a particle system and its renderer: timing, emission, ranges,
// colours, gravity, shape and sprite. Spin has no counterpart (particles are not turned).
namespace Core {

struct ParticleLook;
class ParticleSystem;
class ParticleSystemRenderer;

void ApplyParticleLook(const ParticleLook& look, ParticleSystem& system, ParticleSystemRenderer* renderer);

} // namespace Core
