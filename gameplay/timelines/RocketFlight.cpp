/*
 * Flies the two halves of a rocket in opposite directions from one cell and reports the cells they
 * cross. Each Advance steps both tweens, turns their distance into whole cells and lists the ones
 * on the board. Once neither half is over the board, it reports the columns to check for falling
 * and then that the rocket has left, a single time.
 */
#include "gameplay/timelines/RocketFlight.h"

#include <cmath>

#include "board/BoardGeometry.h"

namespace Velbo {

namespace {

constexpr int W = BOARD_WIDTH;

bool onBoard(Core::Vector2Int c) {
    return c.x >= 0 && c.x < W && c.y >= 0 && c.y < W;
}

float distanceA(int x, int y, bool vertical, const BoardMargins& m) {
    return vertical ? m.Above + static_cast<float>(W + 1 - y) : m.Right + static_cast<float>(W + 1 - x);
}
float distanceB(int x, int y, bool vertical, const BoardMargins& m) {
    return vertical ? m.Under + static_cast<float>(1 + y) : m.Left + static_cast<float>(1 + x);
}

} // namespace

// Length and duration both scale with the cell count, so the halves fly at the same speed and the
// one with the longer way ends later.
RocketFlight::RocketFlight(int start_x, int start_y, EROCKET_DIRECTION direction, BoardMargins margins)
    : _start{start_x, start_y},
      _dirA(direction == EROCKET_DIRECTION::VERTICAL ? Core::Vector2Int{0, 1} : Core::Vector2Int{1, 0}),
      _vertical(direction == EROCKET_DIRECTION::VERTICAL),
      _distA(distanceA(start_x, start_y, _vertical, margins)),
      _distB(distanceB(start_x, start_y, _vertical, margins)),
      _tweenA(0.f, _distA * CELL_WORLD_SIZE, _distA * SEC_PER_CELL, nullptr),
      _tweenB(0.f, _distB * CELL_WORLD_SIZE, _distB * SEC_PER_CELL, nullptr) {
    _events.reserve(2 * W + 2);
}

std::span<const RocketFlight::Event> RocketFlight::Advance(float dt) {
    _events.clear();
    if (Done()) return {};
    const float s = CELL_WORLD_SIZE;
    auto cellAt = [this](Core::Vector2Int dir, int k) {
        return Core::Vector2Int{_start.x + dir.x * k, _start.y + dir.y * k};
    };
    // Reports the cells of one half from its last step count to the current one; answers its count.
    auto half = [&](Velbo::UI::Animation::LerpTween<float>& tween, Core::Vector2Int dir, int from,
                    EventKind kind) {
        // Rounds to the nearest cell. A half at 4.4 cells gives n = 4, so with from = 2 it reports
        // steps 2, 3 and 4. The next call starts at 4 again, so a cell can be reported more than
        // once, but a long frame skips none.
        const int n = static_cast<int>(std::nearbyint(tween.Current() / s));
        for (int k = from; k <= n; ++k) {
            const Core::Vector2Int c = cellAt(dir, k);
            if (onBoard(c)) _events.push_back({kind, c});
        }
        return n;
    };

    bool onA = false, onB = false;
    if (!_endedA && _tweenA.Step(dt)) {
        _nA = half(_tweenA, _dirA, _nA, EventKind::CELL_A);
        // The right half counts as over the board up to the column just past it.
        onA = _vertical ? onBoard(cellAt(_dirA, _nA)) : _start.x + _nA <= W;
    } else {
        _endedA = true;
    }
    if (!_endedB && _tweenB.Step(dt)) {
        _nB = half(_tweenB, DirectionB(), _nB, EventKind::CELL_B);
        // Stricter than the right half: column -1 already counts as off the board here, while the
        // right half still counts as over it at column W.
        onB = onBoard(cellAt(DirectionB(), _nB));
    } else {
        _endedB = true;
    }
    // Both halves must be off in the same frame, and _gone keeps the report from repeating. A
    // vertical rocket crosses one column, so only that one is checked; a horizontal one crosses
    // them all.
    if (!_gone && !onA && !onB) {
        _gone = true;
        if (_vertical) {
            _events.push_back({EventKind::CHECK_FALLING, {_start.x, 0}});
        } else {
            for (int c = 0; c < W; ++c)
                _events.push_back({EventKind::CHECK_FALLING, {c, 0}});
        }
        _events.push_back({EventKind::LEFT_BOARD, _start});
    }
    return _events;
}

} // namespace Velbo
