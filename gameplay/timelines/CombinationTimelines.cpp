/*
 * Runs three booster combinations as small state machines, each moved on by one Advance per frame.
 * Each call first catches its particle clocks up, because the phase checks below read IsPlaying.
 * The ring timeline hands back a list of events that it refills on the next call, while the two
 * bomb timelines answer true in the single frame of their blast and share the code that starts and
 * waits out the explosion.
 */
#include "gameplay/timelines/CombinationTimelines.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "core/MatrixHelper.h"

namespace Velbo {

namespace {
constexpr int W = BOARD_WIDTH;

// The tail both bomb combinations share: they blow now and hold the board until the explosion's
// particles have stopped. Answers true: the frame they blow.
template <class Phase> bool blow(ParticleClock& exploded, int frame, Phase& phase) {
    exploded.Play(frame);
    phase = exploded.IsPlaying() ? Phase::EXPLODED : Phase::DONE;
    return true;
}
// Answers false in every case, because blow has already reported the blast; it only moves the
// phase on.
template <class Phase> bool hold(const ParticleClock& exploded, Phase& phase) {
    if (phase == Phase::EXPLODED && !exploded.IsPlaying()) phase = Phase::DONE;
    return false;
}
} // namespace

// ---- Two colour balls

TwoColourBallRings::TwoColourBallRings(int cell_x, int cell_y)
    : _x(cell_x), _y(cell_y), _lastRing(std::max({W - 1 - cell_x, cell_x, W - 1 - cell_y, cell_y})) {
    // Room for EXPLODE and a square ring of 8 * r cells. On a board 9 wide, cell (2, 3) has
    // _lastRing = max(6, 2, 5, 3) = 6, so 49 events are reserved.
    _events.reserve(8 * static_cast<size_t>(_lastRing) + 1);
}

void TwoColourBallRings::ring(int r) {
    _ring = r;
    // Indexes outside the board are dropped here, so a caller may use a RING_CELL index directly.
    for (const int idx : Core::MatrixHelper::GetRadius(W, _x, _y, r))
        if (idx >= 0 && idx < W * W) _events.push_back({EventKind::RING_CELL, idx, r});
}

std::span<const TwoColourBallRings::Event> TwoColourBallRings::Advance(const FrameTime& now) {
    _events.clear();
    _late.CatchUp(now.frame, now.dt, _aureIn, _exploded);
    switch (_phase) {
    case Phase::FADE_IN:
        if (_fade.Step(now.dt)) return _events;
        _aureIn.Play(now.frame);
        _phase = Phase::AURE_IN;
        [[fallthrough]];
    case Phase::AURE_IN:
        if (_aureIn.IsPlaying()) return _events;
        _events.push_back({EventKind::EXPLODE, -1, 0});
        _exploded.Play(now.frame);
        _phase = Phase::RINGS;
        // Ring 1 goes out in the same list as EXPLODE, after it. Only a board of one cell has no
        // ring, and it goes straight to waiting for the explosion.
        if (_lastRing >= 1) {
            ring(1);
            _pause = SecondsWait(now, RING_PAUSE);
            return _events;
        }
        _phase = Phase::EXPLODED;
        break;
    case Phase::RINGS:
        // The pause is waited after the last ring too, before the phase leaves RINGS.
        if (!_pause.Due(now)) return _events;
        if (_ring < _lastRing) {
            ring(_ring + 1);
            _pause = SecondsWait(now, RING_PAUSE);
            return _events;
        }
        _phase = Phase::EXPLODED;
        break;
    case Phase::EXPLODED:
    case Phase::DONE:
        break;
    }
    // The explosion's clock has been running since EXPLODE, all through the rings, so the frame
    // that leaves RINGS can already reach DONE.
    if (_phase == Phase::EXPLODED && !_exploded.IsPlaying()) _phase = Phase::DONE;
    return _events;
}

// ---- Bomb and bomb

bool BombAndBombBlast::Advance(const FrameTime& now) {
    _late.CatchUp(now.frame, now.dt, _exploded);
    switch (_phase) {
    case Phase::START:
        // The lead-in counts from the first Advance, not from construction.
        _leadIn = SecondsWait(now, LEAD_IN);
        _phase = Phase::LEAD_IN;
        return false;
    case Phase::LEAD_IN:
        if (!_leadIn.Due(now)) return false;
        _phase = Phase::SHAKE;
        [[fallthrough]];
    case Phase::SHAKE:
        _shakeTimer += now.dt;
        // The timer must pass SHAKE, not just reach it: with steps of 0.25 s the eighth gives
        // exactly 2 s and still waits, and the ninth blows. The frame that ends the lead-in
        // already counts as the first step.
        if (!(SHAKE <= 0.f || _shakeTimer > SHAKE)) return false;
        return blow(_exploded, now.frame, _phase);
    case Phase::EXPLODED:
    case Phase::DONE:
        break;
    }
    return hold(_exploded, _phase);
}

// ---- Bomb and rocket

bool BombAndRocketSpin::Advance(const FrameTime& now) {
    _late.CatchUp(now.frame, now.dt, _exploded);
    switch (_phase) {
    case Phase::SPIN:
        if (_speed.Step(now.dt)) return false;
        return blow(_exploded, now.frame, _phase);
    case Phase::EXPLODED:
    case Phase::DONE:
        break;
    }
    return hold(_exploded, _phase);
}

} // namespace Velbo
