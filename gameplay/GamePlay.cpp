#include "gameplay/GamePlay.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "core/Component.h"
#include "gameplay/GPItemsProvider.h"
#include "gameplay/GameMove.h"
#include "gameplay/GoalsGame.h"
#include "gameplay/LevelSession.h"
#include "gameplay/presentation/NoPresentation.h"

namespace Velbo {

GamePlay::GamePlay()
    : reuseBoardList(WIDTH * WIDTH), _boostsFloodfillReuse(WIDTH * WIDTH),
      _matchColorFloodfillReuse(WIDTH * WIDTH), _bubbleMakerReuse(WIDTH * WIDTH),
      _fallingItems(static_cast<size_t>(WIDTH)), _cols_check_falling(static_cast<size_t>(WIDTH), false),
      _spreadDirections{Direction::LEFT, Direction::RIGHT, Direction::BOTTOM, Direction::UP},
      _on_off_reuseBoardList(WIDTH * WIDTH), _oc_shouldCloseInThisTurn(true), _floodQueue(WIDTH * WIDTH),
      _floodVisited(WIDTH * WIDTH), _fx(&NoGameEffects::Shared()), _snd(&NoGameSounds::Shared()),
      _hnt(&NoCellHints::Shared()) {}

void GamePlay::SetPresentation(IGameEffects* effects, IGameSounds* sounds, ICellHints* hints) {
    _fx = effects ? effects : &NoGameEffects::Shared();
    _snd = sounds ? sounds : &NoGameSounds::Shared();
    _hnt = hints ? hints : &NoCellHints::Shared();
}

// The scratch lists hold one entry per cell; a board longer than WIDTH x WIDTH gets longer ones.
void GamePlay::_reserveScratch(int cells) {
    if (cells <= _floodQueue.Capacity()) return;
    reuseBoardList = Core::ReuseList<int>(cells);
    _boostsFloodfillReuse = Core::ReuseList<int>(cells);
    _matchColorFloodfillReuse = Core::ReuseList<int>(cells);
    _bubbleMakerReuse = Core::ReuseList<int>(cells);
    _on_off_reuseBoardList = Core::ReuseList<std::shared_ptr<OnOffItem>>(cells);
    _floodQueue = Core::ReuseList<int>(cells);
    _floodVisited.Reserve(cells);
}

void GamePlay::Init(LevelSession& session, Core::Component* coroutineTarget, BoardItems& boardItems,
                    GoalsGame& goalsGame, GameMove& gameMoves) {
    _session = &session;
    for (auto& list : _fallingItems) {
        list.clear();
        list.reserve(static_cast<size_t>(WIDTH));
    }
    _coroutineTarget = coroutineTarget;
    _boardItems = &boardItems;
    _goalsGame = &goalsGame;
    _gameMoves = &gameMoves;
    _reserveScratch(std::max(boardItems.L1Length(), boardItems.L2Length()));

    _moveMade = false;
    _bsts_id = 0;
    _wait_finish_falling_and_s_t_idx = -1;
    // A level left before its last move's turn (a win keeps taps locked) leaves that move's
    // on/off items listed; they belong to the old board.
    _shouldCloseInThisTurn = false;
    for (auto& item : _on_off_reuseBoardList)
        item.reset();
    _on_off_reuseBoardList.Reset();
    bblm_gameStart();
    _oc_shouldCloseInThisTurn = false;
    GPStatus = Status::IDLE;
    _beforePlayLock = _lockTouch(); // taps stay off until the play starts
}

void GamePlay::StartPlayBoard() {
    _startTask(updatePhysics());
    _startTask(updateBoardsHints());
    _beforePlayLock.Release();
}

void GamePlay::EndOfGameReleaseAll() {
    for (auto& list : _fallingItems)
        list.clear();
    // Columns marked in the level just left must not be examined in the next one.
    std::fill(_cols_check_falling.begin(), _cols_check_falling.end(), false);
    InFalling = false;
    _idxs_for_bblsm.clear();
    _in_anims_idxto.clear();
    for (int k = 0; k < ELOCK_COUNT; ++k)
        _forceOpen(static_cast<ELock>(k));
    _beforePlayLock = {};
    _outOfMovesLock = {};
    _levelEndLock = {};
    _inShuffle = false;
}

// ---- Locks

void LockToken::giveBack(bool withChecks) {
    if (GamePlay* gp = std::exchange(_gp, nullptr)) gp->_giveBack(_lock, _epoch, withChecks);
}

LockToken GamePlay::_take(ELock lock) {
    LockState& state = _locks[static_cast<size_t>(lock)];
    state.count += 1;
    return LockToken(*this, lock, state.epoch);
}

void GamePlay::_giveBack(ELock lock, uint32_t epoch, bool withChecks) {
    LockState& state = _locks[static_cast<size_t>(lock)];
    if (state.epoch != epoch || state.count <= 0) return;
    state.count -= 1;
    if (state.count > 0 || !withChecks) return;
    if (lock == ELock::TOUCH) {
        spread_check();
        openclose_check();
        onoff_check();
    } else if (lock == ELock::WIN_LOSE) {
        spread_check();
        onoff_check();
        openclose_check();
    }
}

void GamePlay::_forceOpen(ELock lock) {
    LockState& state = _locks[static_cast<size_t>(lock)];
    state.count = 0;
    state.epoch += 1;
}

void GamePlay::_startTask(Core::Task task, Core::SubTasks* owner) {
    if (_coroutineTarget) {
        Core::TaskHandle handle = _coroutineTarget->StartTask(std::move(task));
        if (handle.IsValid()) {
            if (owner) owner->Add(std::move(handle));
            return;
        }
    }
    _reportBug("gp_task_start");
}

GPItemsProvider& GamePlay::_itemsProvider() const {
    return _session->Provider();
}
Core::RandomSource& GamePlay::_gameRandom() const {
    return _session->GameRandom();
}

const BugReport& GamePlay::_bug() const {
    static const BugReport none;
    return _session ? _session->Bug() : none;
}

Core::Vector2 GamePlay::_cellCentre(int index) const {
    const float x = static_cast<float>(index % WIDTH);
    const float y = static_cast<float>(index / WIDTH);
    return {(x + 0.5f) * CellWorldSize, (y + 0.5f) * CellWorldSize};
}

} // namespace Velbo
