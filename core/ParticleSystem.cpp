/*
 * Emits and ages particles in steps driven by LateUpdate. Play starts the schedule, and each
 * Simulate step moves and removes the particles already out before it asks the schedule how many
 * to add. Stopping only halts emission, as the ageing part of the step runs whether or not the
 * system is playing.
 */
#include "core/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/Time.h"

namespace Core {

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _schedule.Start();
    _playFrame = Time::frameCount();
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    RandomSource& look = Random::Look();
    for (int i = 0; i < count; ++i) {
        // At the limit the rest of the batch is dropped, not saved for later.
        if (static_cast<int>(_particles.size()) >= maxParticles) return;
        const float angle = look.Range(0.f, 2.f * PI);
        const float speed =
            startSpeedMin >= 0.f ? look.Range(startSpeedMin, startSpeed) : startSpeed * look.Range(0.5f, 1.f);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.f};
        p.color = startColors.empty()
                      ? startColor
                      : startColors[static_cast<size_t>(look.Range(0, static_cast<int>(startColors.size())))];
        p.startColor = p.color;
        p.size = startSizeMin >= 0.f ? look.Range(startSizeMin, startSize) : startSize;
        p.lifetime = startLifetime;
        if (shape == Shape::Circle) {
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the area.
            const float a = look.Range(0.f, 2.f * PI), r = shapeSize.x * std::sqrt(look.Range(0.f, 1.f));
            p.position = {std::cos(a) * r, std::sin(a) * r, 0.f};
        } else if (shape == Shape::Box) {
            p.position = {look.Range(-0.5f, 0.5f) * shapeSize.x, look.Range(-0.5f, 0.5f) * shapeSize.y, 0.f};
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN also becomes 0, like negative steps.
    if (!(dt > 0.f)) dt = 0.f;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        if (colorOverLifetime && p.lifetime > 0.f) {
            // Capped because a particle can pass its lifetime in this step before it is removed
            // below.
            const float t = std::min(1.f, p.age / p.lifetime);
            p.color = p.startColor + (endColor - p.startColor) * t;
        }
    }
    // Removal before emission frees room under maxParticles, and new particles keep age 0 until
    // the next step.
    std::erase_if(_particles, [](const Particle& p) { return ParticleExpired(p.age, p.lifetime); });

    if (!_playing) return;
    bool cycleEnded = false;
    Emit(_schedule.Step(dt, {duration, loop, rateOverTime, burstCount}, &cycleEnded));
    // Tested after Emit, so particles born in this step still hold the system in play.
    if (cycleEnded && _particles.empty()) _playing = false;
}

void ParticleSystem::LateUpdate() {
    if (Time::frameCount() == _playFrame) return; // played this frame: starts next frame
    Simulate(Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

} // namespace Core
