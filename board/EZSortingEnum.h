#pragma once
// The named drawing layers of the game's screens; a higher value is drawn on top. The range
// GAME_CELL_START..GAME_CELL_END is left to the board's cells (see ItemSortHelper).

namespace Velbo {

enum class EZSortingEnum : int {
    MAP_UI = 0,
    ON_MAP = 1,
    ON_MAP_1 = 2,
    ON_MAP_2 = 3,
    ON_MAP_3 = 4,
    GAME_BG = 5,
    ON_GAME_BG = 6,
    GAME_BOARD_BG = 7,
    UNDER_CELLS = 8,
    GAME_CELL_START = 9,
    GAME_CELL_END = 117,
    ON_CELLS = 118,
    GLOW_GATHERED = 119,
    GATHERED = 120,
    ON_BOARD = 121,
    ON_BOARD_CUSTOM_1 = 122,
    ON_BOARD_CUSTOM_2 = 123,
    ON_BOARD_ANIM_ADD_1 = 124,
    ON_BOARD_ANIM_ALPHA_1 = 125,
    ON_BOARD_ANIM_ADD_2 = 126,
    ON_BOARD_ANIM_ALPHA_2 = 127,
    ON_BOARD_ANIM_ADD_3 = 128,
    ON_BOARD_ANIM_ALPHA_3 = 129,
    BARS_BG = 130,
    ON_BARS = 131,
    POPUPS_0 = 132,
    POPUPS_1 = 133,
    POPUPS_2 = 134,
    TRANISTION = 135,
};

constexpr int ToInt(EZSortingEnum s) {
    return static_cast<int>(s);
}

} // namespace Velbo
