#pragma once
// The player's game: boot with its loading bar, then the main scene where MainFlow opens level 1
// on a first run and the map on later runs. Progress lives in the preference store as it happens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/game/BoardBot.h"
#include "flow/main/BootScene.h"
#include "flow/main/MainScene.h"
#include "flow/main/SceneHost.h"

namespace Core {
class Engine;
}

namespace Velbo {
class MBGame;
}

namespace Velbo::Game {

class FlowPlay {
  public:
    // seed: of the first level's board; each later level moves it on.
    static std::unique_ptr<FlowPlay> Open(Core::Engine& engine, int pixelWidth, int pixelHeight,
                                          std::uint64_t seed);
    ~FlowPlay();

    // The game screen, while it is the screen shown.
    MBGame* GameShown() const;
    Core::Vector2 CellScreenPoint(int x, int y) const;

    void SetAutoplay(BoardBot::Kind kind) { _bot.emplace(kind, _seed); }
    void StopAutoplay() { _bot.reset(); }
    // What the autoplay does this frame on the game screen.
    std::optional<BoardBot::Press> NextPress();
    // Levels that reached their end (won, or given up) in this run.
    int LevelsEnded() const { return _levelsEnded; }
    bool InMainScene() const { return _main.Flow != nullptr; }
    // The map is shown and a tap on its play button would play: the map takes the press and
    // nothing lies over the button.
    bool MapTakesPlayTap() const;

    // One JSON line: the screen shown, the opened level, coins, and the level in play.
    std::string Summary() const;

  private:
    FlowPlay(Core::Engine& engine) : _host(engine) {}
    void loadMain();

    int _width = 540, _height = 960;
    std::uint64_t _seed = 1;
    std::optional<BoardBot> _bot;
    int _levelsEnded = 0;
    MainScene _main;
    SceneHost _host;
    BootScene _boot;
    Core::Engine* _engine = nullptr;
};

} // namespace Velbo::Game
