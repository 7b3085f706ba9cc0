#pragma once
// One level in play without a window, exactly as the game screen builds and drives it: the real
// frame loop at fixed 1/60 s steps, the real rules, headless visuals and the real scripted
// effects. Same level, seed, ease and commands give the same board, byte for byte.
//
// Each runner has its own level session, engine and layout: several runners can play side by side
// on one thread, each exactly as it would alone.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/Level.h"

namespace Velbo {
class GamePlay;
class BoardItems;
class GoalsGame;
class LevelSession;
} // namespace Velbo

namespace Velbo::Sim {

class SimRunner {
  public:
    struct Config {
        Level level;
        int levelNumber = 1;
        uint64_t seed = 1;
        int ease = 0;
        std::ostream* events = nullptr; // analytics events printed here when set
    };

    explicit SimRunner(Config config);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Empty when the level was built and play started; else what is wrong with the level.
    const std::string& Error() const;

    // The script commands. Each in-game booster answers false (changing nothing) when the rules
    // refuse it.
    void Tap(int x, int y);
    // A tap delivered now, before the next frame, with no frames run after it.
    void Touch(int x, int y);
    // Runs frames until the board is quiet for two frames in a row; false after 60 s of game time.
    bool Settle();
    void Frames(int n);
    bool Hammer(int x, int y);
    bool Row(int x, int y);
    bool Col(int x, int y);
    bool Shuffle();
    // Five more moves, as bought on the out-of-moves screen; refused unless the level is lost.
    bool BuyMoves();

    nlohmann::ordered_json State() const;

    // Read-outs for bots and tests.
    bool IsQuiet() const;
    bool IsWon() const;
    bool IsLost() const;
    int MovesLeft() const;
    int Score() const;
    int FramesRun() const;
    // Sum of what is left of every goal.
    int GoalsLeft() const;
    const GamePlay& Rules() const;
    const BoardItems& Board() const;
    const GoalsGame& Goals() const;
    const LevelSession& Session() const;
    // Every visual handed out and not given back, and the internal problems reported so far.
    int VisualsInUse() const;
    const std::vector<std::string>& Bugs() const;
    // Ends the level as the game screen does and releases what is still on the board.
    void EndLevel();

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Velbo::Sim
