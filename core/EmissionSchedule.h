#pragma once
// When a particle system emits: a cycle of `duration` seconds with a burst at its start and
// `rate` particles per second during it; a looping system starts a new cycle (and burst) as one
// ends. The particle system and the rules' particle clocks share it, so that what the rules wait
// for lasts exactly as long as the particles shown.
namespace Core {

// Whether a particle of that age has lived its lifetime (summed frame steps carry float error).
constexpr bool ParticleExpired(float age, float lifetime) {
    return age >= lifetime - 1e-4f;
}

struct EmissionSettings {
    float duration = 1.f;
    bool loop = false;
    float rate = 0.f;
    int burst = 0;
};

class EmissionSchedule {
  public:
    // A new cycle from its start, burst due.
    void Start();
    // Advances by dt (not negative); answers the particles due in this step. *cycleEnded tells a
    // system that does not loop that its cycle is over (it stops once its last particle has died).
    int Step(float dt, const EmissionSettings& e, bool* cycleEnded);
    // Seconds into the current cycle.
    float time() const { return _time; }

  private:
    bool _burstDue = false;
    float _time = 0.f;
    float _emitCarry = 0.f;
};

} // namespace Core
