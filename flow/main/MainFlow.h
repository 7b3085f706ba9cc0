#pragma once
// The top of the app once boot is done: which screen is shown, the swaps between the level map and
// the game screen behind the fade cover, and the short flows between a level's end and the map.
//
// Every flow is a frame task of this component that steps the swap once per frame; screens and
// popups therefore change only in the task phase of a frame, never from inside a button's or a
// screen's own update. The flows do not guard against each other: each is started from a screen
// whose buttons the flow itself takes away.
#include <functional>

#include "core/Component.h"
#include "core/Task.h"

namespace Velbo {

class ILevelWonPopup;
class MBMagicTimeFireworks;
class MBTransitioner;
class MBTransitior;

class MainFlow : public Core::Component {
  public:
    static MainFlow* Instance;

    // Set where the main scene is built.
    MBTransitioner* Game = nullptr;
    MBTransitioner* Map = nullptr;
    MBTransitior* Transitior = nullptr;
    // The won flow's show and popup. Fireworks may be null when the game screen's own won flow has
    // played them; GameShowsWonPopup tells that the game screen opened WonPopup itself, so the won
    // flow only waits on it.
    MBMagicTimeFireworks* Fireworks = nullptr;
    ILevelWonPopup* WonPopup = nullptr;
    bool GameShowsWonPopup = false;
    // The screens' own set-up (the game screen's and the map's Init), run on the first frame
    // after the popups are set up and before both screens are hidden.
    std::function<void()> InitScreens;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The map's play button: plays the opened level.
    void MapAskPlayGame();
    // Back to the map with no reward (the settings' back button).
    void GameAskGoToMap();
    // The settings' restart: counts a retry when at most 10 moves were left, opens the retry popup.
    void LevelRetry();
    // The player gave up a lost level: counts the loss, opens the retry popup.
    void LevelLose();
    // The won flow: fireworks, rate-us or an interstitial, the level-won popup, then the map.
    void LevelWon(int stars, bool newRbStage);
    // Level-builder mode; never on here.
    bool IsLB() const { return false; }

    // The screen now shown; null before the first swap has ended.
    MBTransitioner* Current() const { return _current; }
    // Whether a flow (a swap or a level-end flow) is running.
    bool Busy() const;

  private:
    Core::Task GoToGame();
    Core::Task GoToMap();
    Core::Task LevelWonFlow(int stars, bool newRbStage);
    Core::Task LostFlow();
    void Run(Core::Task flow);

    MBTransitioner* _current = nullptr;
    Core::TaskHandle _flow;
};

} // namespace Velbo
