#include "gameplay/GameMove.h"

#include "gameplay/LevelSession.h"

namespace Velbo {

int& GameMove::movesLeft() const {
    return _session->Data().MovesLeft;
}

void GameMove::Init(LevelSession& session, MovesLabel txtMoves) {
    _session = &session;
    _text = std::move(txtMoves);
    const auto& level = session.Data().Level;
    movesLeft() = level ? level->Moves : 0;
    show(movesLeft());
}

void GameMove::MoveMade() {
    if (_monkey_test) return;
    // A move at 0 (possible only while the loss is being declared) must not show -1 moves.
    if (movesLeft() > 0) movesLeft() -= 1;
    show(movesLeft());
}

void GameMove::AddMove(int amount) {
    movesLeft() += amount;
    show(movesLeft());
}

bool GameMove::IsNoMoreMoves() const {
    return movesLeft() == 0;
}

void GameMove::MagicTimeMove(int moves) {
    show(moves);
}

void GameMove::show(int moves) const {
    if (_text) _text(moves);
}

} // namespace Velbo
