#pragma once
// Frames for timelines in tests, numbered and timed as the engine's clock numbers and times them.
#include "gameplay/timelines/FrameTime.h"

namespace Velbo::Testing {

struct TimelineClock {
    explicit TimelineClock(float step) : dt(step) {}
    // The next frame: its number, the scaled time summed as the clock sums it, its step.
    FrameTime Next() {
        ++frame;
        time += dt;
        return {frame, time, dt};
    }
    float dt;
    int frame = 0;
    double time = 0.0;
};

// Steps of 1/64 s add up without float error, so ties between a duration and a frame are exact.
inline constexpr float EXACT_STEP = 1.f / 64.f;
inline constexpr float STEP_60 = 1.f / 60.f;

} // namespace Velbo::Testing
