/*
 * Tracks only the ages and counts of emitted particles, grouped by step, to tell when a system
 * would stop playing.
 */
#include "gameplay/timelines/ParticleClock.h"

#include <algorithm>

namespace Velbo {

void ParticleClock::Play(int frame) {
    if (_playing) return;
    _playing = true;
    _schedule.Start();
    _playFrame = frame;
}

void ParticleClock::Stop() {
    _playing = false;
}

void ParticleClock::Late(int frame, float dt) {
    if (frame == _playFrame) return;
    if (!(dt > 0.f)) dt = 0.f;
    for (Cohort& c : _alive)
        c.age += dt;
    // The predicate also lowers _aliveCount, which relies on erase_if testing each cohort exactly
    // once. Expired particles go first, making room under the cap for this step's emission.
    std::erase_if(_alive, [this](const Cohort& c) {
        if (!Core::ParticleExpired(c.age, _e.lifetime)) return false;
        _aliveCount -= c.count;
        return true;
    });
    // After Stop, the particles already out still age and expire.
    if (!_playing) return;
    bool cycleEnded = false;
    const int due = _schedule.Step(dt, {_e.duration, _e.loop, _e.rate, _e.burst}, &cycleEnded);
    // Emitted only up to the cap, as the system does.
    const int n = std::min(due, _e.maxParticles - _aliveCount);
    if (n > 0) {
        _alive.push_back({0.f, n});
        _aliveCount += n;
    }
    if (cycleEnded && _alive.empty()) _playing = false;
}

} // namespace Velbo
