/*
 * Paces a colour ball's attack as a chain of phases: beams, a pause, the in-glow, the blast, then
 * done. Advance empties the shared event list, brings the particle clocks up to date and only then
 * runs the current phase, so a returned span holds just until the next call. The beams' own states
 * gate the first phase, and the particle clocks gate the later ones.
 */
#include "gameplay/timelines/ColorBallBeams.h"

#include "ui/Animators.h"

namespace Velbo {

ColorBallBeams::ColorBallBeams(Core::Vector2Int ball, std::vector<Core::Vector2Int> targets, ECOLOR colour)
    : _ball(ball), _colour(colour), _targets(std::move(targets)) {
    // Beam i belongs to target i. The size comes from _targets because the parameter has already
    // been moved from.
    _beams.resize(_targets.size());
    for (BeamRun& b : _beams)
        b.flight = Velbo::UI::Animation::LerpTween<float>(0.f, 1.f, BEAM_FLIGHT,
                                                          Velbo::UI::Animation::Animators::easeOutExpo);
    _events.reserve(_targets.size() + 1);
}

float ColorBallBeams::BeamProgress(int i) const {
    const BeamRun& b = _beams[static_cast<size_t>(i)];
    if (b.state == BeamState::WAITING) return 0.f;
    return b.state == BeamState::ARRIVED ? 1.f : b.flight.Current();
}

// A beam's own frame: after the ball's work of the same frame, as a task started after it.
void ColorBallBeams::stepBeams(const FrameTime& now) {
    for (BeamRun& b : _beams) {
        if (b.state == BeamState::WAITING) {
            // Due needs a later frame than the one the wait began in, so no beam leaves in the
            // start frame. A beam that falls due takes its first flight step in this same call.
            if (!b.delay.Due(now)) continue;
            b.state = BeamState::FLYING;
        }
        if (b.state == BeamState::FLYING && !b.flight.Step(now.dt)) b.state = BeamState::ARRIVED;
    }
}

std::span<const ColorBallBeams::Event> ColorBallBeams::Advance(const FrameTime& now) {
    _events.clear();
    _late.CatchUp(now.frame, now.dt, _aureIn, _exploded);
    if (!_started) {
        _started = true;
        for (size_t i = 0; i < _beams.size(); ++i)
            _beams[i].delay = SecondsWait(now, BEAM_DELAY_STEP * static_cast<float>(i + 1));
    }
    switch (_phase) {
    case Phase::BEAMS:
        // With two beams still out, the first frame holds at beam 0, the second at beam 1, and the
        // third starts a new pass at 0. With no targets the pass is complete at once.
        for (;;) {
            if (_passAt >= _beams.size()) {
                if (_passComplete) break;
                _passAt = 0;
                _passComplete = true;
                continue;
            }
            const size_t i = _passAt++;
            if (_beams[i].state == BeamState::ARRIVED) {
                _events.push_back({EventKind::BEAM_ARRIVED, static_cast<int>(i), _targets[i]});
            } else {
                _passComplete = false;
                stepBeams(now);
                return _events;
            }
        }
        _phase = Phase::AFTER_BEAMS;
        _afterBeams = SecondsWait(now, AFTER_BEAMS);
        return _events;
    case Phase::AFTER_BEAMS:
        if (!_afterBeams.Due(now)) return _events;
        _aureIn.Play(now.frame);
        _phase = Phase::AURE_IN;
        [[fallthrough]];
    case Phase::AURE_IN:
        // Coming from AFTER_BEAMS the glow has just been started, so this returns and EXPLODE
        // waits for a later frame.
        if (_aureIn.IsPlaying()) return _events;
        _events.push_back({EventKind::EXPLODE, -1, _ball});
        _exploded.Play(now.frame);
        _phase = Phase::EXPLODED;
        [[fallthrough]];
    case Phase::EXPLODED:
        if (!_exploded.IsPlaying()) _phase = Phase::DONE;
        return _events;
    case Phase::DONE:
        return _events;
    }
    return _events;
}

} // namespace Velbo
