#pragma once
// How long a particle system of the effects plays, without the particles. Several steps of the
// boosters wait until a system has stopped (the colour ball's in-glow, the explosions), so the
// rules need its playing span, frame for frame the same as Core::ParticleSystem's with the same
// settings (both follow Core::EmissionSchedule): a system that does not loop stops once its cycle
// has ended and its last particle has died.
//
// Like the system, a clock played in frame F first advances in the late phase of frame F + 1, so
// a frame task sees that step from frame F + 2 on. Late(frame, dt) is that late phase.
#include <vector>

#include "core/EmissionSchedule.h"

namespace Velbo {

struct Emission {
    float duration = 1.f;
    float lifetime = 1.f;
    bool loop = false;
    float rate = 0.f;
    int burst = 0;
    int maxParticles = 100;
};

class ParticleClock {
  public:
    explicit ParticleClock(Emission emission = {}) : _e(emission) {}

    // Starts a cycle; does nothing while already playing.
    void Play(int frame);
    void Stop();
    bool IsPlaying() const { return _playing; }
    const Emission& Settings() const { return _e; }
    // The late phase of `frame`, advancing by dt unless the clock was played in that frame.
    void Late(int frame, float dt);

  private:
    struct Cohort {
        float age;
        int count;
    };
    Emission _e;
    std::vector<Cohort> _alive; // particles emitted in the same step share their age
    int _aliveCount = 0;
    bool _playing = false;
    Core::EmissionSchedule _schedule;
    int _playFrame = -1;
};

// Advances a timeline's particle clocks through the late phases of the frames before the one it
// is advanced in. The timeline is advanced every frame, so that is the previous frame, with the
// step that frame had.
class LatePhases {
  public:
    template <class... Clocks> void CatchUp(int frame, float dt, Clocks&... clocks) {
        if (_started) {
            for (int f = _late + 1; f < frame; ++f) {
                const float step = f == _lastFrame ? _lastDt : dt;
                (clocks.Late(f, step), ...);
            }
        }
        _started = true;
        if (frame - 1 > _late) _late = frame - 1;
        _lastFrame = frame;
        _lastDt = dt;
    }

  private:
    bool _started = false;
    int _late = 0;
    int _lastFrame = 0;
    float _lastDt = 0.f;
};

} // namespace Velbo
