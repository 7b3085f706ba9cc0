#pragma once
// The heaviest moment of a game: a full 9 x 9 board with obstacles in every row, bubbles and
// jelly over some bricks, and two colour balls side by side in the middle. Tapping either fires
// the two-colour-ball field over the whole board. Shared by the frame-time benchmark and the
// window test that keeps a screenshot of the combination.
#include <utility>

#include "level/CellTypes.h"
#include "level/DataCenter.h"
#include "level/Level.h"

namespace Velbo::ScreenTests {

// The two colour balls: the one tapped and its neighbour above.
inline constexpr int COMBO_X = 4, COMBO_Y = 4;

// Layer 1, top row first: R Y P B bricks, X a red and Z a blue colour ball, b k plain boxes of one
// and two hits, o balloons, 2 3 two- and three-hit items, m metal boxes, c a red box.
// Layer 2: u bubble, j wrap jelly, '.' nothing.
inline Level ComboLevel() {
    static constexpr std::pair<char, ECELL_L1_TYPE> kCodes[] = {
        {'R', ECELL_L1_TYPE::RED_BRICK},    {'Y', ECELL_L1_TYPE::YELLOW_BRICK},
        {'P', ECELL_L1_TYPE::PURPLE_BRICK}, {'B', ECELL_L1_TYPE::BLUE_BRICK},
        {'X', ECELL_L1_TYPE::DISCO_RED},    {'Z', ECELL_L1_TYPE::DISCO_BLUE},
        {'b', ECELL_L1_TYPE::BOX_1},        {'k', ECELL_L1_TYPE::BOX_2},
        {'c', ECELL_L1_TYPE::BOX_RED_1},    {'o', ECELL_L1_TYPE::BALOON},
        {'2', ECELL_L1_TYPE::TWO_HITS},     {'3', ECELL_L1_TYPE::THREE_HITS},
        {'m', ECELL_L1_TYPE::BOX_METAL},
    };
    static const char* const layer1[BOARD_WIDTH] = {
        "boRYBPobm", //
        "oRYBPRYBo", //
        "2YBPRYBP2", //
        "RBPRZBPRY", //
        "YPRYXPRYB", //
        "BRYBPRYBP", //
        "3YBPRYBP3", //
        "oBPRYBPRo", //
        "mbkcBPkbm", //
    };
    static const char* const layer2[BOARD_WIDTH] = {
        ".........", //
        "..u...u..", //
        ".j.....j.", //
        "...u.u...", //
        ".........", //
        "..j...j..", //
        ".u.....u.", //
        "...j.j...", //
        ".........", //
    };
    Level level;
    level.ActiveColors.RED = level.ActiveColors.YELLOW = level.ActiveColors.PURPLE = level.ActiveColors.BLUE =
        true;
    level.Moves = 40;
    // More than the board holds, so that the combination does not end the level.
    level.Goals = {{EGOAL::RED_BRICK, 200}};
    level.CellsLayer1.assign(BOARD_CELLS, CellLayer1{ECELL_L1_TYPE::NO_CELL});
    level.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    for (int r = 0; r < BOARD_WIDTH; ++r) {
        const int y = BOARD_WIDTH - 1 - r;
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            ECELL_L1_TYPE code = ECELL_L1_TYPE::RANDOM_BRCIK;
            for (const auto& [letter, kind] : kCodes)
                if (letter == layer1[r][x]) code = kind;
            const size_t i = static_cast<size_t>(y * BOARD_WIDTH + x);
            level.CellsLayer1[i].Layer1 = code;
            if (layer2[r][x] == 'u') level.CellsLayer2[i].Layer2 = ECELL_L2_TYPE::BUBBLE;
            if (layer2[r][x] == 'j') level.CellsLayer2[i].Layer2 = ECELL_L2_TYPE::WRAP_JELLY;
        }
    }
    return level;
}

// Makes the combination level the current game data (level number 2: no tutorial).
inline void SetComboLevel() {
    GameData& data = DataCenter::Instance().CurrentGameData;
    data = GameData{};
    data.Level = ComboLevel();
    data.LevelIdx = 2;
    DataCenter::Instance().CurrentMapData = MapData{};
}

} // namespace Velbo::ScreenTests
