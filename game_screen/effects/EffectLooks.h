#pragma once
// The look values of the effects that decide their timing: how long each particle system emits and
// how long its particles live. They stand for what the scene sets on the effect prototypes; the
// rules wait on these systems, so they are fixed values, never drawn at random.
#include <memory>
#include <string>

#include "core/Math.h"

namespace Core {
class Node;
class ParticleSystem;
} // namespace Core

namespace Velbo {

struct ParticleLook {
    float duration = 0.5f;
    float lifetime = 0.5f;
    bool loop = false;
    float rate = 0.f;
    int burst = 10;
    float speed = 1.f;
    float size = 0.15f;
    Core::Color color;
};

constexpr ParticleLook Look(float duration, float lifetime, bool loop, float rate, int burst) {
    ParticleLook l;
    l.duration = duration;
    l.lifetime = lifetime;
    l.loop = loop;
    l.rate = rate;
    l.burst = burst;
    return l;
}

struct EffectLooks {
    // One-shot effects played at a position (explosions, hits, the boost-created flash).
    ParticleLook BricksExplosion = Look(0.5f, 0.5f, false, 0.f, 12);
    ParticleLook OneShot = Look(0.4f, 0.4f, false, 0.f, 10);
    ParticleLook MultiBoost = Look(1.f, 0.5f, true, 10.f, 0);
    // Rocket trails, one per half.
    ParticleLook RocketTrail = Look(1.f, 0.3f, false, 40.f, 0);
    ParticleLook BeamHead = Look(1.f, 0.2f, true, 30.f, 0);
    // Colour ball.
    ParticleLook ColorBallSource = Look(1.f, 0.5f, false, 20.f, 0);
    ParticleLook ColorBallRaysIn = Look(1.f, 0.4f, true, 20.f, 0);
    ParticleLook ColorBallAureIn = Look(0.5f, 0.3f, false, 0.f, 20);
    ParticleLook ColorBallExploded = Look(0.6f, 0.4f, false, 0.f, 30);
    ParticleLook ColorBallBricksExploded = Look(0.6f, 0.4f, false, 0.f, 20);
    // Two colour balls.
    ParticleLook MultiSource = Look(1.f, 0.5f, false, 20.f, 0);
    ParticleLook MultiRaysIn = Look(1.f, 0.4f, true, 20.f, 0);
    ParticleLook MultiEnvironment = Look(1.f, 0.5f, true, 20.f, 0);
    ParticleLook MultiScroll = Look(0.8f, 0.8f, false, 10.f, 0);
    ParticleLook MultiAureIn = Look(0.8f, 0.3f, false, 0.f, 30);
    ParticleLook MultiExploded = Look(1.2f, 0.5f, false, 0.f, 40);
    // Two bombs.
    ParticleLook BombAndBombIn = Look(1.f, 0.4f, true, 20.f, 0);
    ParticleLook BombAndBombExploded = Look(1.f, 0.5f, false, 0.f, 40);
    // Bomb and rocket.
    ParticleLook BombAndRocketSource = Look(1.f, 0.4f, false, 20.f, 0);
    ParticleLook BombAndRocketRaysIn = Look(1.f, 0.4f, true, 20.f, 0);
    ParticleLook BombAndRocketExploded = Look(0.8f, 0.4f, false, 0.f, 40);
    // Extra move spark of the magic time.
    ParticleLook ExtraMoveMain = Look(1.f, 0.5f, false, 30.f, 0);
    ParticleLook ExtraMoveStars = Look(0.5f, 0.5f, false, 0.f, 10);
};

// Applies a look to a particle system.
void ApplyLook(Core::ParticleSystem& ps, const ParticleLook& look);
// A new child of parent carrying a particle system with that look; answers the system.
Core::ParticleSystem* AddParticles(Core::Node& parent, std::string name, const ParticleLook& look);
// The node of a new effect item: inactive, so that its components wake when first used.
std::unique_ptr<Core::Node> NewEffectNode(std::string name);

} // namespace Velbo
