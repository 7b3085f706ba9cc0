// Goals, moves and game status: counting cleared and hit items for their goals, and the frame
// tasks that wait for the board to settle before they declare a win or a loss.
#include "board/items/ColoredBrick.h"
#include "core/Time.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/RulesAreas.h"
#include "gameplay/presentation/ICellHints.h"

namespace Velbo {

StatusRules::ActivityMark StatusRules::CurrentActivity() const {
    return ActivityMark{_c.board ? _c.board->ChangeCount() : 0,
                        _c.LockCount(ELock::TOUCH),
                        _c.LockCount(ELock::WIN_LOSE),
                        _c.LockCount(ELock::FALLING),
                        _c.falling->IsFalling(),
                        _c.session ? _c.session->Data().Score : 0};
}

namespace {

// Runs down only while the rules do nothing, and within an overall limit: a lock left held
// with nothing moving ends the wait, a chain of boosters still at work does not.
class WaitWatchdog {
  public:
    explicit WaitWatchdog(const StatusRules& gp) : _gp(gp), _seen(gp.CurrentActivity()) {}

    bool RunsOut(float frame) {
        _total += frame;
        const StatusRules::ActivityMark now = _gp.CurrentActivity();
        if (now == _seen) {
            _still += frame;
        } else {
            _seen = now;
            _still = 0.f;
        }
        return _still >= StatusRules::WAIT_WATCHDOG || _total >= StatusRules::WAIT_WATCHDOG_LIMIT;
    }

  private:
    const StatusRules& _gp;
    StatusRules::ActivityMark _seen;
    float _still = 0.f;
    float _total = 0.f;
};

} // namespace

void StatusRules::Reset() {
    GPStatus = Status::IDLE;
}

void StatusRules::DropLevelLocks() {
    _outOfMovesLock = {};
    _levelEndLock = {};
}

bool StatusRules::CountForGoal(const ItemPtr& item) {
    if (GPStatus == Status::WON || !item || !_c.goals) return false;
    const EItem kind = item->ItemType;

    if (BoardItems::isColoredBrick(kind)) {
        if (auto* brick = dynamic_cast<ColoredBrick*>(item.get())) _c.Hints().ClearHint(*brick);
    }
    if (BoardItems::isColoredBrick(kind) || BoardItems::isBoost(kind) || kind == EItem::FALLING_TOY ||
        kind == EItem::HIT_AND_RESCUE || kind == EItem::BUBBLE_MAKER || kind == EItem::NO_CELL) {
        const bool taken = _c.goals->MaybeGoalExploded(item);
        if (taken && _c.goals->isFinishGoals) _c.StartTask(waitingForWin());
        return taken;
    }
    if (kind == EItem::WRAP_JELLY) return false;
    if (kind == EItem::OPEN_CLOSE || kind == EItem::MULTI_HIT) {
        // A goal piece flies in the item's place; the item itself stays with the caller.
        ItemPtr piece = kind == EItem::OPEN_CLOSE ? ItemPtr(_c.Provider().ProvideOpenCloseGoal())
                                                  : ItemPtr(_c.Provider().ProvideMultiHitGoal());
        if (!piece) return false;
        piece->SetPosition(item->GetPosition());
        if (_c.goals->MaybeGoalExploded(piece)) {
            if (_c.goals->isFinishGoals) _c.StartTask(waitingForWin());
        } else {
            piece->Release();
        }
        return false;
    }
    CountForGoal(kind, 1);
    return false;
}

bool StatusRules::CountForGoal(EItem item, int count) {
    if (GPStatus == Status::WON || !_c.goals || !_c.goals->MaybeGoalExploded(item, count)) return false;
    if (_c.goals->isFinishGoals) _c.StartTask(waitingForWin());
    return true;
}

Core::Task StatusRules::waitingForWin() {
    if (GPStatus == Status::WAITING_FOR_WIN || GPStatus == Status::WON) co_return;
    GPStatus = Status::WAITING_FOR_WIN;
    _levelEndLock = _c.LockTouch(); // taps stay off for the rest of the level

    co_await Core::Seconds{1.f};
    WaitWatchdog watchdog(*this);
    for (;;) {
        const bool busy = _c.IsLocked(ELock::WIN_LOSE) || (_c.goals && !_c.goals->isFinishedAnims()) ||
                          _c.hinting->IsShuffling();
        if (!busy) {
            co_await Core::NextFrame{};
            co_await Core::NextFrame{};
            if (!_c.falling->IsFalling()) {
                GPStatus = Status::WON;
                co_return;
            }
        }
        if (watchdog.RunsOut(Core::Time::deltaTime())) {
            _c.falling->ClearFalling();
            _c.ReportBug("w_f_win");
            GPStatus = Status::WON;
            co_return;
        }
        co_await Core::NextFrame{};
    }
}

Core::Task StatusRules::NoMovesLeft() {
    // A win pending or declared, or a loss already under way.
    if (GPStatus != Status::IDLE) co_return;
    GPStatus = Status::WAITING_AFTER_NO_MOVES;
    _outOfMovesLock = _c.LockTouch(); // until moves are bought

    co_await Core::Seconds{1.f};
    WaitWatchdog watchdog(*this);
    for (;;) {
        if (!_c.IsLocked(ELock::WIN_LOSE)) {
            co_await Core::NextFrame{};
            co_await Core::NextFrame{};
            if (!_c.falling->IsFalling()) break;
        }
        if (watchdog.RunsOut(Core::Time::deltaTime())) {
            _c.ReportBug("w_f_nom");
            break;
        }
        co_await Core::NextFrame{};
    }
    for (int i = 0; i < 10; ++i)
        co_await Core::NextFrame{};
    // A cascade may have completed the goals meanwhile: the win then stands.
    if (GPStatus == Status::WAITING_AFTER_NO_MOVES) GPStatus = Status::LOSE;
}

void StatusRules::ResetStatusAfterBoughtMove() {
    GPStatus = Status::IDLE;
    if (!_c.IsLocked(ELock::TOUCH)) {
        // Nothing to give back: taking a count below zero would leave a later lock open.
        _c.ReportBug("_touch_locker_buy_mvs");
        _c.ForceOpen(ELock::TOUCH);
        return;
    }
    // The count the loss took; without it, one count whoever holds it.
    if (_outOfMovesLock.Held())
        _outOfMovesLock.Release();
    else
        _c.GiveBackOne(ELock::TOUCH);
    if (_c.IsLocked(ELock::TOUCH)) {
        _c.ReportBug("_touch_locker_buy_mvs");
        _c.ForceOpen(ELock::TOUCH);
        // The end-of-turn checks that reaching zero would have run.
        _c.obstacles->spread_check();
        _c.obstacles->openclose_check();
        _c.obstacles->onoff_check();
    }
}

Core::Task StatusRules::waitAnimationOnBoard() {
    for (;;) {
        co_await Core::Until{[this] { return !_c.IsLocked(ELock::WIN_LOSE); }};
        co_await Core::NextFrame{};
        co_await Core::NextFrame{};
        if (!_c.falling->IsFalling()) co_return;
    }
}

} // namespace Velbo
