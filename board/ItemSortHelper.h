#pragma once
// Drawing orders of board items by row. Rows higher up are drawn on top, so an item resting in
// row y never hides behind the row below; falling items sit above every resting one.

namespace Velbo {

class ItemSortHelper {
  public:
    static constexpr int SAVE_SORTING_IN_CELL = 10;
    static constexpr int SAVE_SORTING_CELLS = 90;
    static constexpr int SAVE_SORTING_FOR_FALING = 18;

    // An item resting in its cell.
    static constexpr int GetSortInBoardForCell(int cell_y) { return cell_y * SAVE_SORTING_IN_CELL + 9; }
    // A falling item, by the row its position is in.
    static constexpr int GetSortInBoardForFalling(int cell_y) { return cell_y * 2 + 99; }
    // A wrap jelly over its cell.
    static constexpr int GetSortInBoardForWrapJelly(int cell_y) { return cell_y * SAVE_SORTING_IN_CELL + 12; }

    // Fixed orders used by the rules.
    static constexpr int ROCKET_FLIGHT = 117;
    static constexpr int BUBBLES = 118;
    static constexpr int BRICK_GLOW = 119;
    static constexpr int GATHERED = 120;
    static constexpr int BIG_PIECES = 121;
    static constexpr int TO_GOALS_BAR = 131;
};

} // namespace Velbo
