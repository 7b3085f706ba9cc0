#pragma once
// The records handed between the map and the game screen, the board geometry and the one
// fixed threshold. Plain data: the flows overwrite the fields as they go.
#include <map>
#include <optional>

#include "board/BoardGeometry.h"
#include "board/Enums.h"
#include "level/Goods.h"
#include "level/Level.h"

namespace Velbo {

// The level in play.
struct GameData {
    std::optional<Velbo::Level> Level; // set when the game screen is entered
    int LevelIdx = 1;                  // 1-based level number in play
    int MovesLeft = 0;
    int MoreMovesCount = 0; // extra moves bought during this level
    int Score = 0;
};

// What the map must show next, and the boosts chosen for the next level.
struct MapData {
    std::map<EGoods, bool> SUBoost;  // pre-level boosts chosen; cleared on every way to the map
    int StarsFromGame = 0;           // stars won in the level just finished
    bool NewRoyalBlastStage = false; // the winning streak advanced in the level just won
};

// The board's geometry under the names the game data gives it; defined in board/.
struct GameBoard {
    static constexpr int WIDTH = BOARD_WIDTH;
    static constexpr float CellWorldSize = CELL_WORLD_SIZE; // one cell in scene units
};

struct Settings {
    // Past this opened level the winning streak is open and counts wins.
    static constexpr int OpenRoyalBlastAfterWinLvl = 49;
};

} // namespace Velbo
