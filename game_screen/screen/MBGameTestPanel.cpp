// The developer test panel of the game screen: opened by a code on two hidden buttons, it plays
// random taps, wins, takes moves and sends a test crash report.
#include <stdexcept>

#include "core/Node.h"
#include "game_screen/screen/MBGame.h"

namespace Velbo {

bool MBGame::TestPanelShown() const {
    return _scene.TestPanel && _scene.TestPanel->activeSelf();
}

void MBGame::testPress(char c) {
    _current_path.push_back(c);
    // No code set keeps the panel shut whatever is pressed.
    if (!PASS.empty() && _current_path == PASS) {
        if (_scene.TestPanel) _scene.TestPanel->SetActive(!_scene.TestPanel->activeSelf());
        _current_path.clear();
    } else if (_current_path.size() >= PASS.size()) {
        _current_path.clear();
    }
}

void MBGame::_TEST_StartMonkeyTest() {
    if (MonkeyTestRunning()) return;
    _gameMoves._TEST_monkey(true);
    _goalsGame._TEST_monkey(true);
    _coMonkyTest = StartTask(monkeyTest());
}

void MBGame::_TEST_StopMonkeyTest() {
    _gameMoves._TEST_monkey(false);
    _goalsGame._TEST_monkey(false);
    _coMonkyTest.Stop();
    _coMonkyTest = {};
}

Core::Task MBGame::monkeyTest() {
    for (;;) {
        // Looks' source: the monkey's taps are not part of any replay.
        Core::RandomSource& r = _session.LookRandom();
        const int x = r.Range(0, BOARD_WIDTH);
        const int y = r.Range(0, BOARD_WIDTH);
        if (!_game_over && !_in_enter) boardTapped(x, y);
        co_await Core::While{[this] { return _gamePlay.InFalling; }};
        co_await Core::NextFrame{};
    }
}

void MBGame::_TEST_Crash() {
    throw std::runtime_error("Game test crash");
}

void MBGame::_TEST_Win() {
    if (!did_BeforeEnter || _in_enter || _game_over) return;
    _game_over = true;
    _outcome = Outcome::WON;
    startWonFlow();
}

void MBGame::_TEST_TakeMoves() {
    // Moves are not spent while the monkey test runs; stop rather than loop for ever.
    for (int& left = _session.Data().MovesLeft; left > 3;) {
        const int before = left;
        _gameMoves.MoveMade();
        if (left >= before) break;
    }
}

} // namespace Velbo
