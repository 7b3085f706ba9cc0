// Cost of setting a level up for play (game data, provider, the board from its cell codes, goals,
// moves, rules), as every bot play pays it once per level. Two boards: all random bricks, and a
// mixed board of obstacles, 2 x 2 items, multi-hit groups, jellies and bubbles. The release of
// the level between iterations is not timed.
// bench-needs: velbo_gameplay
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "gameplay/testing/HeadlessLevel.h"

namespace {

using namespace Velbo;
using C = ECELL_L1_TYPE;
using Clock = std::chrono::steady_clock;

Level randomLevel() {
    Level lv;
    for (ECOLOR c : {ECOLOR::RED, ECOLOR::YELLOW, ECOLOR::BLUE, ECOLOR::GREEN})
        lv.ActiveColors.Set(c, true);
    lv.Moves = 30;
    lv.Goals = {{EGOAL::RED_BRICK, 40}};
    lv.CellsLayer1.assign(BOARD_CELLS, CellLayer1{C::RANDOM_BRCIK});
    return lv;
}

Level mixedLevel() {
    Level lv = randomLevel();
    auto put = [&](int x, int y, C c) {
        lv.CellsLayer1[static_cast<size_t>(y * BOARD_WIDTH + x)].Layer1 = c;
    };
    put(0, 0, C::BIG_9_HIT);
    put(3, 0, C::BIG_4_CLR_HIT);
    put(6, 0, C::SANDCASTLE);
    for (int x : {1, 3, 4, 6, 7})
        put(x, 0, C::EMPTY_CELL), put(x, 1, C::EMPTY_CELL);
    put(0, 1, C::EMPTY_CELL);
    const C row3[] = {C::BOX_2,      C::BOX_RED_3, C::BALOON,      C::BALOON_BLUE, C::TWO_HITS,
                      C::THREE_HITS, C::BOX_METAL, C::STRONG_FISH, C::SPREAD};
    for (int x = 0; x < BOARD_WIDTH; ++x)
        put(x, 3, row3[x]);
    const C row5[] = {C::MULTI_HIT,       C::MULTI_HIT,    C::MULTI_HIT,         C::ON_OFF,
                      C::OPEN_CLOSE_OPEN, C::BUBBLE_MAKER, C::FALLING_AFTER_HIT, C::HIT_AND_RESCUE,
                      C::FALLING_TOY};
    for (int x = 0; x < BOARD_WIDTH; ++x)
        put(x, 5, row5[x]);
    lv.CellsLayer2.assign(BOARD_CELLS, CellLayer2{ECELL_L2_TYPE::NO_CELL});
    for (int i = 63; i < 72; ++i)
        lv.CellsLayer2[static_cast<size_t>(i)].Layer2 =
            i % 2 ? ECELL_L2_TYPE::WRAP_JELLY : ECELL_L2_TYPE::BUBBLE;
    return lv;
}

void setUp(benchmark::State& state, const Level& level) {
    Testing::HeadlessLevel<> lvl;
    lvl.session.Seed(7);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        BoardBuild built = lvl.SetUp(level);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(built);
        if (!built) state.SkipWithError(built.error.c_str());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        lvl.End();
    }
}

void BM_SetUpLevelRandomBricks(benchmark::State& state) {
    setUp(state, randomLevel());
}
void BM_SetUpLevelMixedBoard(benchmark::State& state) {
    setUp(state, mixedLevel());
}

BENCHMARK(BM_SetUpLevelRandomBricks)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetUpLevelMixedBoard)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
