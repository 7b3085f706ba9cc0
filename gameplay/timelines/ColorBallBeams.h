#pragma once
// A colour ball firing beams at the bricks of its colour, then blasting them.
//
// The targets come in the order the beams fly (the rules shuffle them on the game source first).
// Beam k (k from 1) leaves 0.05 * k s after the start and flies 0.5 s (easeOutExpo). Advance once
// per frame, the first time in the frame the ball fires. What it reports:
// - BEAM_ARRIVED (beam, cell): the timeline passes over the targets in order: an arrived beam is
//   reported, one still out holds the pass for a frame; passes repeat until every beam has
//   arrived, so an arrived beam is reported again in every later pass (act on the first only).
// - EXPLODE, once: 0.5 s after the last pass and once the in-glow (PSAUREIN) has stopped.
// Done() once the explosion's particles have stopped.
#include <span>
#include <vector>

#include "board/Enums.h"
#include "core/Math.h"
#include "gameplay/timelines/FrameTime.h"
#include "gameplay/timelines/ParticleClock.h"
#include "ui/Tweens.h"

namespace Velbo {

class ColorBallBeams {
  public:
    static constexpr float BEAM_DELAY_STEP = 0.05f;
    static constexpr float BEAM_FLIGHT = 0.5f;
    static constexpr float AFTER_BEAMS = 0.5f;
    static constexpr Emission AURE_IN{0.5f, 0.3f, false, 0.f, 20};
    static constexpr Emission EXPLODED{0.6f, 0.4f, false, 0.f, 30};

    enum class EventKind : int { BEAM_ARRIVED, EXPLODE };
    struct Event {
        EventKind kind;
        int beam;              // BEAM_ARRIVED: the target's place in the list
        Core::Vector2Int cell; // BEAM_ARRIVED: the target
    };
    enum class Phase : int { BEAMS, AFTER_BEAMS, AURE_IN, EXPLODED, DONE };
    enum class BeamState : int { WAITING, FLYING, ARRIVED };

    // The ball's colour is for drawing only.
    ColorBallBeams(Core::Vector2Int ball, std::vector<Core::Vector2Int> targets, ECOLOR colour);

    std::span<const Event> Advance(const FrameTime& now);
    bool Done() const { return _phase == Phase::DONE; }
    Phase CurrentPhase() const { return _phase; }

    // For drawing.
    Core::Vector2Int Ball() const { return _ball; }
    ECOLOR Colour() const { return _colour; }
    const std::vector<Core::Vector2Int>& Targets() const { return _targets; }
    BeamState Beam(int i) const { return _beams[static_cast<size_t>(i)].state; }
    // How far beam i is on its way, 0 to 1 (eased).
    float BeamProgress(int i) const;

  private:
    struct BeamRun {
        BeamState state = BeamState::WAITING;
        SecondsWait delay;
        Velbo::UI::Animation::LerpTween<float> flight{0.f, 1.f, BEAM_FLIGHT, nullptr};
    };
    void stepBeams(const FrameTime& now);

    Core::Vector2Int _ball;
    ECOLOR _colour;
    std::vector<Core::Vector2Int> _targets;
    std::vector<BeamRun> _beams;
    bool _started = false;
    Phase _phase = Phase::BEAMS;
    size_t _passAt = 0;
    bool _passComplete = true;
    SecondsWait _afterBeams;
    ParticleClock _aureIn{AURE_IN};
    ParticleClock _exploded{EXPLODED};
    LatePhases _late;
    std::vector<Event> _events;
};

} // namespace Velbo
