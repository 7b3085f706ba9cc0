#include "gameplay/timelines/ParticleClock.h"

#include <algorithm>
#include <cmath>

namespace Velbo {

namespace {
// The particle system's tolerances: summed frame steps carry float error.
constexpr float TIME_TOLERANCE = 1e-4f;
constexpr float MIN_CYCLE = 1e-3f;
constexpr float COUNT_TOLERANCE = 1e-3f;
} // namespace

void ParticleClock::Play(int frame) {
    if (_playing) return;
    _playing = true;
    _burstDue = true;
    _time = 0.f;
    _emitCarry = 0.f;
    _playFrame = frame;
}

void ParticleClock::Stop() {
    _playing = false;
    _burstDue = false;
}

void ParticleClock::Late(int frame, float dt) {
    if (frame == _playFrame) return;
    Simulate(dt);
}

void ParticleClock::Emit(int count) {
    const int n = std::min(count, _e.maxParticles - _aliveCount);
    if (n <= 0) return;
    _alive.push_back({0.f, n});
    _aliveCount += n;
}

void ParticleClock::Simulate(float dt) {
    if (!(dt > 0.f)) dt = 0.f;
    for (Cohort& c : _alive) c.age += dt;
    std::erase_if(_alive, [this](const Cohort& c) {
        if (c.age < _e.lifetime - TIME_TOLERANCE) return false;
        _aliveCount -= c.count;
        return true;
    });

    if (!_playing) return;
    if (_burstDue) {
        _burstDue = false;
        Emit(_e.burst);
    }
    auto emitFor = [this](float span) {
        if (span <= 0.f || _e.rate <= 0.f) return;
        _emitCarry += _e.rate * span;
        const int n = static_cast<int>(std::floor(_emitCarry + COUNT_TOLERANCE));
        _emitCarry -= static_cast<float>(n);
        Emit(n);
    };
    const float cycle = std::max(_e.duration, _e.loop ? MIN_CYCLE : 0.f);
    float t0 = _time;
    float t1 = _time + dt;
    if (_e.loop) {
        while (t1 >= cycle - TIME_TOLERANCE) {
            emitFor(cycle - t0);
            t1 = std::max(0.f, t1 - cycle);
            t0 = 0.f;
            Emit(_e.burst);
        }
        emitFor(t1 - t0);
        _time = t1;
        return;
    }
    emitFor(std::min(t1, cycle) - t0);
    _time = std::min(t1, cycle);
    if (t1 >= cycle - TIME_TOLERANCE) {
        _time = cycle;
        if (_alive.empty()) _playing = false;
    }
}

} // namespace Velbo
