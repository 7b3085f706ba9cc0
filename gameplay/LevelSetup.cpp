#include "gameplay/LevelSetup.h"

#include "gameplay/GPItemsProvider.h"
#include "gameplay/GamePlay.h"
#include "level/DataCenter.h"

namespace Velbo {

BoardBuild SetUpLevel(const Level& level, int easeValue, BoardItems& boardItems, GoalsGame& goalsGame,
                      GameMove& gameMoves, GamePlay& gamePlay, Core::Component* corutineTarget,
                      LevelScreenParts screen) {
    GameData& data = DataCenter::Instance().CurrentGameData;
    // The goals are counted down in the stored record, which lives as long as the level.
    if (!data.Level || &*data.Level != &level) data.Level = level;
    data.MoreMovesCount = 0;
    data.Score = 0;

    GPItemsProvider& provider = gamePlay._itemsProvider();
    // Checked before the provider is touched, so that a refused level changes nothing more.
    if (std::string problem = BoardBuilder::Check(*data.Level); !problem.empty())
        return {"level cannot be built: " + problem, {}, {}};
    if (!provider.Factory()) return {"level cannot be built: the item provider has no item factory", {}, {}};
    provider.Init();
    provider.SetEaseValue(easeValue);

    BoardBuild built = BoardBuilder(provider).Build(*data.Level, boardItems);
    if (!built) return built;

    goalsGame.Init(corutineTarget, std::move(screen.GoalsUI), data.Level->Goals,
                   std::move(screen.GoalPartis));
    gameMoves.Init(std::move(screen.TxtMoves));
    gamePlay.Init(corutineTarget, boardItems, goalsGame, gameMoves);
    return built;
}

} // namespace Velbo
