#pragma once
// The paced steps of the booster combinations that wait on more than the gathering. Advance each
// once per frame, the first time in the frame its combination starts (after the gathering); each
// reports its blast once, then stays not Done() until the blast's particles have stopped, which
// is how long the combination keeps the board.
//
// - TwoColourBallRings: a fade of 0.5 s, then while its in-glow (PSAUREIN) plays; EXPLODE; then
//   the rings r = 1 .. the largest distance from the cell to a board edge, every board cell of a
//   ring (ring-walk order) as RING_CELL in one frame, 0.1 s between rings; then its explosion.
// - BombAndBombBlast: a lead-in of 1 s and a shake of 2 s, then EXPLODE, then its explosion.
// - BombAndRocketSpin: a spin of 1 s, then EXPLODE, then its explosion.
#include <span>
#include <vector>

#include "core/Math.h"
#include "gameplay/timelines/FrameTime.h"
#include "gameplay/timelines/ParticleClock.h"
#include "ui/Tweens.h"

namespace Velbo {

class TwoColourBallRings {
  public:
    static constexpr float FADE_IN = 0.5f;
    static constexpr float BG_ALPHA = 0.6f;
    static constexpr float RING_PAUSE = 0.1f;
    static constexpr Emission AURE_IN{0.8f, 0.3f, false, 0.f, 30};
    static constexpr Emission EXPLODED{1.2f, 0.5f, false, 0.f, 40};

    enum class EventKind : int { EXPLODE, RING_CELL };
    struct Event {
        EventKind kind;
        int cell; // RING_CELL: the board index reached
        int ring; // RING_CELL: its distance from the centre
    };
    enum class Phase : int { FADE_IN, AURE_IN, RINGS, EXPLODED, DONE };

    TwoColourBallRings(int cell_x, int cell_y);

    std::span<const Event> Advance(const FrameTime& now);
    bool Done() const { return _phase == Phase::DONE; }
    Phase CurrentPhase() const { return _phase; }
    // For drawing: the dark background's alpha during the fade in.
    float FadeAlpha() const { return _fade.Current(); }
    int LastRing() const { return _lastRing; }
    Core::Vector2Int Cell() const { return {_x, _y}; }

  private:
    void ring(int r);

    int _x, _y;
    int _lastRing;
    int _ring = 0;
    Phase _phase = Phase::FADE_IN;
    Velbo::UI::Animation::LerpTween<float> _fade{0.f, BG_ALPHA, FADE_IN, nullptr};
    SecondsWait _pause;
    ParticleClock _aureIn{AURE_IN};
    ParticleClock _exploded{EXPLODED};
    LatePhases _late;
    std::vector<Event> _events;
};

class BombAndBombBlast {
  public:
    static constexpr float LEAD_IN = 1.f;
    static constexpr float SHAKE = 2.f;
    static constexpr Emission EXPLODED{1.f, 0.5f, false, 0.f, 40};

    enum class Phase : int { START, LEAD_IN, SHAKE, EXPLODED, DONE };

    // At the tapped cell, where it is drawn.
    explicit BombAndBombBlast(Core::Vector2Int cell) : _cell(cell) {}

    // Answers true in the frame the bombs blow.
    bool Advance(const FrameTime& now);
    bool Done() const { return _phase == Phase::DONE; }
    Phase CurrentPhase() const { return _phase; }
    // For drawing: seconds into the shake.
    float ShakeTime() const { return _shakeTimer; }
    Core::Vector2Int Cell() const { return _cell; }

  private:
    Core::Vector2Int _cell;
    Phase _phase = Phase::START;
    SecondsWait _leadIn;
    float _shakeTimer = 0.f;
    ParticleClock _exploded{EXPLODED};
    LatePhases _late;
};

class BombAndRocketSpin {
  public:
    static constexpr float SPIN = 1.f;
    static constexpr float SPIN_FROM = 1500.f; // degrees per second
    static constexpr float SPIN_TO = 2500.f;
    static constexpr Emission EXPLODED{0.8f, 0.4f, false, 0.f, 40};

    enum class Phase : int { SPIN, EXPLODED, DONE };

    // At the tapped cell, where it is drawn.
    explicit BombAndRocketSpin(Core::Vector2Int cell) : _cell(cell) {}

    // Answers true in the frame the rockets fire.
    bool Advance(const FrameTime& now);
    bool Done() const { return _phase == Phase::DONE; }
    Phase CurrentPhase() const { return _phase; }
    // For drawing: the spin speed of this frame, degrees per second.
    float SpinSpeed() const { return _speed.Current(); }
    Core::Vector2Int Cell() const { return _cell; }

  private:
    Core::Vector2Int _cell;
    Phase _phase = Phase::SPIN;
    Velbo::UI::Animation::LerpTween<float> _speed{SPIN_FROM, SPIN_TO, SPIN, nullptr};
    ParticleClock _exploded{EXPLODED};
    LatePhases _late;
};

} // namespace Velbo
