// bench-needs: velbo_sim_lib
// Game seconds simulated per wall second by the headless runner on one core (random taps on the
// demo level; scripts of random taps, in-game boosters and bought moves on shipped levels), and
// bot level plays per second: greedy on one core and on every core, lookahead on one core.
#include <benchmark/benchmark.h>

#include <thread>

#include "apps/sim/DemoLevel.h"
#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"
#include "core/Random.h"
#include "level/LevelSet.h"

namespace {

void BM_RandomTapsGameTime(benchmark::State& state) {
    const Velbo::Level level = Velbo::Sim::DemoLevel();
    Core::RandomSource taps(77);
    double gameSeconds = 0.0;
    uint64_t seed = 1;
    for (auto _ : state) {
        Velbo::Sim::SimRunner sim({level, 1, seed++, 0, nullptr});
        sim.Settle();
        for (int i = 0; i < 40 && !sim.IsWon() && !sim.IsLost(); ++i)
            sim.Tap(taps.Range(0, Velbo::BOARD_WIDTH), taps.Range(0, Velbo::BOARD_WIDTH));
        gameSeconds += sim.FramesRun() / 60.0;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomTapsGameTime)->Unit(benchmark::kMillisecond);

// Level N of the shipped set; the demo level when the set is not there.
Velbo::Level shippedLevel(int n) {
    Velbo::LevelSet set;
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    set.Load();
    if (set.PlayableCount() == 0) return Velbo::Sim::DemoLevel();
    return set.GetLevel(n);
}

void BM_GreedyPlays(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(1));
    const Velbo::Level level = shippedLevel(levelNumber);
    const int jobs = static_cast<int>(state.range(0));
    const int plays = jobs * 4;
    uint64_t seed = 1;
    for (auto _ : state) {
        auto results =
            Velbo::Sim::PlayMany(level, levelNumber, seed, 0, Velbo::Sim::BotKind::Greedy, plays, jobs);
        seed += static_cast<uint64_t>(plays);
        benchmark::DoNotOptimize(results);
    }
    state.counters["plays_per_s"] = benchmark::Counter(
        static_cast<double>(plays) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["jobs"] = jobs;
    state.counters["level_moves"] = level.Moves;
}
const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
// An early and a late level, on one core and on every core.
BENCHMARK(BM_GreedyPlays)
    ->ArgNames({"jobs", "level"})
    ->Args({1, 5})
    ->Args({kCores, 5})
    ->Args({1, 400})
    ->Args({kCores, 400})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A script as a player might send it: mostly taps on random cells, now and then a hammer, a row, a
// column or a shuffle, and five more moves bought whenever the level is lost (three times at most).
void BM_ScriptedPlayGameTime(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(0));
    const Velbo::Level level = shippedLevel(levelNumber);
    Core::RandomSource script(levelNumber * 1000 + 3);
    double gameSeconds = 0.0;
    uint64_t seed = 1;
    const int W = Velbo::BOARD_WIDTH;
    for (auto _ : state) {
        Velbo::Sim::SimRunner sim({level, levelNumber, seed++, 0, nullptr});
        sim.Settle();
        int bought = 0;
        for (int i = 0; i < 150 && !sim.IsWon(); ++i) {
            if (sim.IsLost()) {
                if (bought++ == 3) break;
                sim.BuyMoves();
                continue;
            }
            const int x = script.Range(0, W), y = script.Range(0, W);
            const int pick = script.Range(0, 100);
            if (pick < 85)
                sim.Tap(x, y);
            else if (pick < 89)
                sim.Hammer(x, y);
            else if (pick < 93)
                sim.Row(x, y);
            else if (pick < 97)
                sim.Col(x, y);
            else
                sim.Shuffle();
        }
        gameSeconds += sim.FramesRun() / 60.0;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["level"] = levelNumber;
}
BENCHMARK(BM_ScriptedPlayGameTime)
    ->ArgName("level")
    ->Arg(5)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

// Lookahead plays on one core: each candidate is tried on copies of the game.
void BM_LookaheadPlays(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(0));
    const Velbo::Level level = shippedLevel(levelNumber);
    uint64_t seed = 1;
    int64_t plays = 0;
    for (auto _ : state) {
        auto result = Velbo::Sim::PlayOnce(level, levelNumber, seed++, 0, Velbo::Sim::BotKind::Lookahead);
        benchmark::DoNotOptimize(result);
        ++plays;
    }
    state.counters["plays_per_s"] =
        benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LookaheadPlays)
    ->ArgName("level")
    ->Arg(5)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
