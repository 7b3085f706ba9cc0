#pragma once
// A rocket's flight: two halves leave the centre of the start cell in opposite directions
// (VERTICAL: A up, B down; HORIZONTAL: A right, B left) at 0.06 s per cell, each until it is one
// cell past the margin on its side.
//
// Advance once per frame, the first time in the frame the rocket is fired. What a frame reports,
// in this order:
// - CELL_A / CELL_B: a half reached `cell`. A half reports each board cell from its previous step
//   count up to its current one, both included: the start cell first (by both halves), then one
//   more cell per 0.06 s. The last cell of one frame comes again as the first of the next.
// - once neither half is over the board: CHECK_FALLING for the start column (vertical) or every
//   column 0..8 in order (horizontal), `cell.x` naming it, then LEFT_BOARD, once per flight.
// Done() once both halves have flown their whole way (the frame after the last report at most).
#include <span>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "core/Math.h"
#include "ui/Tweens.h"

namespace Velbo {

class RocketFlight {
  public:
    static constexpr float SEC_PER_CELL = 0.06f;

    enum class EventKind : int { CELL_A, CELL_B, CHECK_FALLING, LEFT_BOARD };
    struct Event {
        EventKind kind;
        Core::Vector2Int cell; // CHECK_FALLING: the column in x
    };

    RocketFlight(int start_x, int start_y, EROCKET_DIRECTION direction, BoardMargins margins);

    // One frame of dt seconds; answers the frame's reports (valid until the next call).
    std::span<const Event> Advance(float dt);
    bool Done() const { return _endedA && _endedB; }
    // Still over the board (LEFT_BOARD not reported yet).
    bool OnBoard() const { return !_gone; }

    // For drawing: where each half is, from the centre of the start cell along its direction.
    Core::Vector2Int Start() const { return _start; }
    Core::Vector2Int DirectionA() const { return _dirA; }
    Core::Vector2Int DirectionB() const { return {-_dirA.x, -_dirA.y}; }
    float TravelA() const { return _tweenA.Current(); }
    float TravelB() const { return _tweenB.Current(); }
    // How far each half flies in all, in cells.
    float DistanceA() const { return _distA; }
    float DistanceB() const { return _distB; }

  private:
    Core::Vector2Int _start;
    Core::Vector2Int _dirA;
    bool _vertical;
    float _distA, _distB;
    Velbo::UI::Animation::LerpTween<float> _tweenA;
    Velbo::UI::Animation::LerpTween<float> _tweenB;
    int _nA = 0, _nB = 0;
    bool _endedA = false, _endedB = false, _gone = false;
    std::vector<Event> _events;
};

} // namespace Velbo
