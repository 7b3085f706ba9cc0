#pragma once
// Everything one level in play owns besides its board: the game's random source and the looks'
// source, the item provider, the level's game data (level record with its goals, moves, score),
// the layout distances the rules read and the sink its internal problems go to. The rules, the
// provider, the goals and the moves reach it by reference; nothing of it lives in a thread or a
// process-wide object, so several sessions can play side by side on one thread.
//
// The screen copies the hand-over record from DataCenter into Data() when a level starts and
// back when it ends; DataCenter keeps only the fixed tables and those records.
#include <cstdint>

#include "board/BoardGeometry.h"
#include "board/BugReport.h"
#include "core/Random.h"
#include "gameplay/GPItemsProvider.h"
#include "level/GameData.h"

namespace Velbo {

class LevelSession {
  public:
    explicit LevelSession(uint64_t seed = 1) : _provider(_game) { Seed(seed); }
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Seeds both sources; the look source from a derived seed, so that looks never shift the game.
    void Seed(uint64_t seed) {
        _game.Seed(seed);
        _look.Seed(seed ^ 0xA5A5A5A5DEADBEEFull);
    }
    // Colours, rocket directions, shuffles, spreading, bubble targets: everything that changes the board.
    Core::RandomSource& GameRandom() { return _game; }
    // Particles, shake angles and the like: only what is seen.
    Core::RandomSource& LookRandom() { return _look; }

    GameData& Data() { return _data; }
    const GameData& Data() const { return _data; }

    GPItemsProvider& Provider() { return _provider; }
    const GPItemsProvider& Provider() const { return _provider; }

    // Cells of screen beyond each side of the board, as the screen's layout measured them.
    BoardMargins Margins;

    // Internal inconsistencies of this level ("bug_" events); the provider reports through it too.
    void SetBugReport(BugReport bug) {
        _bug = std::move(bug);
        _provider.SetBugReport(_bug);
    }
    const BugReport& Bug() const { return _bug; }

  private:
    Core::RandomSource _game;
    Core::RandomSource _look;
    GameData _data;
    GPItemsProvider _provider;
    BugReport _bug;
};

} // namespace Velbo
