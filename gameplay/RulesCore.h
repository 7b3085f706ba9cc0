#pragma once
// What every area of the rules shares: the level's wiring (session, board, goals, moves, the
// component the frame tasks run on), the presentation seams, the locks, and the other areas.
// GamePlay owns one and hands it to each area; nothing outside the rules sees it.
#include <array>
#include <string_view>

#include "board/BoardGeometry.h"
#include "board/BoardItems.h"
#include "board/BugReport.h"
#include "core/MatrixHelper.h"
#include "core/ReuseList.h"
#include "core/SubTasks.h"
#include "core/Task.h"
#include "gameplay/CellSet.h"
#include "gameplay/GameStatus.h"
#include "gameplay/LockToken.h"

namespace Core {
class Component;
class RandomSource;
} // namespace Core

namespace Velbo {

class GameMove;
class GoalsGame;
class GPItemsProvider;
class LevelSession;
class IGameEffects;
class IGameSounds;
class ICellHints;

class TapRules;
class FallingRules;
class BoosterRules;
class CombinationRules;
class StatusRules;
class ObstacleTurns;
class HintRules;

inline bool KindInRange(EItem k, EItem lo, EItem hi) {
    return ToInt(k) >= ToInt(lo) && ToInt(k) <= ToInt(hi);
}
// Kinds that a match next to them, or a blast on them, hits: balloons, boxes through on/off (the
// 2 x 2 items included), falling-after-hitting, open/close, multi-hit.
inline bool ReactsToMatch(EItem k) {
    return KindInRange(k, EItem::BALOON, EItem::BALOON_GREEN) || KindInRange(k, EItem::BOX, EItem::ON_OFF) ||
           KindInRange(k, EItem::FALIING_AFTER_HITTING, EItem::MULTI_HIT);
}

// The rules' fixed numbers, shared by the areas and shown on GamePlay.
struct RulesConstants {
    using Direction = Core::MatrixHelper::Direction;
    using Status = GameStatus;
    static constexpr int WIDTH = BOARD_WIDTH;
    static constexpr float CellWorldSize = CELL_WORLD_SIZE;
    static constexpr float FALL_CELLS_FOR_SEC = 12.f;
    static constexpr int MIN_FOR_MATCH = 2;
    static constexpr int MATCH_FOR_ROCKET = 5;
    static constexpr int MATCH_FOR_BOMB = 7;
    static constexpr int MATCH_FOR_COLORBALL = 9;
    static constexpr float DIS_FALLING = CELL_WORLD_SIZE * 1.3f;
    static constexpr std::array<Direction, 4> _directions{Direction::RIGHT, Direction::LEFT, Direction::UP,
                                                          Direction::BOTTOM};
};

class RulesCore : public RulesConstants {
  public:
    RulesCore();
    RulesCore(const RulesCore&) = delete;
    RulesCore& operator=(const RulesCore&) = delete;

    // ---- Wiring, set by GamePlay::Init
    LevelSession* session = nullptr;
    Core::Component* target = nullptr; // the frame tasks run on it
    BoardItems* board = nullptr;
    GoalsGame* goals = nullptr;
    GameMove* moves = nullptr;

    // ---- The areas, set once by GamePlay
    TapRules* tap = nullptr;
    FallingRules* falling = nullptr;
    BoosterRules* boosters = nullptr;
    CombinationRules* combos = nullptr;
    StatusRules* status = nullptr;
    ObstacleTurns* obstacles = nullptr;
    HintRules* hinting = nullptr;

    // ---- Presentation; null shows and plays nothing
    void SetPresentation(IGameEffects* effects, IGameSounds* sounds, ICellHints* hints);
    IGameEffects& Effects() const { return *_fx; }
    IGameSounds& Sounds() const { return *_snd; }
    ICellHints& Hints() const { return *_hnt; }

