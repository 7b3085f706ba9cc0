#pragma once
// Goals, moves and game status: counting cleared and hit items for their goals, and the frame
// tasks that wait for the board to settle before they declare a win or a loss.
#include <cstdint>

#include "gameplay/RulesCore.h"

namespace Velbo {

namespace Testing {
struct GamePlayProbe;
}

class StatusRules : public RulesConstants {
  public:
    explicit StatusRules(RulesCore& core) : _c(core) {}

    // Counts a cleared or hit item; answers whether the goal took the item (its flight then
    // releases it, not the caller).
    bool CountForGoal(const ItemPtr& item);
    // Counts count units of kind item; answers whether anything was counted.
    bool CountForGoal(EItem item, int count);

    // Status changes: IDLE -> WAITING_AFTER_NO_MOVES -> LOSE when a move leaves no moves;
    // IDLE / WAITING_AFTER_NO_MOVES / LOSE -> WAITING_FOR_WIN -> WON when every goal reaches
    // zero. Each waiting state takes a touch lock that only ResetStatusAfterBoughtMove gives back.
    // Both waits settle after 1 s once no win/lose lock is held and nothing falls. A watchdog
    // ends them anyway after WAIT_WATCHDOG seconds in which the rules did nothing (no cell
    // changed, no lock taken or given back, nothing fell, no score), or after
    // WAIT_WATCHDOG_LIMIT seconds in all ("w_f_win", which also clears the falling items;
    // "w_f_nom"): a long chain of boosters is not a stuck board, and the level it can still win
    // is not lost. A pending loss that sees a win coming never sets LOSE.
    Core::Task waitingForWin();
    Core::Task NoMovesLeft();
    // After moves were bought on the lost screen: IDLE, and taps open again. A touch lock still
    // held then is reported ("_touch_locker_buy_mvs") and forced open.
    void ResetStatusAfterBoughtMove();
    // Ends once no win/lose lock is held and, two frames later, nothing falls.
    Core::Task waitAnimationOnBoard();

    static constexpr float WAIT_WATCHDOG = 5.f;
    static constexpr float WAIT_WATCHDOG_LIMIT = 60.f;

    // What the waits for a win or a loss compare frame to frame to tell a board at work from a
    // still one.
    struct ActivityMark {
        std::uint64_t boardChanges = 0;
        int touchLocks = 0, winLoseLocks = 0, fallingLocks = 0;
        bool falling = false;
        int score = 0;
        bool operator==(const ActivityMark&) const = default;
    };
    ActivityMark CurrentActivity() const;

    Status Get() const { return GPStatus; }
    const Status& StatusRef() const { return GPStatus; }
    // A new level: IDLE.
    void Reset();
    // The level is left: the counts the level's state holds are dropped.
    void DropLevelLocks();

  private:
    friend struct Testing::GamePlayProbe;
    RulesCore& _c;
    Status GPStatus = Status::IDLE;
    // Counts held by the level's state rather than by a task: while a loss is judged or declared
    // (moves bought give it back), from a win's judgement to the end.
    LockToken _outOfMovesLock;
    LockToken _levelEndLock;
};

} // namespace Velbo
