#pragma once
// The two ways a level ends on the game screen.
//
// Won: the score gains 200 a move left, the progress is booked, every move left turns a random
// coloured brick into a rocket (the magic time: a spark flies from the moves counter to the brick,
// which shrinks away for a rocket that grows in its place) and the rockets are fired; then the
// fireworks play and the won popup opens.
//
// Lost: the lost popup offers five more moves for 100 x (continues bought in this level + 1) coins.
// Paid, the level plays on with the same board; without the coins nothing is taken and the same
// offer is shown again; quitting ends the level.
//
// Both run as frame tasks of the host component; their state is polled (StateNow).
#include <functional>
#include <string_view>
#include <vector>

#include "board/BoardItems.h"
#include "board/BugReport.h"
#include "core/Math.h"
#include "core/Task.h"

namespace Core {
class Component;
class Node;
} // namespace Core

namespace Velbo {

class GameMove;
class GamePlay;
class IGameSounds;
class ILevelLosePopup;
class ILevelWonPopup;
class LevelSession;
class MBGameEffects;
class MBMagicTimeFireworks;

class LevelEndFlows {
  public:
    enum class EState {
        NONE,       // the level is being played
        MAGIC_TIME, // moves left becoming rockets and firing
        FIREWORKS,
        WON,        // the won popup is up
        LOST_OFFER, // the lost popup is up
        GAVE_UP,    // the player quit the lost level
        CONTINUED,  // paid for more moves; play goes on
    };

    static constexpr int SCORE_PER_MOVE_LEFT = 200;
    static constexpr int PLAY_ON_MOVES = 5;
    static constexpr int PLAY_ON_PRICE_STEP = 100;
    static constexpr float MT_SHOT_GAP = 0.3f;
    static constexpr float MT_BEFORE_FIRE = 1.5f;
    static constexpr float MT_BOARD_TIMEOUT = 5.f;

    struct Host {
        Core::Component* Tasks = nullptr; // runs the shots
        GamePlay* Rules = nullptr;
        GameMove* Moves = nullptr;
        BoardItems* Board = nullptr;
        LevelSession* Session = nullptr;
        Core::Node* BoardNode = nullptr; // cell positions are local to it
        Core::Node* MovesText = nullptr; // where the sparks start
        MBGameEffects* Effects = nullptr;
        IGameSounds* Sounds = nullptr;
        std::function<bool()> SoundMuted;
        MBMagicTimeFireworks* Fireworks = nullptr;
        ILevelWonPopup* WonPopup = nullptr;
        ILevelLosePopup* LosePopup = nullptr;
        // The win is booked (after the score took the moves left, before the won sound).
        std::function<void()> BookWin;
        // The level goes back to playing (after a paid continue).
        std::function<void()> PlayOn;
        BugReport Bug;
    };

    explicit LevelEndFlows(Host host) : _host(std::move(host)) {}
    void SetHost(Host host) { _host = std::move(host); }
    void SetPopups(ILevelWonPopup* won, ILevelLosePopup* lose) {
        _host.WonPopup = won;
        _host.LosePopup = lose;
    }

    Core::Task WonFlow();
    Core::Task LostFlow();
    // The moves left become rockets on random coloured bricks, which are then fired.
    Core::Task MagicTimeShooting();

    EState StateNow() const { return _state; }
    void Reset() { _state = EState::NONE; }
    // Shots of the magic time that have not yet put their rocket on the board.
    int MTShootingCounter() const { return _mtShootingCounter; }
    // The rockets the last magic time placed, in the order they were placed.
    const std::vector<ItemPtr>& MagicRockets() const { return _rockets; }
    // The price of the next "Play On".
    int PlayOnPrice() const;

  private:
    Core::Task mtShooting(int index, Core::Vector3 from);
    void bookWin();

    Host _host;
    EState _state = EState::NONE;
    int _mtShootingCounter = 0;
    std::vector<ItemPtr> _rockets;
};

} // namespace Velbo
