#pragma once
// The process-wide holder of the fixed game tables and the records passed between the map and
// the game. Created on first use with every table filled; main thread only. The goods and prize
// tables (IAP, Gifts) act on the player's stock and coins, so they live with the economy
// (economy/IAP.h, economy/Gifts.h), above this layer.
#include "level/GameData.h"
#include "level/LevelSet.h"

namespace Velbo {

class DataCenter {
  public:
    using GameData = Velbo::GameData;
    using MapData = Velbo::MapData;
    using GameBoard = Velbo::GameBoard;
    using LevelSet = Velbo::LevelSet;
    using Settings = Velbo::Settings;

    static DataCenter& Instance();

    GameData CurrentGameData;
    MapData CurrentMapData;
    GameBoard GameBoardData;
    LevelSet LevelSetData;

  private:
    DataCenter() = default;
};

} // namespace Velbo
