// bench-needs: velbo_sim_lib
// velbo-sim's speed as game time over the time of one core (× real time) on levels 5, 100 and 400.
// Each level gets a few scripts of random taps, hammers, rows, columns, shuffles and bought moves,
// drawn from fixed seeds; an iteration runs each script through velbo-sim's entry point exactly as
// the program does (level set loaded, script parsed, played, output written), pinned to one core.
// The median of several repetitions is the figure ("x_real_time").
#include <benchmark/benchmark.h>
#include <sched.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/sim/SimMain.h"
#include "apps/sim/SimRunner.h"
#include "core/Random.h"
#include "level/LevelSet.h"

namespace {

struct Script {
    uint64_t seed = 1; // the game's seed, passed as --seed
    std::string text;
    std::string lastLine; // the closing dump, to check the replay against the recording
    int frames = 0;
    int boosters = 0; // in-game boosters the rules took
    int bought = 0;   // times five moves were bought
};

// Plays the script as it is drawn, so that moves are bought exactly when the level is lost (at
// most three times) and the frame count of the play is known.
Script drawScript(const Velbo::Level& level, int levelNumber, uint64_t seed, uint64_t scriptSeed) {
    Core::RandomSource draw(scriptSeed);
    Velbo::Sim::SimRunner sim({level, levelNumber, seed, 0, nullptr});
    std::ostringstream text;
    text << "settle\n";
    sim.Settle();
    const int W = Velbo::BOARD_WIDTH;
    int bought = 0, boosters = 0;
    for (int i = 0; i < 200 && !sim.IsWon(); ++i) {
        if (sim.IsLost()) {
            if (bought == 3) break;
            text << "buy-moves\n";
            bought += sim.BuyMoves() ? 1 : 0;
            continue;
        }
        const int x = draw.Range(0, W), y = draw.Range(0, W);
        const int pick = draw.Range(0, 100);
        if (pick < 85) {
            text << "tap " << x << ' ' << y << '\n';
            sim.Tap(x, y);
        } else if (pick < 89) {
            text << "hammer " << x << ' ' << y << '\n';
            boosters += sim.Hammer(x, y);
        } else if (pick < 93) {
            text << "row " << x << ' ' << y << '\n';
            boosters += sim.Row(x, y);
        } else if (pick < 97) {
            text << "col " << x << ' ' << y << '\n';
            boosters += sim.Col(x, y);
        } else {
            text << "shuffle\n";
            boosters += sim.Shuffle();
        }
    }
    text << "dump\n";
    return {seed, text.str(), sim.State().dump(), sim.FramesRun(), boosters, bought};
}

int runScript(int levelNumber, const Script& s, std::string& out) {
    const std::vector<std::string> args = {"--level", std::to_string(levelNumber), "--seed",
                                           std::to_string(s.seed)};
    std::istringstream in(s.text);
    std::ostringstream o, e;
    const int status = Velbo::Sim::SimMain(args, in, o, e, false);
    out = o.str();
    return status;
}

void BM_SimScripts(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(0));
    Velbo::LevelSet set;
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    if (set.Load().Playable == 0) {
        state.SkipWithError("the shipped level set was not found (set VELBO_ASSETS_DIR)");
        return;
    }
    const Velbo::Level level = set.GetLevel(levelNumber);

    // One core: the thread stays on the CPU it started on.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    constexpr int SCRIPTS = 4;
    std::vector<Script> scripts;
    int frames = 0, lines = 0, boosters = 0, bought = 0;
    for (int i = 0; i < SCRIPTS; ++i) {
        scripts.push_back(drawScript(level, levelNumber, 1 + i, 1000 * levelNumber + i));
        frames += scripts.back().frames;
        boosters += scripts.back().boosters;
        bought += scripts.back().bought;
        for (char c : scripts.back().text)
            lines += c == '\n';
    }
    // The program must replay each recording to the same board, or the figure measures something else.
    for (const Script& s : scripts) {
        std::string out;
        if (runScript(levelNumber, s, out) != 0 || out.size() < s.lastLine.size() + 1 ||
            out.compare(out.size() - s.lastLine.size() - 1, s.lastLine.size(), s.lastLine) != 0) {
            state.SkipWithError("velbo-sim did not replay a drawn script to its recorded end");
            return;
        }
    }

    double gameSeconds = 0.0;
    for (auto _ : state) {
        for (const Script& s : scripts) {
            std::string out;
            benchmark::DoNotOptimize(runScript(levelNumber, s, out));
            benchmark::DoNotOptimize(out.data());
        }
        gameSeconds += frames / 60.0;
    }
    // A rate over CPU time: game seconds per second of the one core used.
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = frames / 60.0;
    state.counters["commands"] = lines;
    state.counters["boosters"] = boosters;
    state.counters["moves_bought"] = bought;
}
BENCHMARK(BM_SimScripts)
    ->ArgName("level")
    ->Arg(5)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// What every run pays before its first command: options, the level set loaded and checked, the
// level built and started, and one state line written.
void BM_SimStart(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(0));
    const Script dumpOnly{1, "dump\n", "", 0};
    std::string out;
    if (runScript(levelNumber, dumpOnly, out) != 0) {
        state.SkipWithError("velbo-sim refused the level (set VELBO_ASSETS_DIR)");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(runScript(levelNumber, dumpOnly, out));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SimStart)->ArgName("level")->Arg(5)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
