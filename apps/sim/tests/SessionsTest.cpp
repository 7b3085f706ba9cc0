// Level sessions share nothing: runners side by side on one thread, played in turn frame by
// frame, each end exactly as when played alone.
#include <gtest/gtest.h>

#include <string>

#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"
#include "core/Random.h"
#include "level/LevelSet.h"

using namespace Velbo::Sim;

namespace {

constexpr int FRAMES = 60 * 40;

Velbo::Level shipped(int number) {
    Velbo::LevelSet set;
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    set.Load();
    return set.GetLevel(number);
}

// A player tapping a random candidate whenever the board is quiet, one frame per step.
struct Player {
    Player(int levelNumber, uint64_t seed)
        : runner({shipped(levelNumber), levelNumber, seed, 0, nullptr}), pick(seed * 31 + 7) {}

    void Step() {
        if (runner.IsQuiet() && !runner.IsWon() && !runner.IsLost()) {
            const auto taps = CandidateTaps(runner);
            if (!taps.empty()) {
                const Tap t = taps[static_cast<size_t>(pick.Range(0, static_cast<int>(taps.size())))];
                runner.Touch(t.x, t.y);
                ++tapsMade;
            }
        }
        runner.Frames(1);
    }
    std::string End() const {
        std::string bugs;
        for (const auto& b : runner.Bugs())
            bugs += b + " ";
        return runner.State().dump() + " taps=" + std::to_string(tapsMade) + " bugs=" + bugs;
    }

    SimRunner runner;
    Core::RandomSource pick;
    int tapsMade = 0;
};

std::string alone(int levelNumber, uint64_t seed) {
    Player p(levelNumber, seed);
    for (int f = 0; f < FRAMES; ++f)
        p.Step();
    return p.End();
}

struct Pair {
    int levelA;
    uint64_t seedA;
    int levelB;
    uint64_t seedB;
};

class Sessions : public ::testing::TestWithParam<Pair> {};

TEST_P(Sessions, TwoLevelsPlayedInTurnEndAsEachAlone) {
    const Pair c = GetParam();
    const std::string soloA = alone(c.levelA, c.seedA);
    const std::string soloB = alone(c.levelB, c.seedB);

    Player a(c.levelA, c.seedA);
    Player b(c.levelB, c.seedB);
    for (int f = 0; f < FRAMES; ++f) {
        a.Step();
        b.Step();
    }
    EXPECT_GT(a.tapsMade, 3);
    EXPECT_GT(b.tapsMade, 3);
    EXPECT_EQ(a.End(), soloA);
    EXPECT_EQ(b.End(), soloB);
}

// Boosters and obstacles of a middle and a late level; one level twice with one seed (any shared
// draw would split them).
INSTANTIATE_TEST_SUITE_P(Interleaved, Sessions,
                         ::testing::Values(Pair{100, 1, 400, 2}, Pair{5, 3, 5, 3}, Pair{250, 4, 37, 5}));

} // namespace
