#pragma once
// The group of a cell on a 9 x 9 board (or a shorter one) from the board's cell masks: the cells
// in the order of a breadth-first walk from the seed over right, left, up, down, the order the
// tap clears them in, and the group as a set.
#include "board/BoardGeometry.h"
#include "board/CellMask.h"

namespace Velbo {

struct GroupFill {
    // Room the walk needs in its output: every cell, plus the spare writes of the last step.
    static constexpr int OUT_CELLS = BOARD_CELLS + 4;

    int Length = 0;
    CellMask Group = 0;

    // Walks from seed over the cells of `joinable` (cells below BOARD_CELLS; seed joins whether
    // or not it is in the set) and writes the group to out in walking order, seed first.
    static GroupFill Walk(CellMask joinable, int seed, int* out);
};

} // namespace Velbo
