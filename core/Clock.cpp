/*
 * Advances the scaled and real clocks, by BeginFrame for a frame and by Pass between frames.
 */
#include "core/Clock.h"

#include <algorithm>
#include <cmath>

namespace Core {

namespace {
float NonNegative(float v) {
    return (std::isnan(v) || v < 0.f) ? 0.f : v;
}
} // namespace

void Clock::BeginFrame(float realDelta) {
    const float real = _fixed ? FIXED_STEP : NonNegative(realDelta);
    const float step = std::min(real, MAX_STEP);
    _unscaledDelta = step;
    _delta = std::min(step * NonNegative(timeScale), MAX_STEP);
    _time += _delta;
    // Sums the uncapped delta: 0.5 s adds 0.5 here but gives a step of 1/3. An infinite one is
    // skipped, as it would stay in the sum for good.
    if (std::isfinite(real)) _realtime += real;
    ++_frame;
}

void Clock::Pass(double realSeconds) {
    if (_fixed || !(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
    _time += realSeconds * static_cast<double>(NonNegative(timeScale));
    _realtime += realSeconds;
}

} // namespace Core
