// The group walk and the passes built on the board's cell masks, each beside the walk over the
// cells it replaced: the tap's walk alone on a full board, the bots' group query, the hint pass.
// bench-needs: velbo_gameplay
#include <benchmark/benchmark.h>

#include <array>

#include "core/Random.h"
#include "gameplay/GroupFill.h"
#include "gameplay/testing/GamePlayProbe.h"
#include "gameplay/testing/HeadlessLevel.h"

namespace {

using namespace Velbo;
using Probe = Testing::GamePlayProbe;

// A level of four colours on a random 9 x 9 board drawn from seed; play open.
struct Level4 : Testing::HeadlessLevel<> {
    Level4() : HeadlessLevel({ECOLOR::RED, ECOLOR::YELLOW, ECOLOR::BLUE, ECOLOR::GREEN}) {}
    void FillRandom(uint64_t seed, int colours) {
        End();
        Core::RandomSource rng(seed);
        Fill([&](int, int) { return factory.Brick(static_cast<ECOLOR>(rng.Range(0, colours))); });
        Play();
    }
};

// The walk alone (no surroundings, no result list) from the centre of a board of one colour.
void BM_GroupWalkFullBoard(benchmark::State& state) {
    const CellMask all = FirstCells(BOARD_CELLS);
    std::array<int, GroupFill::OUT_CELLS> order;
    for (auto _ : state) {
        benchmark::DoNotOptimize(all);
        const GroupFill fill = GroupFill::Walk(all, BOARD_CELLS / 2, order.data());
        benchmark::DoNotOptimize(fill);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_GroupWalkFullBoard)->Repetitions(5)->ReportAggregatesOnly(true);

// The bots' query over every cell of a two-colour board, per cell.
void BM_GroupAtEveryCell(benchmark::State& state) {
    Level4 lvl;
    lvl.FillRandom(5, 2);
    for (auto _ : state) {
        for (int y = 0; y < BOARD_WIDTH; ++y)
            for (int x = 0; x < BOARD_WIDTH; ++x)
                benchmark::DoNotOptimize(lvl.gp.GroupAt(x, y));
    }
    state.SetItemsProcessed(state.iterations() * BOARD_CELLS);
}
BENCHMARK(BM_GroupAtEveryCell)->Repetitions(5)->ReportAggregatesOnly(true);

// One hint pass over a four-colour board: from the masks (arg 1) or walking the cells (arg 0).
void BM_HintPass(benchmark::State& state) {
    Level4 lvl;
    lvl.FillRandom(9, 4);
    HintRules& hints = Probe::Hints(lvl.gp);
    const bool masked = state.range(0) == 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(masked ? hints._maskedHints() : hints._walkedHints());
}
BENCHMARK(BM_HintPass)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
