// Goals, moves and game status: counting cleared and hit items for their goals, and the frame
// tasks that wait for the board to settle before they declare a win or a loss.
#include "board/items/ColoredBrick.h"
#include "core/Time.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/presentation/ICellHints.h"

namespace Velbo {

GamePlay::ActivityMark GamePlay::_activityMark() const {
    return ActivityMark{_boardItems ? _boardItems->ChangeCount() : 0,
                        LockCount(ELock::TOUCH),
                        LockCount(ELock::WIN_LOSE),
                        LockCount(ELock::FALLING),
                        InFalling,
                        _session ? _session->Data().Score : 0};
}

namespace {

// Runs down only while the rules do nothing, and within an overall limit: a lock left held
// with nothing moving ends the wait, a chain of boosters still at work does not.
class WaitWatchdog {
  public:
    explicit WaitWatchdog(const GamePlay& gp) : _gp(gp), _seen(gp._activityMark()) {}

    bool RunsOut(float frame) {
        _total += frame;
        const GamePlay::ActivityMark now = _gp._activityMark();
        if (now == _seen) {
            _still += frame;
        } else {
            _seen = now;
            _still = 0.f;
        }
        return _still >= GamePlay::WAIT_WATCHDOG || _total >= GamePlay::WAIT_WATCHDOG_LIMIT;
    }

  private:
    const GamePlay& _gp;
    GamePlay::ActivityMark _seen;
    float _still = 0.f;
    float _total = 0.f;
};

} // namespace

bool GamePlay::_goalSuspectedDone(const ItemPtr& item) {
    if (GPStatus == Status::WON || !item || !_goalsGame) return false;
    const EItem kind = item->ItemType;

    if (BoardItems::isColoredBrick(kind)) {
        if (auto* brick = dynamic_cast<ColoredBrick*>(item.get())) _hints().ClearHint(*brick);
    }
    if (BoardItems::isColoredBrick(kind) || BoardItems::isBoost(kind) || kind == EItem::FALLING_TOY ||
        kind == EItem::HIT_AND_RESCUE || kind == EItem::BUBBLE_MAKER || kind == EItem::NO_CELL) {
        const bool taken = _goalsGame->MaybeGoalExploded(item);
        if (taken && _goalsGame->isFinishGoals) _startTask(waitingForWin());
        return taken;
    }
    if (kind == EItem::WRAP_JELLY) return false;
    if (kind == EItem::OPEN_CLOSE || kind == EItem::MULTI_HIT) {
        // A goal piece flies in the item's place; the item itself stays with the caller.
        ItemPtr piece = kind == EItem::OPEN_CLOSE ? ItemPtr(_itemsProvider().ProvideOpenCloseGoal())
                                                  : ItemPtr(_itemsProvider().ProvideMultiHitGoal());
        if (!piece) return false;
        piece->SetPosition(item->GetPosition());
        if (_goalsGame->MaybeGoalExploded(piece)) {
            if (_goalsGame->isFinishGoals) _startTask(waitingForWin());
        } else {
            piece->Release();
        }
        return false;
    }
    _goalSuspectedDone(kind, 1);
    return false;
}

bool GamePlay::_goalSuspectedDone(EItem item, int count) {
    if (GPStatus == Status::WON || !_goalsGame || !_goalsGame->MaybeGoalExploded(item, count)) return false;
    if (_goalsGame->isFinishGoals) _startTask(waitingForWin());
    return true;
}

Core::Task GamePlay::waitingForWin() {
    if (GPStatus == Status::WAITING_FOR_WIN || GPStatus == Status::WON) co_return;
    GPStatus = Status::WAITING_FOR_WIN;
    _levelEndLock = _lockTouch(); // taps stay off for the rest of the level

    co_await Core::Seconds{1.f};
    WaitWatchdog watchdog(*this);
    for (;;) {
        const bool busy =
            IsLocked(ELock::WIN_LOSE) || (_goalsGame && !_goalsGame->isFinishedAnims()) || _inShuffle;
        if (!busy) {
            co_await Core::NextFrame{};
            co_await Core::NextFrame{};
            if (!InFalling) {
                GPStatus = Status::WON;
                co_return;
            }
        }
        if (watchdog.RunsOut(Core::Time::deltaTime())) {
            ClearFalling();
            _reportBug("w_f_win");
            GPStatus = Status::WON;
            co_return;
        }
        co_await Core::NextFrame{};
    }
}

Core::Task GamePlay::_noMovesMoreMoves() {
    // A win pending or declared, or a loss already under way.
    if (GPStatus != Status::IDLE) co_return;
    GPStatus = Status::WAITING_AFTER_NO_MOVES;
    _outOfMovesLock = _lockTouch(); // until moves are bought

    co_await Core::Seconds{1.f};
    WaitWatchdog watchdog(*this);
    for (;;) {
        if (!IsLocked(ELock::WIN_LOSE)) {
            co_await Core::NextFrame{};
            co_await Core::NextFrame{};
            if (!InFalling) break;
        }
        if (watchdog.RunsOut(Core::Time::deltaTime())) {
            _reportBug("w_f_nom");
            break;
        }
        co_await Core::NextFrame{};
    }
    for (int i = 0; i < 10; ++i)
        co_await Core::NextFrame{};
    // A cascade may have completed the goals meanwhile: the win then stands.
    if (GPStatus == Status::WAITING_AFTER_NO_MOVES) GPStatus = Status::LOSE;
}

void GamePlay::ResetStatusAfterBoughtMove() {
    GPStatus = Status::IDLE;
    if (!IsLocked(ELock::TOUCH)) {
        // Nothing to give back: taking a count below zero would leave a later lock open.
        _reportBug("_touch_locker_buy_mvs");
        _forceOpen(ELock::TOUCH);
        return;
    }
    // The count the loss took; without it, one count whoever holds it.
    if (_outOfMovesLock.Held())
        _outOfMovesLock.Release();
    else
        _giveBack(ELock::TOUCH, _locks[static_cast<size_t>(ELock::TOUCH)].epoch, true);
    if (IsLocked(ELock::TOUCH)) {
        _reportBug("_touch_locker_buy_mvs");
        _forceOpen(ELock::TOUCH);
        // The end-of-turn checks that reaching zero would have run.
        spread_check();
        openclose_check();
        onoff_check();
    }
}

Core::Task GamePlay::waitAnimationOnBoard() {
    for (;;) {
        co_await Core::Until{[this] { return !IsLocked(ELock::WIN_LOSE); }};
        co_await Core::NextFrame{};
        co_await Core::NextFrame{};
        if (!InFalling) co_return;
    }
}

} // namespace Velbo
