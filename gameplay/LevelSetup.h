#pragma once
// Sets up one level for play, in the order the game screen starts a level, without the screen's
// own parts (goals bar layout, pools, centring, opening flow). The game screen and the headless
// runner both call it; afterwards the caller runs its opening flow and GamePlay::StartPlayBoard.
//
// In order:
//   1 the session's game data: Level = level (unless it is that record already),
//     MoreMovesCount = 0, Score = 0;
//   2 the session's item provider: Init (the level's active colours), SetEaseValue(easeValue);
//   3 the board from the level's cell codes (BoardBuilder);
//   4 GoalsGame::Init over the game data's own goal records, GameMove::Init (MovesLeft = the
//     level's moves), GamePlay::Init.
// The provider must have an item factory. A level
// that cannot be built is refused before anything of steps 2-4 happens (the game data of step 1
// is kept), and the answer says why.
#include <map>
#include <string>
#include <vector>

#include "gameplay/BoardBuilder.h"
#include "gameplay/GameMove.h"
#include "gameplay/GoalsGame.h"

namespace Core {
class Component;
class ParticleSystem;
} // namespace Core

namespace Velbo {

class GamePlay;
class LevelSession;

// What only the game screen has; the headless runner leaves it empty.
struct LevelScreenParts {
    std::map<EGOAL, IGoalSlot*> GoalsUI;           // the goals bar slot of each goal kind
    std::vector<Core::ParticleSystem*> GoalPartis; // the goals bar's celebration effects
    GameMove::MovesLabel TxtMoves;                 // the moves counter of the HUD
};

// coroutineTarget: the component every frame task of the level runs on.
BoardBuild SetUpLevel(LevelSession& session, const Level& level, int easeValue, BoardItems& boardItems,
                      GoalsGame& goalsGame, GameMove& gameMoves, GamePlay& gamePlay,
                      Core::Component* coroutineTarget, LevelScreenParts screen = {});

} // namespace Velbo
