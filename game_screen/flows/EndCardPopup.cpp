/*
 * Lets one card node serve as both the lost and the won popup. Lose and Won are thin adapters that
 * share the card's texts and buttons but keep a state each, and _mode tells which of them clicks
 * belong to. Show leads to open, which sets ENTER; Update moves that to IDLE, and a click or the
 * back key moves it to a final state, which stays readable until the next open.
 */
#include "game_screen/flows/EndCardPopup.h"

#include "core/Engine.h"
#include "core/Node.h"
#include "core/widgets/Button.h"
#include "core/widgets/Graphic.h"

namespace Velbo {

void EndCardPopup::Start() {
    if (Primary) Primary->onClick = [this] { clicked(true); };
    if (Secondary) Secondary->onClick = [this] { clicked(false); };
}

void EndCardPopup::Update() {
    if (_entering) {
        // One frame of entry, so the touch that closed the board cannot click the card.
        _entering = false;
        if (_mode == Mode::LOSE) _losePopup.state = ILevelLosePopup::State::IDLE;
        if (_mode == Mode::WON) _wonPopup.state = ILevelWonPopup::State::IDLE;
        return;
    }
    // The entry frame has returned above, so a back press in that frame does not give up the
    // level.
    const Core::Engine* engine = Core::Engine::Current();
    if (_mode == Mode::LOSE && engine && engine->input().backPressed() &&
        _losePopup.state == ILevelLosePopup::State::IDLE)
        _losePopup.state = ILevelLosePopup::State::QUIT;
}

// The price is written into the button text here, so SetData must come before Show. The won texts
// are set by Won::Show.
void EndCardPopup::open(Mode mode) {
    _mode = mode;
    _entering = true;
    const bool lose = mode == Mode::LOSE;
    if (lose) {
        _losePopup.state = ILevelLosePopup::State::ENTER;
        if (Title) Title->text = "Out of Moves";
        if (Line) Line->text = "5 more moves?";
        if (PrimaryText) PrimaryText->text = "Play On (" + std::to_string(_cost) + ")";
        if (SecondaryText) SecondaryText->text = "Give Up";
    } else {
        _wonPopup.state = ILevelWonPopup::State::ENTER;
        if (PrimaryText) PrimaryText->text = "Continue";
    }
    if (Primary) {
        // Alone, the button sits in the middle of the card.
        Primary->node()->localPosition.x = lose ? PrimaryX : 0.f;
        Primary->node()->SetActive(true);
    }
    if (Secondary) Secondary->node()->SetActive(lose);
    node()->SetActive(true);
}

void EndCardPopup::Won::Show(int stars, int score) {
    if (card.Title) card.Title->text = "Level Complete!";
    if (card.Line)
        card.Line->text = "Score " + std::to_string(score) + (stars == 3 ? "  - three stars!" : "");
    card.open(Mode::WON);
}

// Leaving IDLE works as a latch: the first click decides, and further clicks change nothing.
void EndCardPopup::clicked(bool primary) {
    if (_mode == Mode::LOSE && _losePopup.state == ILevelLosePopup::State::IDLE)
        _losePopup.state = primary ? ILevelLosePopup::State::CONTINUE_CLICKED : ILevelLosePopup::State::QUIT;
    else if (_mode == Mode::WON && primary && _wonPopup.state == ILevelWonPopup::State::IDLE)
        _wonPopup.state = ILevelWonPopup::State::CONTINUE_CLICKED;
}

void EndCardPopup::ShowText(const std::string& title, const std::string& line) {
    if (Title) Title->text = title;
    if (Line) Line->text = line;
    node()->SetActive(true);
}

// The buttons are switched off too, so that a later ShowText brings up the texts alone.
void EndCardPopup::Hide() {
    if (Primary) Primary->node()->SetActive(false);
    if (Secondary) Secondary->node()->SetActive(false);
    node()->SetActive(false);
}

bool EndCardPopup::Shown() const {
    return node()->activeSelf();
}

} // namespace Velbo
