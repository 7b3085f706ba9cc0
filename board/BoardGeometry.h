#pragma once
// Board units: one cell is CELL_WORLD_SIZE wide; the item of cell (x, y) sits at the cell's
// lower-left corner (x, y) * CELL_WORLD_SIZE, its centre half a cell further right and up.
#include "board/Enums.h"
#include "core/Math.h"

namespace Velbo {

// The one definition; DataCenter::GameBoard and GamePlay give it their own names.
inline constexpr float CELL_WORLD_SIZE = 1.f;

// Cells of screen beyond each side of the board (fractions of a cell): what a flight from the
// board needs to leave the screen.
struct BoardMargins {
    float Above = 0.f;
    float Under = 0.f;
    float Right = 0.f;
    float Left = 0.f;
};

constexpr Core::Vector2 CellCorner(int x, int y) {
    return {static_cast<float>(x) * CELL_WORLD_SIZE, static_cast<float>(y) * CELL_WORLD_SIZE};
}
constexpr Core::Vector2 CellCorner(int index) {
    return CellCorner(index % BOARD_WIDTH, index / BOARD_WIDTH);
}
constexpr Core::Vector2 CellCentre(int index) {
    return CellCorner(index) + Core::Vector2{0.5f * CELL_WORLD_SIZE, 0.5f * CELL_WORLD_SIZE};
}

} // namespace Velbo
