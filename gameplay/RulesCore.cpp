/*
 * Keeps the state the rule areas share: counted locks, scratch lists, presentation targets and
 * access to the session. A lock is taken as a token, and giving back its last count can run the
 * obstacle checks, so the areas must be wired before then. Presentation pointers fall back to
 * shared do-nothing objects and are never null.
 */
#include "gameplay/RulesCore.h"

#include "core/Component.h"
#include "gameplay/LevelSession.h"
#include "gameplay/ObstacleTurns.h"
#include "gameplay/presentation/NoPresentation.h"

namespace Velbo {

RulesCore::RulesCore()
    : _floodQueue(WIDTH * WIDTH), _floodVisited(WIDTH * WIDTH), _fx(&NoGameEffects::Shared()),
      _snd(&NoGameSounds::Shared()), _hnt(&NoCellHints::Shared()) {}

void RulesCore::SetPresentation(IGameEffects* effects, IGameSounds* sounds, ICellHints* hints) {
    _fx = effects ? effects : &NoGameEffects::Shared();
    _snd = sounds ? sounds : &NoGameSounds::Shared();
    _hnt = hints ? hints : &NoCellHints::Shared();
}

void RulesCore::ReserveScratch(int cells) {
    if (cells <= _floodQueue.Capacity()) return;
    // Replacing the list drops its contents, so no fill may be running here.
    _floodQueue = Core::ReuseList<int>(cells);
    _floodVisited.Reserve(cells);
}

// ---- Locks

void LockToken::giveBack(bool withChecks) {
    // The pointer is cleared first, so a second call on this token gives nothing back.
    if (RulesCore* core = std::exchange(_gp, nullptr)) core->GiveBack(_lock, _epoch, withChecks);
}

LockToken RulesCore::Take(ELock lock) {
    LockState& state = _locks[static_cast<size_t>(lock)];
    state.count += 1;
    return LockToken(*this, lock, state.epoch);
}

void RulesCore::GiveBack(ELock lock, uint32_t epoch, bool withChecks) {
    LockState& state = _locks[static_cast<size_t>(lock)];
    // A token from epoch 0 returned after ForceOpen moved to epoch 1 must not lower a count taken
    // since.
    if (state.epoch != epoch || state.count <= 0) return;
    state.count -= 1;
    // The count is already zero when the checks run, as they do nothing under a held lock.
    if (state.count > 0 || !withChecks) return;
    if (lock == ELock::TOUCH) {
        obstacles->spread_check();
        obstacles->openclose_check();
        obstacles->onoff_check();
    } else if (lock == ELock::WIN_LOSE) {
        obstacles->spread_check();
        obstacles->onoff_check();
        obstacles->openclose_check();
    }
}

void RulesCore::ForceOpen(ELock lock) {
    LockState& state = _locks[static_cast<size_t>(lock)];
    state.count = 0;
    state.epoch += 1;
}

void RulesCore::StartTask(Core::Task task, Core::SubTasks* owner) {
    if (target) {
        Core::TaskHandle handle = target->StartTask(std::move(task));
        if (handle.IsValid()) {
            if (owner) owner->Add(std::move(handle));
            return;
        }
    }
    ReportBug("gp_task_start");
}

// ---- Plumbing

GPItemsProvider& RulesCore::Provider() const {
    return session->Provider();
}
Core::RandomSource& RulesCore::GameRandom() const {
    return session->GameRandom();
}

const BugReport& RulesCore::Bug() const {
    static const BugReport none;
    return session ? session->Bug() : none;
}

Core::Vector2 RulesCore::CellCentre(int index) const {
    const float x = static_cast<float>(index % WIDTH);
    // Index WIDTH + 2 is column 2, row 1, so its centre is (2.5, 1.5) cells.
    const float y = static_cast<float>(index / WIDTH);
    return {(x + 0.5f) * CellWorldSize, (y + 0.5f) * CellWorldSize};
}

const ItemPtr& RulesCore::WrapJellyOver(int index) const {
    // Static because the result is a reference that must outlive the call.
    static const ItemPtr none;
    const ItemPtr& over = board->GetAtL2Index(index);
    return over && over->ItemType == EItem::WRAP_JELLY ? over : none;
}

} // namespace Velbo
