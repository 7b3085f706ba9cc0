#pragma once
// Turn behaviours of obstacles: spreading, on/off, open/close and bubble makers. Each acts once per
// move, after the move's last blast (no touch or win/lose lock held).
#include <array>
#include <memory>
#include <vector>

#include "board/items/StateItems.h"
#include "gameplay/RulesCore.h"

namespace Velbo {

namespace Testing {
struct GamePlayProbe;
}

class ObstacleTurns : public RulesConstants {
  public:
    explicit ObstacleTurns(RulesCore& core);

    // A move starts with TurnStarted (spreading allowed, the on/off items on now noted, open/close
    // items to flip). The three checks do nothing while the touch or the win/lose lock is held and
    // act at most once per move, so a move's obstacle turn happens when its last blast has finished.
    void TurnStarted();
    // The move is counted: spreading may act from now on.
    void MoveMade() { _moveMade = true; }
    // The move cleared a spreading item: nothing spreads this turn.
    void SpreadItemCleared() { _canSpreadInThisTurn = false; }

    // Spreading: one cell per move, none when the move cleared a spreading item, none before the
    // first move. A spread chosen for an empty cell while something falls waits for the falling
    // to end; if the cell is taken meanwhile the choice is made again.
    void spread_check();
    // An empty or brick neighbour of an unwrapped spreading item, or -1. The spreading items and
    // _spreadDirections (in place, so the order carries over) are shuffled on the game source.
    int SpreadTargets();
    // A new spreading item in the cell (a brick there is released without counting); the SPREAD
    // goal grows by one.
    void SpreadTo(int spread_to_index);
    Core::Task FadeSpreadItem(ItemPtr item);
    // Every open/close item, on the board in index order and then in the falling lists, flips.
    void openclose_check();
    // The on/off items that were on when the move started, and not released since, switch off.
    void onoff_check();
    void onoff_turnStarted();
    // Bubble makers blow the bubbles the BUBBLE goal still needs beyond those on the board, then
    // switch off ("bblsm_goal_c" when there is no such need at the start).
    void bblm_gameStart();
    void BubbleMakerHit(int bmItemIdx);
    // A bubble may go to idx: a cell of both layers, no layer-2 item, no bubble flying to it, and
    // an empty cell or a kind a bubble can lie over.
    bool _can_put_bblon(int idx) const;
    // Whether an empty cell will be filled again (by an item above it or from above the board).
    bool EmptyCellWillFill(int idx) const;
    // The bubble flies from the maker to to_idx (0.1 s per cell) and lands in layer 2; no lock.
    Core::Task BlowBubble(int fromIdx, ItemPtr item, int to_idx);
    void _close_all_bblsm();

    // A bubble is on its way from a maker.
    bool BubblesFlying() const { return !_in_anims_idxto.empty(); }
    // A new level: no move made, nothing waiting; the bubble makers take their goal.
    void Start();
    // The level is left: nothing waits, no bubble flies.
    void Reset();
    void Reserve(int cells);

  private:
    friend struct Testing::GamePlayProbe;
    RulesCore& _c;
    bool _moveMade = false;
    bool _canSpreadInThisTurn = false;
    int _wait_finish_falling_and_s_t_idx = -1;
    std::array<Direction, 4> _spreadDirections;
    bool _shouldCloseInThisTurn = false;
    Core::ReuseList<std::shared_ptr<OnOffItem>> _on_off_reuseBoardList;
    bool _oc_shouldCloseInThisTurn = true;
    std::vector<int> _idxs_for_bblsm;
    int _bubbles_should_create = 0;
    std::vector<int> _in_anims_idxto;
    Core::ReuseList<int> reuseBoardList;
};

} // namespace Velbo
