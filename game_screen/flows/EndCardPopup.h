#pragma once
// A plain card that stands in for the level-end popups: a title, a line, and up to two buttons.
// As the lost popup it offers "Play On (price)" and "Give Up" (the back key gives up too); as the
// won popup it shows the score and "Continue". Buttons act only in IDLE, which the card reaches
// one frame after it is shown.
#include <string>

#include "core/Component.h"
#include "game_screen/flows/LevelEndSeams.h"

namespace Core {
class Button;
class Text;
} // namespace Core

namespace Velbo {

class EndCardPopup : public Core::Component {
  public:
    Core::Text* Title = nullptr;
    Core::Text* Line = nullptr;
    Core::Button* Primary = nullptr;
    Core::Text* PrimaryText = nullptr;
    Core::Button* Secondary = nullptr;
    Core::Text* SecondaryText = nullptr;
    float PrimaryX = 0.f; // beside the second button; alone it sits in the middle

    EndCardPopup() : _losePopup(*this), _wonPopup(*this) {}

    void Start() override;
    void Update() override;

    ILevelLosePopup& LosePopup() { return _losePopup; }
    ILevelWonPopup& WonPopup() { return _wonPopup; }

    // The card with texts only; buttons shown before stay as they are.
    void ShowText(const std::string& title, const std::string& line);
    void Hide();
    bool Shown() const;

    // For tests and scripted play: what a click on each button would do now.
    void ClickPrimary() { clicked(true); }
    void ClickSecondary() { clicked(false); }

  private:
    enum class Mode { NONE, LOSE, WON };

    struct Lose final : ILevelLosePopup {
        explicit Lose(EndCardPopup& c) : card(c) {}
        void SetData(int mm_cost) override { card._cost = mm_cost; }
        void Show() override { card.open(Mode::LOSE); }
        void Hide() override { card.Hide(); }
        State GetState() const override { return state; }
        EndCardPopup& card;
        State state = State::ENTER;
    };
    struct Won final : ILevelWonPopup {
        explicit Won(EndCardPopup& c) : card(c) {}
        void Show(int stars, int score) override;
        void Hide() override { card.Hide(); }
        State GetState() const override { return state; }
        EndCardPopup& card;
        State state = State::ENTER;
    };

    void open(Mode mode);
    void clicked(bool primary);

    Lose _losePopup;
    Won _wonPopup;
    Mode _mode = Mode::NONE;
    bool _entering = false;
    int _cost = 0;
};

} // namespace Velbo
