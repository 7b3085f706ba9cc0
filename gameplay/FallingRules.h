#pragma once
// Gravity and refill: marked columns lift what can fall into per-column lists, items move down
// at a fixed speed and land in cells, new bricks drop in from above, toys that reach the bottom
// are collected.
#include <vector>

#include "gameplay/RulesCore.h"

namespace Velbo {

namespace Testing {
struct GamePlayProbe;
}

class FallingRules : public RulesConstants {
  public:
    explicit FallingRules(RulesCore& core);

    // The falling loop: one updatePhysicsFrame per frame for the rest of the level.
    Core::Task updatePhysics();
    // One frame of the falling loop with the frame's scaled duration.
    void updatePhysicsFrame(float deltaTime);
    void CheckColumnFalls(int col);
    bool CanFall(int index, const ABSItem& item) const;
    void ItemLanded(int falling_cell_index, const ItemPtr& curFalling);
    Core::Task ToyLeaves(ItemPtr item, int cell_index, int x);
    // Clears every column flag, releases every falling item, empties the lists.
    void ClearFalling();
    // Marks the columns _start_x.._end_x that lie on the board.
    void ReportGameBoostDoFalling(int _start_x, int _end_x);
    // Marks the column of a cell for the falling check.
    void MarkColumnOf(int index) { MarkColumn(index % WIDTH); }
    void MarkColumn(int col) { _cols_check_falling[static_cast<size_t>(col)] = true; }
    // Something falls or is about to: an item in a falling list, a column that fell this frame,
    // or a column marked for the falling check (cells just emptied that will refill).
    bool SomethingFalls() const;

    // Some column fell in the last frame of the falling loop.
    bool IsFalling() const { return _inFalling; }
    const bool& FallingFlag() const { return _inFalling; }
    // Per column, the items falling in it, lowest first; a falling item is in no board layer.
    const std::vector<std::vector<ItemPtr>>& FallingLists() const { return _fallingItems; }
    // The level is left: nothing falls, no column marked.
    void Reset();
    // A new level: the falling lists emptied.
    void ClearLists();

  private:
    friend struct Testing::GamePlayProbe;
    RulesCore& _c;
    std::vector<std::vector<ItemPtr>> _fallingItems;
    std::vector<bool> _cols_check_falling;
    bool _inFalling = false;
    // Scratch of the falling loop: heights of one column's entries.
    std::vector<float> _fallingY;
};

} // namespace Velbo
