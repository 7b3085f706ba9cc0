#pragma once
// `velbo --level N`: one level of the shipped set played on the game screen, skipping the map and
// leaving the player's progress alone. The end of the level shows a card saying won or lost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/BoardBot.h"
#include "core/Math.h"

namespace Core {
class Camera;
class Engine;
} // namespace Core

namespace Velbo {
class GameScreen;
class MBLevelWon;
class MBPopups;
} // namespace Velbo

namespace Core {
class Task;
}

namespace Velbo::Game {

class LevelPlay {
  public:
    static std::unique_ptr<LevelPlay> Open(Core::Engine& engine, int number, std::uint64_t seed,
                                           int pixelWidth, int pixelHeight, std::string& error);
    int LevelNumber() const { return _number; }
    ~LevelPlay();

    GameScreen& Screen() { return *_screen; }
    // One JSON line: level, result, score, moves used, taps.
    std::string Summary() const;
    bool Ended() const { return _ended; }
    // The rules judged the level lost (the lost card then waits for the player).
    bool RulesLost() const;

    // A bot plays the level through the input path (see BoardBot).
    void SetAutoplay(BoardBot::Kind kind) { _bot.emplace(kind, _seed); }
    // What the autoplay does this frame; nothing while it waits or with no bot.
    std::optional<BoardBot::Press> NextPress();
    // The screen point of a cell's centre (pixels, origin bottom-left).
    Core::Vector2 CellScreenPoint(int x, int y) const;

    // The same level again from a new board (the seed moves on), as the settings' restart does.
    void Replay();
    // Board taps the rules took in the level now in play.
    int TapsInLevel() const;
    // The board is still: nothing falling, fired or waiting.
    bool BoardQuiet() const;

    // The taps the rules took, as a velbo-sim script that replays them.
    std::string RecordedScript() const;
    // The level's state as velbo-sim's dump prints it.
    std::string EndState() const;

  private:
    LevelPlay() = default;
    bool start(int number, std::string& error);
    void buildPopups();
    Core::Task settingsFlow();
    void restart();
    MBLevelWon* wonPopup() const;

    MBPopups* _popups = nullptr;
    bool _quitAsked = false;

  public:
    // The settings' "back" asked to leave the level (there is no map yet: the program ends).
    bool QuitAsked() const { return _quitAsked; }

  private:
    std::unique_ptr<GameScreen> _screen;
    int _number = 0;
    int _moves = 0;
    std::uint64_t _seed = 1;
    bool _ended = false;
    std::string _rulesEnd; // the state when the rules judged the level
    std::optional<BoardBot> _bot;
};

} // namespace Velbo::Game
