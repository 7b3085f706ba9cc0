#pragma once
// What a timeline is told about the frame it advances in: the frame's number, the scaled time at
// the frame (as the frame tasks' seconds waits read it) and the frame's scaled step.
//
// A timeline is advanced once per frame, in the frame-task phase, by the rules' task that owns it;
// the first advance is the frame it starts in.
namespace Velbo {

struct FrameTime {
    int frame = 0;
    double time = 0.0;
    float dt = 0.f;

    // The current engine's frame (all zero without one).
    static FrameTime Now();
};

// A wait of so many seconds of scaled time begun at a frame; due exactly when a frame task's
// Core::Seconds begun in that frame would resume.
class SecondsWait {
  public:
    SecondsWait() = default;
    SecondsWait(const FrameTime& begun, float seconds) : _frame(begun.frame), _target(begun.time + seconds) {}
    bool Due(const FrameTime& now) const;

  private:
    int _frame = 0;
    double _target = 0.0;
};

} // namespace Velbo
