#pragma once
// `velbo --level N`: one level of the shipped set played on the game screen, skipping the map.
// The end of the level shows a card saying won or lost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Random.h"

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
    // The player's game: the opened level from the player's records; a win opens the next level
    // (stored at once), a loss counts a retry; after the end card a tap goes on to the next level
    // or the same one again.
    static std::unique_ptr<LevelPlay> OpenCampaign(Core::Engine& engine, int pixelWidth, int pixelHeight,
                                                   std::string& error);
    // Called once a frame: in the player's game, moves on after a level's end card.
    void Frame();
    int LevelNumber() const { return _number; }
    ~LevelPlay();

    GameScreen& Screen() { return *_screen; }
    // One JSON line: level, result, score, moves used, taps.
    std::string Summary() const;
    bool Ended() const { return _ended; }
    // The rules judged the level lost (the lost card then waits for the player).
    bool RulesLost() const;

    // A bot plays the level through the input path: it waits for a quiet board, picks a tap as
    // velbo-sim's bot of that name would, and presses the cell's centre.
    enum class Autoplay { NONE, GREEDY, RANDOM };
    void SetAutoplay(Autoplay kind) { _autoplay = kind; }
    // What the autoplay does this frame: a press (down) or release at a screen point (pixels,
    // origin bottom-left); nothing while it waits.
    struct Press {
        bool down = true;
        Core::Vector2 screen;
    };
    std::optional<Press> NextPress();
    // The screen point of a cell's centre (pixels, origin bottom-left).
    Core::Vector2 CellScreenPoint(int x, int y) const;

    // The taps the rules took, as a velbo-sim script that replays them.
    std::string RecordedScript() const;
    // The level's state as velbo-sim's dump prints it.
    std::string EndState() const;

  private:
    LevelPlay() = default;
    bool start(int number, std::string& error);
    void buildPopups(int pixelWidth, int pixelHeight);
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
    bool _campaign = false;
    int _framesSinceEnd = 0;
    std::string _rulesEnd; // the state when the rules judged the level
    Autoplay _autoplay = Autoplay::NONE;
    Core::RandomSource _botRandom{1};
    int _quietFrames = 0;
    std::optional<Core::Vector2> _pressed;
};

} // namespace Velbo::Game
