#include "core/EmissionSchedule.h"

#include <algorithm>
#include <cmath>

namespace Core {

namespace {
// Absorbs float error in summed frame steps, as the task waits do.
constexpr float TIME_TOLERANCE = 1e-4f;
constexpr float MIN_CYCLE = 1e-3f;
// Counts of particles due that fall short of a whole one by float error still emit it.
constexpr float COUNT_TOLERANCE = 1e-3f;
} // namespace

void EmissionSchedule::Start() {
    _burstDue = true;
    _time = 0.f;
    _emitCarry = 0.f;
}

int EmissionSchedule::Step(float dt, const EmissionSettings& e, bool* cycleEnded) {
    *cycleEnded = false;
    int due = 0;
    if (_burstDue) {
        _burstDue = false;
        due += e.burst;
    }
    auto emitFor = [&](float span) {
        if (span <= 0.f || e.rate <= 0.f) return;
        _emitCarry += e.rate * span;
        const int n = static_cast<int>(std::floor(_emitCarry + COUNT_TOLERANCE));
        _emitCarry -= static_cast<float>(n);
        due += n;
    };
    const float cycle = std::max(e.duration, e.loop ? MIN_CYCLE : 0.f);
    float t0 = _time;
    float t1 = _time + dt;
    if (e.loop) {
        while (t1 >= cycle - TIME_TOLERANCE) {
            emitFor(cycle - t0);
            t1 = std::max(0.f, t1 - cycle);
            t0 = 0.f;
            due += e.burst;
        }
        emitFor(t1 - t0);
        _time = t1;
        return due;
    }
    emitFor(std::min(t1, cycle) - t0);
    _time = std::min(t1, cycle);
    if (t1 >= cycle - TIME_TOLERANCE) {
        _time = cycle;
        *cycleEnded = true;
    }
    return due;
}

} // namespace Core
