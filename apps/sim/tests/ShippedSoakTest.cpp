// Random play over the shipped levels, as a careless player plays: taps on groups and anywhere,
// in-game boosters on random cells, moves bought after a loss. Fails on any internal problem the
// rules report other than the ones a level's design is known to cause, on a level won after it
// was judged lost without moves bought, on a board that does not settle, and on visuals not
// given back. Each finding prints the velbo-sim command line and script that replay it.
//
// `make test` plays a sample of levels once; `make soak` plays every level several times under
// AddressSanitizer and UndefinedBehaviorSanitizer (VELBO_SOAK_LEVELS=all, VELBO_SOAK_PLAYS=N,
// VELBO_SOAK_JOBS=J).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"
#include "core/Random.h"
#include "level/LevelSet.h"
#include "level/ResourceStore.h"

using namespace Velbo;
using Velbo::Sim::SimRunner;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return *end == '\0' && n > 0 && n < 1000000 ? static_cast<int>(n) : fallback;
}

bool everyLevel() {
    const char* v = std::getenv("VELBO_SOAK_LEVELS");
    return v && std::string(v) == "all";
}

// Reported at the start of a level whose bubble makers have no bubble goal to serve: a property of
// the level, not of play.
const std::set<std::string> kExpectedBugs = {"bblsm_goal_c"};

struct PlayTally {
    int taps = 0, boosters = 0, refused = 0, bought = 0, won = 0, lost = 0;
    std::map<std::string, int> bugs;
    std::vector<std::string> findings;
};

// One play of one level; the commands played are kept as a velbo-sim script.
void playOnce(const Level& level, int number, uint64_t seed, int ease, PlayTally& tally) {
    SimRunner sim({level, number, seed, ease, nullptr});
    const std::string replay = " | velbo-sim --level " + std::to_string(number) + " --seed " +
                               std::to_string(seed) + " --ease " + std::to_string(ease) + " --events";
    if (!sim.Error().empty()) {
        tally.findings.push_back("level " + std::to_string(number) + ": " + sim.Error());
        return;
    }
    Core::RandomSource r(seed * 7919 + static_cast<uint64_t>(number));
    // As a shell command: printf '%s\n' 'settle' 'tap 0 6' ... | velbo-sim ...
    std::string script = "printf '%s\\n' 'settle'";
    auto command = [&script](const std::string& line) { script += " '" + line + "'"; };
    size_t bugsSeen = 0;
    int buys = 0;
    bool judgedLost = false;
    auto finding = [&](const std::string& what) {
        tally.findings.push_back("level " + std::to_string(number) + " seed " + std::to_string(seed) + ": " +
                                 what + "\n  replay: " + script + replay);
    };
    auto check = [&]() {
        const auto& bugs = sim.Bugs();
        for (; bugsSeen < bugs.size(); ++bugsSeen) {
            ++tally.bugs[bugs[bugsSeen]];
            if (!kExpectedBugs.count(bugs[bugsSeen])) finding("bug event \"" + bugs[bugsSeen] + "\"");
        }
        if (judgedLost && sim.IsWon()) finding("won after it was judged lost with no move bought");
        judgedLost = sim.IsLost();
    };
    auto settle = [&]() {
        command("settle");
        if (!sim.Settle()) {
            finding("the board did not settle");
            return false;
        }
        check();
        return true;
    };
    if (!sim.Settle()) {
        finding("the board did not settle at the start");
        return;
    }
    check();
    for (int action = 0; action < 300 && !sim.IsWon(); ++action) {
        const int x = r.Range(0, BOARD_WIDTH), y = r.Range(0, BOARD_WIDTH);
        const std::string cell = " " + std::to_string(x) + " " + std::to_string(y);
        const int pick = r.Range(0, 100);
        if (sim.IsLost()) {
            // The out-of-moves screen stays a while: whatever still runs must not turn the loss
            // into a win.
            command("frames 300");
            sim.Frames(300);
            check();
            // Some players give up, some buy moves up to three times.
            if (buys >= 3 || r.Range(0, 4) == 0) break;
            command("buy-moves");
            if (!sim.BuyMoves()) finding("buy-moves refused on a lost level");
            ++buys;
            ++tally.bought;
            judgedLost = false;
        } else if (pick < 82) {
            const auto candidates = Velbo::Sim::CandidateTaps(sim);
            if (!candidates.empty() && pick < 72) {
                const auto t =
                    candidates[static_cast<size_t>(r.Range(0, static_cast<int>(candidates.size())))];
                command("tap " + std::to_string(t.x) + " " + std::to_string(t.y));
                sim.Tap(t.x, t.y);
            } else {
                command("tap" + cell);
                sim.Tap(x, y);
            }
            ++tally.taps;
        } else {
            bool done = false;
            if (pick < 88) {
                command("hammer" + cell);
                done = sim.Hammer(x, y);
            } else if (pick < 93) {
                command("row" + cell);
                done = sim.Row(x, y);
            } else if (pick < 98) {
                command("col" + cell);
                done = sim.Col(x, y);
            } else {
                command("shuffle");
                done = sim.Shuffle();
            }
            ++(done ? tally.boosters : tally.refused);
        }
        if (!settle()) return;
    }
    tally.won += sim.IsWon();
    tally.lost += sim.IsLost();
    sim.EndLevel();
    if (sim.VisualsInUse() != 0)
        finding(std::to_string(sim.VisualsInUse()) + " visual(s) not given back after the level");
}

} // namespace

