#pragma once
// Frame time of one engine.
//
// Each frame begins with BeginFrame(realDelta). The step is the real delta (exactly FIXED_STEP in
// fixed-step mode, whatever was passed) capped at MAX_STEP, so a stalled window does not make the game
// jump. deltaTime() is that step times the time scale, capped at MAX_STEP as well; unscaledDeltaTime()
// is the capped step. time() sums deltaTime(); realtimeSinceStartup() sums the real deltas uncapped.
// frameCount() is the number of frames begun (1 during the first frame). Fixed-step mode is the
// default: tests, bots and tools are deterministic; the window switches to variable steps.
// A negative or NaN delta or time scale counts as 0.
#include <cstdint>

namespace Core {

class Clock {
  public:
    static constexpr float FIXED_STEP = 1.f / 60.f;
    static constexpr float MAX_STEP = 1.f / 3.f;

    void SetFixedStep(bool fixed) { _fixed = fixed; }
    bool fixedStep() const { return _fixed; }

    void BeginFrame(float realDelta);
    // Real seconds went by between two frames while nothing needed a frame (the window slept): both
    // clocks move on (the scaled one by the time scale), so waits of seconds end on time, and the
    // frames themselves keep their ordinary steps. Uncapped; ignored in fixed-step mode.
    void Pass(double realSeconds);

    float deltaTime() const { return _delta; }
    float unscaledDeltaTime() const { return _unscaledDelta; }
    float time() const { return static_cast<float>(_time); }
    // Scaled time without float rounding; seconds waits compare against it.
    double timeAsDouble() const { return _time; }
    double realtimeSinceStartup() const { return _realtime; }
    int frameCount() const { return _frame; }

    float timeScale = 1.f;

  private:
    bool _fixed = true;
    float _delta = 0.f;
    float _unscaledDelta = 0.f;
    double _time = 0.0;
    double _realtime = 0.0;
    int _frame = 0;
};

} // namespace Core
