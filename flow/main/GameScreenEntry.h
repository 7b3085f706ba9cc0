#pragma once
// The game screen as the main flow swaps it: its scene object stands for the whole game screen
// (board with its camera, bars, sounds), whose roots follow its active state. Entering makes the
// screen's camera the main one and starts the level in DataCenter's current game data; leaving
// gives the level back.
//
// It also carries the game screen's hand-offs to the main flow: the back key's settings popup
// (restart -> MainFlow::LevelRetry, back -> MainFlow::GameAskGoToMap, continue -> play on) and
// the level's end (won -> MainFlow::LevelWon, given up -> MainFlow::LevelLose).
#include <cstdint>
#include <functional>

#include "flow/MBGameSettings.h"
#include "game_screen/screen/MBGame.h"
#include "ui/screens/Transitions.h"

namespace Velbo {

class GameScreen;
class MBPopups;

// The settings popup over a level in play: the game goes on underneath with its input held until
// the player picks. Answers what was picked through `chosen` (XClicked, RETRY or BACK), or
// XClicked when the level ended under the popup.
Core::Task RunLevelSettings(MBGame& game, MBPopups& popups, MBGameSettings::EState& chosen);

class MBGameScreenEntry : public MBTransitioner {
  public:
    GameScreen* Screen = nullptr;
    MBPopups* Popups = nullptr;
    // The seed of the next level; each entry moves it on so every try deals a new board.
    std::uint64_t Seed = 1;
    // Told of every level end before the main flow takes over (the program's bots and records).
    std::function<void(MBGame::Outcome)> OnLevelEnd;

    // Binds the game screen's hand-offs; once, at main-scene start.
    void Init();
    Core::Task BeforeEnter() override;
    void AfterExit() override;
    void OnEnable() override { showScreen(true); }
    void OnDisable() override { showScreen(false); }
    // The popups die with the main scene; the game screen goes back to its own end card.
    void OnDestroy() override;

    MBGame& Game() const;
    // The seed the level now in play was dealt with.
    std::uint64_t LevelSeed() const { return _levelSeed; }
    bool SettingsOpen() const { return _settingsOpen; }

  private:
    void showScreen(bool shown);
    Core::Task settingsFlow();

    std::uint64_t _levelSeed = 1;
    bool _settingsOpen = false;
};

} // namespace Velbo
