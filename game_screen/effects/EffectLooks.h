#pragma once
// The look values of the effects: how long each particle system emits and how long its particles
// live. They stand for what the scene sets on the effect prototypes. The systems the rules' paced
// steps wait on take their timing from the rules' timelines (gameplay/timelines), so what is seen
// lasts exactly as long as the rules wait.
#include <memory>
#include <string>

#include "core/Math.h"
#include "gameplay/timelines/ColorBallBeams.h"
#include "gameplay/timelines/CombinationTimelines.h"
#include "gameplay/timelines/ExtraMoveSpark.h"

namespace Core {
class Node;
class ParticleSystem;
} // namespace Core

namespace Velbo {

struct ParticleLook {
    // The theme's particle look of the same name gives sprite, colours, sizes, speeds and shape; the
    // timing below stays, since the rules wait on it.
    const char* theme = nullptr;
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

// A look with the timing of a rules' emission.
constexpr ParticleLook Look(const Emission& e) {
    return Look(e.duration, e.lifetime, e.loop, e.rate, e.burst);
}

// The look drawn as the theme's particle look `theme`.
constexpr ParticleLook Named(const char* theme, ParticleLook look) {
    look.theme = theme;
    return look;
}

struct EffectLooks {
    // One-shot effects played at a position (explosions, hits, the boost-created flash).
    ParticleLook BricksExplosion = Named("BricksExplosion", Look(0.5f, 0.5f, false, 0.f, 12));
    ParticleLook OneShot = Look(0.4f, 0.4f, false, 0.f, 10);
    ParticleLook MultiBoost = Named("MultiBoost", Look(1.f, 0.5f, true, 10.f, 0));
    // Rocket trails, one per half.
    ParticleLook RocketTrail = Named("RocketTrail", Look(1.f, 0.3f, false, 40.f, 0));
    ParticleLook BeamHead = Named("BeamHead", Look(1.f, 0.2f, true, 30.f, 0));
    // Colour ball.
    ParticleLook ColorBallSource = Named("ColorBallSource", Look(1.f, 0.5f, false, 20.f, 0));
    ParticleLook ColorBallRaysIn = Named("ColorBallRaysIn", Look(1.f, 0.4f, true, 20.f, 0));
    ParticleLook ColorBallAureIn = Named("ColorBallAureIn", Look(ColorBallBeams::AURE_IN));
    ParticleLook ColorBallExploded = Named("ColorBallExploded", Look(ColorBallBeams::EXPLODED));
    ParticleLook ColorBallBricksExploded = Named("ColorBallBricksExploded", Look(0.6f, 0.4f, false, 0.f, 20));
    // Two colour balls.
    ParticleLook MultiSource = Named("MultiSource", Look(1.f, 0.5f, false, 20.f, 0));
    ParticleLook MultiRaysIn = Named("MultiRaysIn", Look(1.f, 0.4f, true, 20.f, 0));
    ParticleLook MultiEnvironment = Named("MultiEnvironment", Look(1.f, 0.5f, true, 20.f, 0));
    ParticleLook MultiScroll = Named("MultiScroll", Look(0.8f, 0.8f, false, 10.f, 0));
    ParticleLook MultiAureIn = Named("MultiAureIn", Look(TwoColourBallRings::AURE_IN));
    ParticleLook MultiExploded = Named("MultiExploded", Look(TwoColourBallRings::EXPLODED));
    // Two bombs.
    ParticleLook BombAndBombIn = Named("BombAndBombIn", Look(1.f, 0.4f, true, 20.f, 0));
    ParticleLook BombAndBombExploded = Named("BombAndBombExploded", Look(BombAndBombBlast::EXPLODED));
    // Bomb and rocket.
    ParticleLook BombAndRocketSource = Named("BombAndRocketSource", Look(1.f, 0.4f, false, 20.f, 0));
    ParticleLook BombAndRocketRaysIn = Named("BombAndRocketRaysIn", Look(1.f, 0.4f, true, 20.f, 0));
    ParticleLook BombAndRocketExploded = Named("BombAndRocketExploded", Look(BombAndRocketSpin::EXPLODED));
    // Extra move spark of the magic time.
    ParticleLook ExtraMoveMain = Named("ExtraMoveMain", Look(ExtraMoveSpark::SPARK));
    ParticleLook ExtraMoveStars = Named("ExtraMoveStars", Look(0.5f, 0.5f, false, 0.f, 10));
};

// Applies a look to a particle system.
void ApplyLook(Core::ParticleSystem& ps, const ParticleLook& look);
// Draws the system with the theme's look named `theme` (when the theme has it), over the board's
// cells, keeping the timing of `look`.
void DrawLook(Core::ParticleSystem& ps, const ParticleLook& look, const char* theme);
// A new child of parent carrying a particle system with that look, drawn; answers the system.
Core::ParticleSystem* AddParticles(Core::Node& parent, std::string name, const ParticleLook& look);
// The node of a new effect item: inactive, so that its components wake when first used.
std::unique_ptr<Core::Node> NewEffectNode(std::string name);

} // namespace Velbo
