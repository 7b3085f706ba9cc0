#pragma once
// The move counter of a level. The moves themselves live in the level session's game data
// (MovesLeft); this class counts them down and keeps the screen's moves label in step.
#include <functional>

namespace Velbo {

class LevelSession;

class GameMove {
  public:
    // Shows a number of moves (the screen's label); may be empty.
    using MovesLabel = std::function<void(int moves)>;

    // MovesLeft = the session's level's moves (0 with no level loaded); the label shows it. The
    // session must outlive the level.
    void Init(LevelSession& session, MovesLabel txtMoves);
    // One move spent, unless in test mode. Never goes below 0.
    void MoveMade();
    void AddMove(int amount);
    bool IsNoMoreMoves() const;
    // Shows a count without changing the moves (the countdown of the closing bonus).
    void MagicTimeMove(int moves);

    // Automatic test mode: moves are not spent.
    void _TEST_monkey(bool v) { _monkey_test = v; }

  private:
    void show(int moves) const;
    int& movesLeft() const;

    LevelSession* _session = nullptr;
    MovesLabel _text;
    bool _monkey_test = false;
};

} // namespace Velbo
