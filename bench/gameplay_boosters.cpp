// bench-needs: velbo_gameplay
// Costs of the boosters on a full 9 x 9 board: a chain of bombs set off by one tap (all within the
// tap), and whole combinations played out frame by frame as the rules' timelines pace them,
// from the tap until nothing is locked or falling. Board set-up is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "gameplay/testing/GamePlayProbe.h"
#include "gameplay/testing/HeadlessLevel.h"

namespace {

using namespace Velbo;
using Clock = std::chrono::steady_clock;

// A level of red, blue and green bricks, in play from the start.
struct Level9x9 : Testing::HeadlessLevel<> {
    Level9x9() : HeadlessLevel({ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN}) { Play(); }
};
using Probe = Testing::GamePlayProbe;

// Red, blue and green bricks in diagonal stripes.
ItemPtr brick(Level9x9& l, int x, int y) {
    static constexpr ECOLOR COLOURS[3] = {ECOLOR::RED, ECOLOR::BLUE, ECOLOR::GREEN};
    return l.factory.Brick(COLOURS[(x + 2 * y) % 3]);
}

// Bombs on every other cell (diagonal neighbours only, so none is gathered): one tap on the
// centre sets off all 41 within the tap.
void BM_BombChainInOneTap(benchmark::State& state) {
    Level9x9 lvl;
    int64_t exploded = 0;
    for (auto _ : state) {
        lvl.Fill([&](int x, int y) -> ItemPtr {
            if ((x + y) % 2 == 0) return lvl.factory.Make(EItem::BOMB);
            return brick(lvl, x, y);
        });
        const int before = Probe::LastBlastId(lvl.gp);
        const auto t0 = Clock::now();
        lvl.gp.BoardTouchedAt(4, 4);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        exploded += Probe::LastBlastId(lvl.gp) - before;
        lvl.Settle();
    }
    state.counters["bombs_per_tap"] = benchmark::Counter(static_cast<double>(exploded) / state.iterations());
}
BENCHMARK(BM_BombChainInOneTap)->UseManualTime()->Repetitions(3)->ReportAggregatesOnly(true);

// A whole combination on a board of bricks, tap to quiet board, at its real pace.
// Arg 0: two colour balls; 1: bomb and bomb; 2: bomb and rockets; 3: colour ball and bomb.
void BM_CombinationPlayedOut(benchmark::State& state) {
    Level9x9 lvl;
    const int which = static_cast<int>(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        lvl.Fill([&](int x, int y) -> ItemPtr {
            if (y == 4 && x == 4) {
                return which == 0   ? lvl.factory.Make(EItem::COLOR_BALL_RED)
                       : which == 3 ? lvl.factory.Make(EItem::COLOR_BALL_BLUE)
                                    : lvl.factory.Make(EItem::BOMB);
            }
            if (y == 4 && x == 5) {
                return which == 0   ? lvl.factory.Make(EItem::COLOR_BALL_GREEN)
                       : which == 2 ? ItemPtr(lvl.factory.Rocket(EROCKET_DIRECTION::VERTICAL))
                                    : lvl.factory.Make(EItem::BOMB);
            }
            return brick(lvl, x, y);
        });
        const auto t0 = Clock::now();
        lvl.gp.BoardTouchedAt(4, 4);
        frames += lvl.Settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
}
BENCHMARK(BM_CombinationPlayedOut)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