TEST(ShippedSoak, RandomPlayWithBoostersAndBoughtMovesFindsNothing) {
    LevelSet set;
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    const auto report = set.Load(ResourceStore::Default());
    ASSERT_TRUE(report.Errors.empty()) << report.Errors.front();
    const int count = set.PlayableCount();
    ASSERT_GT(count, 0);

    // The short form: a spread of levels, among them ones where the loss used to be judged early.
    std::vector<int> levels;
    if (everyLevel()) {
        for (int n = 1; n <= count; ++n)
            levels.push_back(n);
    } else {
        levels = {1, 12, 31, 41, 58, 85, 101, 152, 255, 463, 477, count};
        levels.erase(std::remove_if(levels.begin(), levels.end(), [count](int n) { return n > count; }),
                     levels.end());
    }
    const int plays = envInt("VELBO_SOAK_PLAYS", 1);
    const int jobs = std::min(
        envInt("VELBO_SOAK_JOBS", static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
        static_cast<int>(levels.size()));

    // The rules keep per-thread state: each thread plays one level at a time.
    std::atomic<size_t> next{0};
    std::mutex m;
    PlayTally total;
    auto work = [&]() {
        for (size_t i = next++; i < levels.size(); i = next++) {
            const int number = levels[i];
            const Level level = set.GetLevel(number);
            PlayTally t;
            for (int p = 0; p < plays; ++p)
                playOnce(level, number, 1000 + static_cast<uint64_t>(number) * 31 + static_cast<uint64_t>(p),
                         p % 3 == 2 ? 4 : 0, t);
            std::lock_guard<std::mutex> lock(m);
            total.taps += t.taps;
            total.boosters += t.boosters;
            total.refused += t.refused;
            total.bought += t.bought;
            total.won += t.won;
            total.lost += t.lost;
            for (const auto& [name, n] : t.bugs)
                total.bugs[name] += n;
            total.findings.insert(total.findings.end(), t.findings.begin(), t.findings.end());
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();

    std::string bugs;
    for (const auto& [name, n] : total.bugs)
        bugs += " " + name + " x" + std::to_string(n);
    std::printf(
        "soak: %zu levels, %d plays, %d taps, %d boosters used (%d refused), %d moves bought, %d won, %d "
        "lost; bug events:%s; %zu finding(s)\n",
        levels.size(), static_cast<int>(levels.size()) * plays, total.taps, total.boosters, total.refused,
        total.bought, total.won, total.lost, bugs.empty() ? " none" : bugs.c_str(), total.findings.size());
    // Play must really happen on every level.
    EXPECT_GT(total.taps, static_cast<int>(levels.size()) * plays * 5);
    EXPECT_GT(total.boosters, 0);
    std::sort(total.findings.begin(), total.findings.end());
    for (size_t i = 0; i < std::min<size_t>(total.findings.size(), 20); ++i)
        ADD_FAILURE() << total.findings[i];
    if (total.findings.size() > 20) ADD_FAILURE() << total.findings.size() - 20 << " more finding(s)";
}
