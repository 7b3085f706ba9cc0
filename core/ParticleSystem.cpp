#include "core/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/Time.h"

namespace Core {

namespace {
// Absorbs float error in summed frame steps, as the task waits do.
constexpr float TIME_TOLERANCE = 1e-4f;
constexpr float MIN_CYCLE = 1e-3f;
// Counts of particles due that fall short of a whole one by float error still emit it.
constexpr float COUNT_TOLERANCE = 1e-3f;
} // namespace

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _burstDue = true;
    _time = 0.f;
    _emitCarry = 0.f;
    _playFrame = Time::frameCount();
}

void ParticleSystem::Stop() {
    _playing = false;
    _burstDue = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    RandomSource& look = Random::Look();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(_particles.size()) >= maxParticles) return;
        const float angle = look.Range(0.f, 2.f * PI);
        const float speed = startSpeed * look.Range(0.5f, 1.f);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.f};
        p.color = startColor;
        p.size = startSize;
        p.lifetime = startLifetime;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.f)) dt = 0.f;
    for (Particle& p : _particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime - TIME_TOLERANCE; });

    if (!_playing) return;
    if (_burstDue) {
        _burstDue = false;
        Emit(burstCount);
    }
    auto emitFor = [this](float span) {
        if (span <= 0.f || rateOverTime <= 0.f) return;
        _emitCarry += rateOverTime * span;
        const int n = static_cast<int>(std::floor(_emitCarry + COUNT_TOLERANCE));
        _emitCarry -= static_cast<float>(n);
        Emit(n);
    };
    const float cycle = std::max(duration, loop ? MIN_CYCLE : 0.f);
    float t0 = _time;
    float t1 = _time + dt;
    if (loop) {
        while (t1 >= cycle - TIME_TOLERANCE) {
            emitFor(cycle - t0);
            t1 = std::max(0.f, t1 - cycle);
            t0 = 0.f;
            Emit(burstCount);
        }
        emitFor(t1 - t0);
        _time = t1;
        return;
    }
    emitFor(std::min(t1, cycle) - t0);
    _time = std::min(t1, cycle);
    if (t1 >= cycle - TIME_TOLERANCE) {
        _time = cycle;
        if (_particles.empty()) _playing = false;
    }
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
