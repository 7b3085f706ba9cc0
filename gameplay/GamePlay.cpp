/*
 * Connects the rule areas through the shared _core and drives them through a level's life. Init
 * hands the level's objects to _core, sizes the working buffers, resets the areas and takes a
 * touch lock. StartPlayBoard starts the falling and hint tasks and gives that lock back, so it
 * must follow Init. EndOfGameReleaseAll resets the areas and opens the locks.
 */
#include "gameplay/GamePlay.h"

#include <algorithm>

#include "gameplay/LevelSession.h"

namespace Velbo {

GamePlay::GamePlay() : GPStatus(_status.StatusRef()), InFalling(_falling.FallingFlag()) {
    _core.tap = &_tap;
    _core.falling = &_falling;
    _core.boosters = &_boosters;
    _core.combos = &_combos;
    _core.status = &_status;
    _core.obstacles = &_obstacles;
    _core.hinting = &_hints;
}

void GamePlay::SetPresentation(IGameEffects* effects, IGameSounds* sounds, ICellHints* hints) {
    _core.SetPresentation(effects, sounds, hints);
}

void GamePlay::Init(LevelSession& session, Core::Component* coroutineTarget, BoardItems& boardItems,
                    GoalsGame& goalsGame, GameMove& gameMoves) {
    _core.session = &session;
    _falling.ClearLists();
    _core.target = coroutineTarget;
    _core.board = &boardItems;
    _core.goals = &goalsGame;
    _core.moves = &gameMoves;
    // The two layers may differ in length, so the buffers are sized for the longer one.
    const int cells = std::max(boardItems.L1Length(), boardItems.L2Length());
    _core.ReserveScratch(cells);
    _tap.Reserve(cells);
    _boosters.Reserve(cells);
    _obstacles.Reserve(cells);
    _hints.Reserve(cells);

    _boosters.Reset();
    _obstacles.Start();
    _status.Reset();
    _beforePlayLock = _core.LockTouch();
}

void GamePlay::StartPlayBoard() {
    _core.StartTask(_falling.updatePhysics());
    _core.StartTask(_hints.updateBoardsHints());
    // Released last, so the tasks are started before the first tap is accepted.
    _beforePlayLock.Release();
}

void GamePlay::EndOfGameReleaseAll() {
    _falling.Reset();
    _obstacles.Reset();
    for (int k = 0; k < ELOCK_COUNT; ++k)
        _core.ForceOpen(static_cast<ELock>(k));
    _beforePlayLock = {};
    _status.DropLevelLocks();
    _hints.Reset();
}

} // namespace Velbo
