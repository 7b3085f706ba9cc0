#pragma once
// The level-won popup: the level just won, three stars and the icons of its goals, and one button
// that leads on to the map. It starts its own entrance when enabled (no dimmer: the fireworks'
// darkness stays under it) and hides its panel when disabled. The won flow waits for NextClicked.
// The back key does nothing here: the only way on is the button.
#include <vector>

#include "core/Task.h"
#include "core/widgets/Graphic.h"
#include "game_screen/flows/LevelEndSeams.h"
#include "ui/popups/MBPopup.h"

namespace Velbo {

struct GameData;

enum class LevelWonState : int { ENTER = 0, IDLE = 1, NextClicked = 2 };

class MBLevelWon : public Velbo::UI::MBPopup<LevelWonState> {
  public:
    std::vector<Core::UIImage*> Goals; // one per goal a level can have
    float GoalSpacing = 80.f;          // the icons shown sit this far apart, centred
    Core::Text* LevelTxt = nullptr;
    // The level won; DataCenter's current game data unless a test gives its own.
    GameData* Data = nullptr;

    MBLevelWon() : _seam(*this) {}

    void NextClicked() { Act(EState::NextClicked); }
    void OnEnable() override;
    void OnDisable() override;

    // The game screen's view of this popup.
    ILevelWonPopup& Seam() { return _seam; }

  private:
    Core::Task playEnter();
    void showGoals();

    struct WonSeam final : ILevelWonPopup {
        explicit WonSeam(MBLevelWon& p) : popup(p) {}
        void Show(int stars, int score) override;
        void Hide() override;
        State GetState() const override;
        MBLevelWon& popup;
    };
    WonSeam _seam;
};

} // namespace Velbo
