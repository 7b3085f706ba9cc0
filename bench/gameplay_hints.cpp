// bench-needs: velbo_gameplay
// Cost of one hint pass over a full 9 x 9 board (what the rules do four times a second): every
// brick gets the look of its group, every booster its combination marker.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Random.h"
#include "gameplay/presentation/CellsSourceHints.h"
#include "gameplay/testing/GamePlayProbe.h"
#include "gameplay/testing/HeadlessLevel.h"

namespace {

using namespace Velbo;

// A level in play without a window, its board full of bricks of four colours drawn from a seed,
// with `boosters` of its cells holding rockets and bombs instead.
struct HintLevel : Testing::HeadlessLevel<> {
    CellsSourceHints looks{cells};

    HintLevel(uint64_t seed, int boosters, bool drawLooks)
        : HeadlessLevel({ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN, ECOLOR::YELLOW}, 30) {
        if (drawLooks) gp.SetPresentation(nullptr, nullptr, &looks);
        Core::RandomSource rng(seed);
        const ECOLOR clrs[4] = {ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN, ECOLOR::YELLOW};
        Fill([&](int x, int y) -> ItemPtr {
            if (x == 4 && y < boosters) {
                return y % 2 == 0 ? ItemPtr(factory.Rocket(EROCKET_DIRECTION::VERTICAL))
                                  : ItemPtr(factory.Bomb());
            }
            return factory.Brick(clrs[rng.Range(0, 4)]);
        });
        Play();
    }
};
using Probe = Testing::GamePlayProbe;

// The rules' own cost: the look calls go to the no-op hints.
void BM_updateBoardHints(benchmark::State& state) {
    HintLevel lvl(11, static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        Probe::Hints(lvl.gp).updateBoardHints(true);
        benchmark::ClobberMemory();
    }
    if (lvl.gp.IsShuffling()) state.SkipWithError("the board had no move");
}
BENCHMARK(BM_updateBoardHints)->Arg(0)->Arg(9)->Repetitions(5)->ReportAggregatesOnly(true);

// With the looks written to the bricks' headless visuals, as on screen.
void BM_updateBoardHintsWithLooks(benchmark::State& state) {
    HintLevel lvl(11, static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        Probe::Hints(lvl.gp).updateBoardHints(true);
        benchmark::ClobberMemory();
    }
    if (lvl.gp.IsShuffling()) state.SkipWithError("the board had no move");
}
BENCHMARK(BM_updateBoardHintsWithLooks)->Arg(0)->Arg(9)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
