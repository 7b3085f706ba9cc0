#pragma once
// A CPU particle emitter: what is drawn is data (particle positions, colours, sizes); the game waits
// on its timing (IsPlaying), which is the same with or without a window.
//
// What a caller may rely on:
// - Play() starts a cycle of `duration` seconds (scaled time) during which particles are emitted
//   (`burstCount` at the start of each cycle, then `rateOverTime` per second). Play() on a system
//   that is already playing does nothing.
// - The system advances in the late phase of the frame (LateUpdate), from the frame after the one
//   in which Play() was called: a system played in frame F first advances in frame F + 1, whether it
//   was just made or is being reused. It advances only while its node is active in the hierarchy
//   under an engine root.
// - A looping system plays until Stop(). A system that does not loop keeps IsPlaying() true until
//   its cycle has ended and its last particle has died; then it stops by itself. Turning `loop` off
//   while playing lets the current cycle finish.
// - Stop() ends emission and IsPlaying() at once; particles already out live on (IsAlive()) unless
//   Clear() removes them. Disabling the component or its node stops and clears it.
// - Random draws (directions, speeds) come from the thread's look source only, never the game one.
#include <vector>

#include "core/Component.h"
#include "core/EmissionSchedule.h"
#include "core/Math.h"

namespace Core {

struct Particle {
    Vector3 position; // in the emitter's local space
    Vector3 velocity; // units per second
    Color color;      // the colour now
    Color startColor; // the colour it was born with
    float size = 0.f;
    float age = 0.f;
    float lifetime = 0.f;
};

class ParticleSystem final : public Component {
  public:
    // Main settings.
    float duration = 1.f; // seconds of one cycle
    bool loop = false;
    Color startColor;          // colour of new particles
    float startLifetime = 1.f; // seconds a particle lives
    float startSpeed = 1.f;    // units per second; each particle takes 50..100 % of it
    float startSize = 0.1f;
    // Emission.
    float rateOverTime = 10.f; // particles per second while the cycle runs
    int burstCount = 0;        // particles at the start of each cycle
    int maxParticles = 100;    // particles beyond this are not emitted
    // Looks only (they never change how long a system plays). Each draws from the look source only
    // when it is used, so systems that leave them alone see the same particles as before.
    float startSpeedMin = -1.f;     // >= 0: speeds drawn in startSpeedMin..startSpeed (else 50..100 %)
    float startSizeMin = -1.f;      // >= 0: sizes drawn in startSizeMin..startSize
    std::vector<Color> startColors; // not empty: each particle takes one of them instead of startColor
    bool colorOverLifetime = false; // blends each particle's colour to endColor over its life
    Color endColor{1.f, 1.f, 1.f, 0.f};
    float gravity = 0.f; // units per second squared towards -y
    enum class Shape : unsigned char { Point, Circle, Box };
    Shape shape = Shape::Point; // where particles start: the centre, a disc, a box
    Vector2 shapeSize;          // circle: radius in x; box: width and height

    void Play();
    void Stop();
    void Clear();

    bool IsPlaying() const { return _playing; }
    // Playing, or particles still out.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    // Seconds into the current cycle.
    float time() const { return _schedule.time(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    // Advances by dt seconds: what the late phase does each frame with the scaled frame time.
    void Simulate(float dt);

    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Emit(int count);

    std::vector<Particle> _particles;
    bool _playing = false;
    EmissionSchedule _schedule;
    int _playFrame = -1;
};

} // namespace Core
