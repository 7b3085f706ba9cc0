#include "apps/game/BoardBot.h"

#include "apps/sim/SimBots.h"
#include "game_screen/screen/MBGame.h"

namespace Velbo::Game {

std::optional<BoardBot::Press> BoardBot::Next(MBGame& game) {
    if (_pressed) {
        const Press up{false, *_pressed};
        _pressed.reset();
        return up;
    }
    if (game.InEnter() || game.IsOver() || game.InputHeld) return std::nullopt;
    // The first level's tutorial popup holds the board until its button is pressed.
    if (const auto next = game.TutorialContinueAt()) {
        _pressed = *next;
        return Press{true, *_pressed};
    }
    // Two quiet frames in a row, as velbo-sim settles between taps.
    _quietFrames = game.Rules().IsQuiet() ? _quietFrames + 1 : 0;
    if (_quietFrames < 2) return std::nullopt;
    const auto taps = Sim::CandidateTaps(game.Board(), game.Rules());
    if (taps.empty()) return std::nullopt;
    Sim::Tap tap = taps.front();
    if (_kind == Kind::GREEDY)
        tap = Sim::ChooseGreedy(game.Board(), game.Rules(), taps);
    else
        tap = taps[static_cast<size_t>(_random.Range(0, static_cast<int>(taps.size())))];
    _quietFrames = 0;
    _pressed = game.ScreenOfCell(tap.x, tap.y);
    return Press{true, *_pressed};
}

} // namespace Velbo::Game
