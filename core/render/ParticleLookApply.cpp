/*
 * Copies a look field by field onto a particle system and puts each min/max pair in order on the
 * way, so a reversed range still works. The renderer is optional and gets only the sprite.
 */
#include "core/render/ParticleLookApply.h"

#include <algorithm>

#include "core/ParticleSystem.h"
#include "core/Theme.h"
#include "core/render/ParticleSystemRenderer.h"

namespace Core {

void ApplyParticleLook(const ParticleLook& look, ParticleSystem& ps, ParticleSystemRenderer* renderer) {
    ps.duration = look.duration;
    ps.loop = look.loop;
    ps.rateOverTime = look.rate;
    ps.burstCount = look.burst;
    ps.maxParticles = look.maxParticles;
    // One lifetime per system keeps IsPlaying exact: the longest of the range.
    ps.startLifetime = std::max(look.lifetimeMin, look.lifetimeMax);
    // Speeds given as min 5 and max 2 end as startSpeedMin 2 and startSpeed 5.
    ps.startSpeedMin = std::min(look.speedMin, look.speedMax);
    ps.startSpeed = std::max(look.speedMin, look.speedMax);
    ps.startSizeMin = std::min(look.sizeMin, look.sizeMax);
    ps.startSize = std::max(look.sizeMin, look.sizeMax);
    ps.startColors = look.startColours;
    // With no colours startColor keeps its earlier value, as front() needs a non-empty list.
    if (!look.startColours.empty()) ps.startColor = look.startColours.front();
    ps.colorOverLifetime = true;
    ps.endColor = look.endColour;
    ps.gravity = look.gravity;
    // Any shape other than circle or box becomes a point.
    ps.shape = look.shape == EmitShape::CIRCLE ? ParticleSystem::Shape::Circle
               : look.shape == EmitShape::BOX  ? ParticleSystem::Shape::Box
                                               : ParticleSystem::Shape::Point;
    ps.shapeSize = look.shapeSize;
    if (renderer) renderer->sprite = look.sprite;
}

} // namespace Core
