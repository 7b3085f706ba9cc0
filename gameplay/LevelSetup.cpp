#include "gameplay/LevelSetup.h"

#include "gameplay/GamePlay.h"
#include "gameplay/LevelSession.h"

namespace Velbo {

BoardBuild SetUpLevel(LevelSession& session, const Level& level, int easeValue, BoardItems& boardItems,
                      GoalsGame& goalsGame, GameMove& gameMoves, GamePlay& gamePlay,
                      Core::Component* coroutineTarget, LevelScreenParts screen) {
    GameData& data = session.Data();
    // The goals are counted down in the stored record, which lives as long as the level.
    if (!data.Level || &*data.Level != &level) data.Level = level;
    data.MoreMovesCount = 0;
    data.Score = 0;

    GPItemsProvider& provider = session.Provider();
    // Checked before the provider is touched, so that a refused level changes nothing more.
    if (std::string problem = BoardBuilder::Check(*data.Level); !problem.empty())
        return {"level cannot be built: " + problem, {}, {}};
    if (!provider.Factory()) return {"level cannot be built: the item provider has no item factory", {}, {}};
    provider.Init(data.Level->ActiveColors);
    provider.SetEaseValue(easeValue);

    BoardBuild built = BoardBuilder(provider).Build(*data.Level, boardItems);
    if (!built) return built;

    goalsGame.Init(session, coroutineTarget, std::move(screen.GoalsUI), data.Level->Goals,
                   std::move(screen.GoalPartis));
    gameMoves.Init(session, std::move(screen.TxtMoves));
    gamePlay.Init(session, coroutineTarget, boardItems, goalsGame, gameMoves);
    return built;
}

} // namespace Velbo
