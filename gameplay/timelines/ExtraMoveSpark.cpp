/*
 * Flies a point along a line while a particle clock runs beside it, and finishes only when both
 * are over.
 */
#include "gameplay/timelines/ExtraMoveSpark.h"

namespace Velbo {

namespace {
Emission stretched(Emission e, float flight) {
    // SPARK with FLIGHT gives 0.5 + 0.5 = 1 s of emission.
    e.duration = e.lifetime + flight;
    return e;
}
} // namespace

ExtraMoveSpark::ExtraMoveSpark(Core::Vector2 from, Core::Vector2 to)
    : _position(from), _flight(from, to, FLIGHT, nullptr), _spark(stretched(SPARK, FLIGHT)) {}

bool ExtraMoveSpark::Advance(const FrameTime& now) {
    _late.CatchUp(now.frame, now.dt, _spark);
    if (!_started) {
        _started = true;
        _spark.Play(now.frame);
    }
    switch (_phase) {
    case Phase::FLIGHT:
        if (_flight.Step(now.dt)) {
            _position = _flight.Current();
            return false;
        }
        // The arrival frame leaves _position as the last flight step set it.
        _phase = _spark.IsPlaying() ? Phase::SPARK : Phase::DONE;
        return true;
    case Phase::SPARK:
        if (!_spark.IsPlaying()) _phase = Phase::DONE;
        return false;
    case Phase::DONE:
        return false;
    }
    return false;
}

} // namespace Velbo
