#pragma once

namespace Velbo {

// Where a level in play stands; GamePlay::Status names it for the screen and the runner.
enum class GameStatus : int {
    WAITING_FOR_WIN = 0,
    LOSE = 1,
    IDLE = 2,
    WON = 3,
    WAITING_AFTER_NO_MOVES = 4,
};

} // namespace Velbo
