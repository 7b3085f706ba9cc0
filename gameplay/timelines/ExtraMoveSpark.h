#pragma once
// The spark of a leftover move flying onto the board after a win: a linear flight of 0.5 s from
// `from` to `to`, ARRIVED once (Advance answers true in that frame), then not Done() until the
// spark's particles (emitting for their lifetime + the flight) have stopped. Advance once per
// frame, the first time in the frame it is launched.
#include "core/Math.h"
#include "gameplay/timelines/FrameTime.h"
#include "gameplay/timelines/ParticleClock.h"
#include "ui/Tweens.h"

namespace Velbo {

class ExtraMoveSpark {
  public:
    static constexpr float FLIGHT = 0.5f;
    // The spark's particles; their cycle is stretched to the lifetime plus the flight.
    static constexpr Emission SPARK{1.f, 0.5f, false, 30.f, 0};

    enum class Phase : int { FLIGHT, SPARK, DONE };

    ExtraMoveSpark(Core::Vector2 from, Core::Vector2 to);

    bool Advance(const FrameTime& now);
    bool Done() const { return _phase == Phase::DONE; }
    Phase CurrentPhase() const { return _phase; }
    // For drawing: where the spark is.
    Core::Vector2 Position() const { return _position; }

  private:
    Phase _phase = Phase::FLIGHT;
    bool _started = false;
    Core::Vector2 _position;
    Velbo::UI::Animation::LerpTween<Core::Vector2> _flight;
    ParticleClock _spark;
    LatePhases _late;
};

} // namespace Velbo