    GPItemsProvider& Provider() const;
    Core::RandomSource& GameRandom() const;
    const BugReport& Bug() const;
    void ReportBug(std::string_view code) const { Report(Bug(), code); }
    Core::Vector2 CellCentre(int index) const;

    // ---- Locks
    // Each call takes one count of a lock and answers the token that gives it back. Releasing the
    // last touch count runs spread_check, openclose_check, onoff_check; releasing the last
    // win/lose count runs spread_check, onoff_check, openclose_check.
    LockToken LockTouch() { return Take(ELock::TOUCH); }
    LockToken LockWinLose() { return Take(ELock::WIN_LOSE); }
    LockToken LockFalling() { return Take(ELock::FALLING); }
    LockToken PauseHints() { return Take(ELock::HINTS); }
    LockToken Take(ELock lock);
    int LockCount(ELock lock) const { return _locks[static_cast<size_t>(lock)].count; }
    bool IsLocked(ELock lock) const { return LockCount(lock) > 0; }
    // One count given back, whoever holds it, with the checks of a release.
    void GiveBackOne(ELock lock) { GiveBack(lock, _locks[static_cast<size_t>(lock)].epoch, true); }
    // Every count of the lock dropped; tokens taken before give nothing back.
    void ForceOpen(ELock lock);

    // Starts a frame task on the target; a task that cannot start is reported ("gp_task_start")
    // and dropped. With an owner, the task is the owner's sub-task.
    void StartTask(Core::Task task, Core::SubTasks* owner = nullptr);

    // The wrap jelly over the cell, or null. A wrapped cell's item can neither be tapped, nor
    // join a group, nor fall.
    const ItemPtr& WrapJellyOver(int index) const;
    bool Wrapped(int index) const { return board->KindAtL2(index) == EItem::WRAP_JELLY; }

    // Breadth-first fill from seed over the four neighbours in _directions order. Every cell is
    // asked once at most (the seed never): isMatched(n) decides whether n joins and is
    // flooded from. Cells reached are appended to result in the order they are taken from the
    // queue, seed first. visited: a set that covers layer 1, shared across fills; null for a
    // fresh one.
    template <class Pred>
    void FloodFill(Core::ReuseList<int>& result, int seed, Pred&& isMatched, CellSet* visited = nullptr);

    // The scratch lists hold one entry per cell; a longer board gets longer ones.
    void ReserveScratch(int cells);

  private:
    friend class LockToken;
    struct LockState {
        int count = 0;
        uint32_t epoch = 0; // bumped when the lock is forced open
    };
    void GiveBack(ELock lock, uint32_t epoch, bool withChecks);
    std::array<LockState, ELOCK_COUNT> _locks{};

    Core::ReuseList<int> _floodQueue;
    CellSet _floodVisited;

    IGameEffects* _fx;
    IGameSounds* _snd;
    ICellHints* _hnt;
};

template <class Pred>
void RulesCore::FloodFill(Core::ReuseList<int>& result, int seed, Pred&& isMatched, CellSet* visited) {
    CellSet* seen = visited;
    if (!seen) {
        _floodVisited.Clear();
        seen = &_floodVisited;
    }
    const int length = board->L1Length();
    const int width = WIDTH;
    // The queue is filled in order and read behind: the cells taken are the result, in order.
    _floodQueue.Reset();
    _floodQueue.Add(seed);
    seen->Add(seed);
    for (int head = 0; head < _floodQueue.Length(); ++head) {
        const int cell = _floodQueue[head];
        result.Add(cell);
        const int x = cell % width;
        // Right, left, up, down: the order of _directions.
        const int around[4] = {x == width - 1 ? -1 : cell + 1, x == 0 ? -1 : cell - 1, cell + width,
                               cell < width ? -1 : cell - width};
        for (const int n : around) {
            if (n < 0 || n >= length || seen->Contains(n)) continue;
            if (isMatched(n)) _floodQueue.Add(n);
            seen->Add(n);
        }
    }
}

} // namespace Velbo
