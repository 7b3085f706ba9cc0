// Hints, shuffle and in-game boosters. The refresh loop runs from the start of play; the hint
// pass itself (hints, combination markers, shuffle) is filled in with the hint rules.
#include "gameplay/GamePlay.h"

namespace Velbo {

Core::Task GamePlay::updateBoardsHints() {
    for (;;) {
        if (_ignore_updateBoardsHintsLocker == 0 && GPStatus != Status::WON) updateBoardHints(true);
        co_await Core::Seconds{0.25f};
    }
}

void GamePlay::updateBoardHints(bool) {}

} // namespace Velbo
