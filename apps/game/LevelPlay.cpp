#include "apps/game/LevelPlay.h"

#include <nlohmann/json.hpp>

#include "game_screen/screen/GameScreen.h"
#include "game_screen/screen/MBGame.h"
#include "level/DataCenter.h"
#include "level/LevelSet.h"

namespace Velbo::Game {

std::unique_ptr<LevelPlay> LevelPlay::Open(Core::Engine& engine, int number, std::uint64_t seed, int pixelWidth,
                                           int pixelHeight, std::string& error) {
    LevelSet set;
    std::string problem;
    set.LogError = [&problem](std::string_view line) { problem = std::string(line); };
    set.GlobalBug = [](std::string_view) {};
    if (!set.Load().Found || set.PlayableCount() == 0) {
        error = "--level: no level set to read" + (problem.empty() ? std::string() : ": " + problem);
        return nullptr;
    }
    std::unique_ptr<LevelPlay> play(new LevelPlay());
    play->_number = number;
    GameData& data = DataCenter::Instance().CurrentGameData;
    data = GameData{};
    data.Level = set.GetLevel(number);
    data.LevelIdx = number;
    play->_moves = data.Level->Moves;

    play->_screen = GameScreen::Create(engine, pixelWidth, pixelHeight);
    MBGame& game = play->_screen->Game();
    game.Seed = seed;
    LevelPlay* self = play.get();
    std::string* failure = &error;
    game.LogException = [failure](std::string_view what) { *failure = std::string(what); };
    game.OnLevelEnd = [self](MBGame::Outcome outcome) {
        self->_ended = true;
        const bool won = outcome == MBGame::Outcome::WON;
        self->_screen->ShowEndCard(won ? "Level Complete!" : "Out of Moves",
                                   won ? "Score " + std::to_string(self->_screen->Game().Rules().Score())
                                       : "Press Esc to leave");
    };
    if (!game.StartTask(game.BeforeEnter()).IsValid() || !error.empty()) {
        if (error.empty()) error = "--level " + std::to_string(number) + ": the game screen could not start";
        return nullptr;
    }
    return play;
}

LevelPlay::~LevelPlay() = default;

std::string LevelPlay::Summary() const {
    const MBGame& game = _screen->Game();
    nlohmann::ordered_json j;
    j["level"] = _number;
    j["result"] = game.Result() == MBGame::Outcome::WON ? "won" : game.Result() == MBGame::Outcome::LOST ? "lost" : "playing";
    j["score"] = game.Rules().Score();
    j["moves_used"] = _moves - game.Rules().MovesLeft();
    j["taps"] = static_cast<int>(game.Taps().size());
    return j.dump();
}

} // namespace Velbo::Game
