#pragma once
// Hints, shuffle and in-game boosters: the periodic look over the board (hints on bricks,
// combination markers on boosters, a shuffle when no group is left), the shuffle itself and the
// gates the game screen asks before it applies an in-game booster.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "gameplay/RulesCore.h"

namespace Velbo {

namespace Testing {
struct GamePlayProbe;
}

class HintRules : public RulesConstants {
  public:
    explicit HintRules(RulesCore& core);

    // Every 0.25 s from its start: updateBoardHints(true) unless paused or won. A tick at which
    // nothing the pass reads has changed since the last one is skipped (the pass would change
    // nothing); while the board stays so, the task waits on a condition instead of a timer, so
    // an idle window need not wake for it, and the ticks that do run fall where the timer puts them.
    Core::Task updateBoardsHints();
    static constexpr float HINTS_PERIOD = 0.25f;
    // Hints on every unwrapped brick by its group's size (2-4 plain, 5-6 rocket, 7-8 bomb, 9+
    // colour ball), combination markers on touching unwrapped boosters. With with_shuffle, a board
    // without a group of two bricks is shuffled when nothing falls and nothing holds the win lock.
    void updateBoardHints(bool with_shuffle);
    // One pass's groups shown, from the board's cell masks or (boards longer than the masks) by
    // a walk over the cells; each answers whether a brick group of two or more exists.
    bool _maskedHints();
    bool _walkedHints();
    void _showGroupHints(std::span<const int> group, bool boosts, ECOLOR clr);
    // The bricks (unwrapped, in layer 1) change places so that two of one colour touch at the
    // first pair of touching brick cells; a brick is recoloured when no two share a colour. Gives
    // up, changing nothing, with fewer than two such cells or none touching another. Holds the
    // touch, falling and win/lose locks for its 0.7 s.
    Core::Task shuffleBoardAnim();
    // The in-game shuffle: runs shuffleBoardAnim to its end when CanDoShuffle(), else ends at once.
    Core::Task DoShuffleBoost();
    // No lock held, no shuffle, nothing falling, status IDLE.
    bool CanDoShuffle() const;
    bool CanDoGameBoost() const;
    // A row (column) on the board with at least one cell that is not a hole.
    bool CanDoRowBstOnSpecificRow(int cell_x, int cell_y) const;
    bool CanDoColBstOnSpecificCol(int cell_x, int cell_y) const;
    // A cell on the board holding an item a blast can act on (not a bubble, toy, bubble maker or
    // hole; a jelly-wrapped brick is allowed: the jelly takes the hit).
    bool CanDoHammerOnSpecificCell(int x, int y) const;
    bool _canReportBoostOnCell(int x, int y) const;
    // The hammer, row and column boosters: a blast with bst_id (from bsts_generateId(), one per
    // use) reaches cell (x, y); a cell off the board is ignored. When done the flow marks the
    // columns it touched (ReportGameBoostDoFalling). Spends no move, starts no obstacle turn.
    void ReportGameBoostOnCell(int x, int y, int bst_id);
    // Crash-log breadcrumbs ("start shuffle", "finish shuffle"); none by default.
    void SetCrashLog(std::function<void(std::string_view)> log) { _crashLog = std::move(log); }

    bool IsShuffling() const { return _inShuffle; }
    // The level is left: no shuffle under way.
    void Reset() { _inShuffle = false; }
    void Reserve(int cells);

  private:
    friend struct Testing::GamePlayProbe;
    // Everything the periodic pass reads apart from the items themselves, whose stores the
    // board counts.
    struct PassInputs {
        const void* board = nullptr;
        const void* hints = nullptr;
        std::uint64_t boardChanges = 0;
        int l1 = 0, l2 = 0;
        bool paused = false, won = false, shuffling = false, falls = false, winLose = false;
        bool operator==(const PassInputs&) const = default;
    };
    PassInputs _passInputs() const;
    // A layer-1 brick not wrapped in jelly.
    bool _isShuffleCell(int idx) const;

    RulesCore& _c;
    bool _inShuffle = false;
    bool _shuffleStarted = false; // by the last pass: a retry draws random numbers, so it is never skipped
    std::function<void(std::string_view)> _crashLog;
    // Scratch of the hint pass: the board padded by a border, the cell of each padded entry, the
    // fill's stack, the group found.
    std::vector<int8_t> _hintCodes;
    std::vector<int> _hintCells;
    std::vector<int> _hintStack;
    Core::ReuseList<int> _hintGroup;
};

} // namespace Velbo
