#pragma once
// The process-wide holder of the fixed game tables and the records passed between the map and
// the game. Created on first use with every table filled; main thread only.
#include "level/GameData.h"
#include "level/Gifts.h"
#include "level/IAP.h"
#include "level/LevelSet.h"

namespace Velbo {

class DataCenter {
public:
    using GameData = Velbo::GameData;
    using MapData = Velbo::MapData;
    using GameBoard = Velbo::GameBoard;
    using LevelSet = Velbo::LevelSet;
    using IAP = Velbo::IAP;
    using Gifts = Velbo::Gifts;
    using Settings = Velbo::Settings;

    static DataCenter& Instance();

    GameData CurrentGameData;
    MapData CurrentMapData;
    GameBoard GameBoardData;
    LevelSet LevelSetData;
    IAP IAPData;
    Gifts GiftsData;

private:
    DataCenter() = default;
};

} // namespace Velbo
