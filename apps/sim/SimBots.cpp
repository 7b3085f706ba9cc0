/*
 * Plays levels without a window using bots and sums up the results. CandidateTaps lists the
 * possible taps and GreedyScore rates them; the greedy bot takes the best, while the lookahead bot
 * tries the top few on separate runners rebuilt from the seed. PlayOnce plays a game and records
 * its taps, PlayMany spreads plays over threads, and RunBots prints the summary as one JSON line.
 * Lookahead depends on the record being complete: replaying the same steps from the same seed has
 * to lead to the same board.
 */
#include "apps/sim/SimBots.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "apps/sim/SimRunner.h"
#include "board/BoardItems.h"
#include "board/items/BoosterItems.h"
#include "core/Random.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GoalsGame.h"

namespace Velbo::Sim {
namespace {

constexpr int W = BOARD_WIDTH;

bool wrapped(const GamePlay& rules, int idx) {
    return rules.IsWrapped(idx % W, idx / W);
}

// An empty cell reads as NO_CELL, but a released item still gives its old kind, so callers test
// present() first.
EItem kindAt(const BoardItems& b, int idx) {
    const ItemPtr& it = b.GetAtL1Index(idx);
    return it ? it->ItemType : EItem::NO_CELL;
}

bool present(const BoardItems& b, int idx) {
    const ItemPtr& it = b.GetAtL1Index(idx);
    return it && !it->IsReleased();
}

// The column tests keep a step sideways from running into the next row: on a board nine wide,
// index 8 has no right neighbour although index 9 exists. length guards the upper end when the
// layer is shorter than the board.
void neighbours(int idx, int length, std::vector<int>& out) {
    out.clear();
    const int x = idx % W, y = idx / W;
    if (x + 1 < W && idx + 1 < length) out.push_back(idx + 1);
    if (x > 0) out.push_back(idx - 1);
    if (idx + W < length) out.push_back(idx + W);
    if (y > 0) out.push_back(idx - W);
}

// Remaining count of each goal kind.
std::vector<int> goalsLeft(const GamePlay& rules) {
    // Goals of the same kind are added together; the result is indexed by the goal's enum value.
    std::vector<int> left(static_cast<size_t>(EGOAL_COUNT), 0);
    for (const Goal& g : rules.Goals())
        if (ToInt(g.GoalType) < EGOAL_COUNT) left[static_cast<size_t>(ToInt(g.GoalType))] += g.Count;
    return left;
}

// Rates one hit on a cell. Something a goal still needs earns 10 for a brick and 8 for other
// kinds; other items that react to matches earn 1. A wrapping adds 2 and a wanted bubble 8, even
// where layer 1 is empty.
double cellWorth(const GamePlay& rules, const BoardItems& b, int idx, const std::vector<int>& left,
                 std::optional<ECOLOR> matchColor) {
    double v = 0.0;
    // Booster areas may reach past the end of the layer; such cells are worth nothing.
    if (idx < 0 || idx >= b.L1Length()) return 0.0;
    if (wrapped(rules, idx)) v += 2.0;
    const ItemPtr& l2 = b.GetAtL2Index(idx);
    if (l2 && !l2->IsReleased() && l2->ItemType == EItem::BUBBLE && left[ToInt(EGOAL::BUBBLE)] > 0) v += 8.0;
    if (!present(b, idx)) return v;
    const EItem k = kindAt(b, idx);
    const EGOAL g = EItemToEGoal(k);
    if (g == EGOAL::LAST || left[static_cast<size_t>(ToInt(g))] <= 0)
        return v + (BoardItems::IsMatchEffected(k) ? 1.0 : 0.0);
    // Coloured balloons and boxes count only when the match has their colour. Without a match
    // colour, as for boosters, this filter is off.
    if (matchColor && (g == EGOAL::BALOON_COLORED || g == EGOAL::BOX_COLORER) &&
        BoardItems::EItemToEColor(k) != *matchColor)
        return v;
    return v + (BoardItems::isColoredBrick(k) ? 10.0 : 8.0);
}

} // namespace

std::vector<Tap> CandidateTaps(const SimRunner& runner) {
    return CandidateTaps(runner.Board(), runner.Rules());
}

std::vector<Tap> CandidateTaps(const BoardItems& b, const GamePlay& rules) {
    std::vector<Tap> taps;
    // Marks bricks whose group has been listed, so each group gives a single tap however large it
    // is.
    std::vector<char> done(static_cast<size_t>(b.L1Length()), 0);
    for (int idx = 0; idx < b.L1Length(); ++idx) {
        if (done[static_cast<size_t>(idx)] || !present(b, idx) || wrapped(rules, idx)) continue;
        const EItem k = kindAt(b, idx);
        // Boosters go off alone, so each one that isn't wrapped is a tap of its own.
        if (BoardItems::isBoost(k)) {
            taps.push_back({idx % W, idx / W});
        } else if (BoardItems::isColoredBrick(k)) {
            const auto group = rules.GroupAt(idx % W, idx / W);
            for (int c : group)
                done[static_cast<size_t>(c)] = 1;
            if (!group.empty()) taps.push_back({idx % W, idx / W}); // idx is the group's lowest cell
        }
    }
    return taps;
}

double GreedyScore(const SimRunner& runner, Tap tap) {
    return GreedyScore(runner.Board(), runner.Rules(), tap);
}

double GreedyScore(const BoardItems& b, const GamePlay& rules, Tap tap) {
    const int idx = tap.y * W + tap.x;
    if (!present(b, idx)) return -1.0;
    const auto left = goalsLeft(rules);
    const EItem k = kindAt(b, idx);
    double score = 0.0;
    std::vector<int> ns;
    if (BoardItems::isColoredBrick(k)) {
        auto group = rules.GroupAt(tap.x, tap.y);
        if (group.empty()) group.push_back(idx); // a lone brick: worth what it touches
        const ECOLOR c = BoardItems::EItemToEColor(k);
        // left is indexed by goal, but here the item's value is used, so coloured bricks must have
        // the same numbers in both enums.
        const int brickGoal = left[static_cast<size_t>(ToInt(k))];
        // Bricks beyond what the goal still needs earn nothing here: a group of 7 with 3 left to
        // collect scores 30, not 70.
        score += 10.0 * std::min<int>(static_cast<int>(group.size()), brickGoal);
        // A set, so a neighbour that touches several bricks of the group is counted once.
        std::set<int> around;
        for (int cell : group) {
            neighbours(cell, b.L1Length(), ns);
            for (int n : ns)
                if (std::find(group.begin(), group.end(), n) == group.end()) around.insert(n);
            const ItemPtr& l2 = b.GetAtL2Index(cell);
            if (l2 && !l2->IsReleased() && l2->ItemType == EItem::BUBBLE && left[ToInt(EGOAL::BUBBLE)] > 0)
                score += 8.0;
            // Clearing under a toy brings it down.
            for (int up = cell + W; up < b.L1Length(); up += W)
                if (present(b, up) && kindAt(b, up) == EItem::FALLING_TOY) score += 3.0;
        }
        for (int n : around)
            if (present(b, n) && BoardItems::IsMatchEffected(kindAt(b, n)))
                score += cellWorth(rules, b, n, left, c);
            else if (wrapped(rules, n))
                score += 2.0;
        const int size = static_cast<int>(group.size());
        // Large groups get an extra reward: size 4 adds only 0.5 * 4 = 2, while size 5 adds 7.5 +
        // 2.5 = 10.
        if (size >= 5) score += 1.5 * size;
        score += 0.5 * size;
    } else if (BoardItems::isBoost(k)) {
        std::vector<int> area;
        // A booster touching another fires a combination: worth more than the sum of its parts.
        neighbours(idx, b.L1Length(), ns);
        int touching = 0;
        for (int n : ns)
            if (present(b, n) && !wrapped(rules, n) && BoardItems::isBoost(kindAt(b, n))) ++touching;
        if (k == EItem::ROCKET) {
            // The area is the rocket's whole column or row, its own cell included; a failed cast
            // counts as horizontal.
            const auto* rocket = dynamic_cast<const RocketItem*>(b.GetAtL1Index(idx).get());
            const bool vertical = rocket && rocket->Direction == EROCKET_DIRECTION::VERTICAL;
            for (int i = 0; i < W; ++i)
                area.push_back(vertical ? i * W + tap.x : tap.y * W + i);
        } else if (k == EItem::BOMB) {
            // The 3 x 3 square around the bomb, cut off at the edges: in a corner 4 cells remain.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = tap.x + dx, y = tap.y + dy;
                    if (x >= 0 && x < W && y >= 0 && y < W) area.push_back(y * W + x);
                }
        } else {
            // The remaining boosters are treated as colour balls, whose area is all bricks of the
            // ball's colour.
            const EItem brick = BoardItems::EBrickColorToEItem(BoardItems::EItemToEColor(k));
            for (int i = 0; i < b.L1Length(); ++i)
                if (present(b, i) && kindAt(b, i) == brick) area.push_back(i);
        }
        for (int cell : area)
            score += cellWorth(rules, b, cell, left, std::nullopt);
        // A booster is worth 5 by itself and 15 more for each booster beside it, so with two
        // neighbours this adds 35.
        score += 5.0 + 15.0 * touching;
    }
    return score;
}

// taps must not be empty. On equal scores the earlier tap wins, so the choice is repeatable.
Tap ChooseGreedy(const BoardItems& b, const GamePlay& rules, const std::vector<Tap>& taps) {
    Tap best = taps.front();
    double bestScore = -1e9;
    for (const Tap& t : taps) {
        const double s = GreedyScore(b, rules, t);
        if (s > bestScore) {
            bestScore = s;
            best = t;
        }
    }
    return best;
}

namespace {

// Lower is better: what is left of the goals, with a win far ahead of anything else.
double evaluate(const SimRunner& r) {
    if (r.IsWon()) return -1e6;
    return r.Rules().GoalsLeft();
}

// A step of a play: a tap, or (x < 0) a wait for a board with nothing to tap.
void waitForMoves(SimRunner& r) {
    r.Settle();
    r.Frames(30); // a shuffle may be on its way
}

void replay(SimRunner& r, const Tap& t) {
    // The marker {-1, -1} in a record stands for a wait.
    if (t.x < 0)
        waitForMoves(r);
    else
        r.Tap(t.x, t.y);
}

bool settleBoard(SimRunner& r) {
    r.Settle();
    return r.IsWon() || r.IsLost();
}

std::unique_ptr<SimRunner> startRunner(const Level& level, int levelNumber, uint64_t seed, int ease) {
    SimRunner::Config c{level, levelNumber, seed, ease, nullptr};
    return std::make_unique<SimRunner>(std::move(c));
}

Tap chooseLookahead(const SimRunner& runner, const std::vector<Tap>& taps, const Level& level,
                    int levelNumber, uint64_t seed, int ease, const std::vector<Tap>& history) {
    // Try the most promising taps on copies of the game, replayed from the seed.
    std::vector<std::pair<double, size_t>> ranked;
    // Scores are negated so that an ascending sort puts the best first; on equal scores the lower
    // index decides.
    for (size_t i = 0; i < taps.size(); ++i)
        ranked.push_back({-GreedyScore(runner, taps[i]), i});
    std::stable_sort(ranked.begin(), ranked.end());
    constexpr size_t TRIED = 6;
    Tap best = taps[ranked.front().second];
    double bestValue = 1e18;
    for (size_t r = 0; r < ranked.size() && r < TRIED; ++r) {
        const Tap cand = taps[ranked[r].second];
        // A copy is a runner of its own (session, engine, layout) beside the game being played,
        // which it leaves exactly as it was.
        double value = 0.0;
        {
            // Same level, seed and ease as the real game, with the same first Settle() as in
            // PlayOnce. Leaving out or reordering any of these steps would make the copy drift
            // from the game being judged. The whole history is replayed for each candidate, so a
            // choice gets slower as the game goes on.
            auto copy = startRunner(level, levelNumber, seed, ease);
            copy->Settle();
            for (const Tap& t : history)
                replay(*copy, t);
            copy->Tap(cand.x, cand.y);
            // The factor makes remaining goals weigh more than the bonus below; a win becomes -1e7
            // and beats any open game.
            value = 10.0 * evaluate(*copy);
            // One more move deep, judged by the greedy read of the board it leaves; boosters left
            // standing are moves banked for later.
            if (!copy->IsWon() && !copy->IsLost()) {
                double bestNext = 0.0;
                int boosters = 0;
                for (const Tap& t : CandidateTaps(*copy)) {
                    bestNext = std::max(bestNext, GreedyScore(*copy, t));
                    const ItemPtr& it = copy->Board().GetAtL1Index(t.y * W + t.x);
                    boosters += it && BoardItems::isBoost(it->ItemType);
                }
                // With 3 goals left, a best next score of 20 and one booster, the value is 30 -
                // (20 + 6) = 4.
                value -= bestNext + 6.0 * boosters;
            }
        }
        // Strictly lower, so on a tie the tap with the better greedy rank stays.
        if (value < bestValue) {
            bestValue = value;
            best = cand;
        }
    }
    return best;
}

} // namespace

PlayResult PlayOnce(const Level& level, int levelNumber, uint64_t seed, int ease, BotKind kind) {
    PlayResult result;
    auto runner = startRunner(level, levelNumber, seed, ease);
    // A level that can't start gives an untouched result without any message; RunBots therefore
    // checks the level beforehand.
    if (!runner->Error().empty()) return result;
    // The bot has its own random source derived from the seed, so a play can be repeated and the
    // bot's draws stay apart from the game's.
    Core::RandomSource botRandom(seed * 0x9E3779B97F4A7C15ull + 17);
    runner->Settle();
    const int maxTaps = level.Moves + 60; // taps that spend no move are possible, but not forever
    for (int n = 0; n < maxTaps && !runner->IsWon() && !runner->IsLost(); ++n) {
        const auto taps = CandidateTaps(*runner);
        if (taps.empty()) {
            // Settling may itself end the game, in which case no wait is recorded. Otherwise the
            // wait goes into the taps so that chooseLookahead can repeat it at the same point.
            if (settleBoard(*runner)) break;
            result.taps.push_back({-1, -1});
            waitForMoves(*runner);
            continue;
        }
        Tap tap;
        switch (kind) {
        case BotKind::Random:
            tap = taps[static_cast<size_t>(botRandom.Range(0, static_cast<int>(taps.size())))];
            break;
        case BotKind::Greedy:
            tap = ChooseGreedy(runner->Board(), runner->Rules(), taps);
            break;
        case BotKind::Lookahead:
            tap = chooseLookahead(*runner, taps, level, levelNumber, seed, ease, result.taps);
            break;
        }
        // Added only after the choice, so the history given to chooseLookahead ends before the
        // current tap.
        result.taps.push_back(tap);
        runner->Tap(tap.x, tap.y);
    }
    result.won = runner->IsWon();
    // A win with 6 of 20 moves left counts as 14; a play that isn't won counts as all 20, even if
    // the tap limit ended it.
    result.movesUsed = level.Moves - (result.won ? runner->MovesLeft() : 0);
    result.score = runner->Score();
    return result;
}

// Play i uses seed + i and fills slot i, so the results don't depend on the number of threads or
// on which one finishes first.
std::vector<PlayResult> PlayMany(const Level& level, int levelNumber, uint64_t seed, int ease, BotKind kind,
                                 int plays, int jobs) {
    std::vector<PlayResult> results(static_cast<size_t>(std::max(plays, 0)));
    // Zero or less means one thread per hardware thread; the library may report 0 when it doesn't
    // know, hence the minimum of 1.
    if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, std::max(plays, 1));
    std::atomic<int> next{0};
    auto work = [&] {
        // fetch_add hands out each index once, so no two threads write the same slot. A thread
        // ends when it draws an index past the last play.
        for (int i; (i = next.fetch_add(1)) < plays;)
            results[static_cast<size_t>(i)] =
                PlayOnce(level, levelNumber, seed + static_cast<uint64_t>(i), ease, kind);
    };
    if (jobs == 1) {
        work();
    } else {
        std::vector<std::thread> threads;
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back(work);
        // The threads use locals of this function by reference, so all of them must end before it
        // returns.
        for (auto& t : threads)
            t.join();
    }
    return results;
}

BotStats Summarise(const std::vector<PlayResult>& results) {
    BotStats s;
    s.plays = static_cast<int>(results.size());
    // Without results the size() - 1 below would wrap around and the win rate would divide by
    // zero.
    if (results.empty()) return s;
    std::vector<int> moves, scores;
    for (const auto& r : results) {
        s.wins += r.won;
        moves.push_back(r.movesUsed);
        scores.push_back(r.score);
    }
    std::sort(moves.begin(), moves.end());
    std::sort(scores.begin(), scores.end());
    auto pct = [](const std::vector<int>& v, double p) {
        // Takes the nearest element of the sorted list without interpolating. For 10 values, p 0.1
        // gives floor(0.9 + 0.5) = 1, p 0.5 gives index 5 (the upper middle one) and p 0.9 gives
        // 8.
        const size_t i = static_cast<size_t>(std::floor(p * static_cast<double>(v.size() - 1) + 0.5));
        return v[std::min(i, v.size() - 1)];
    };
    s.winRate = static_cast<double>(s.wins) / static_cast<double>(s.plays);
    s.movesMedian = pct(moves, 0.5);
    s.movesP10 = pct(moves, 0.1);
    s.movesP90 = pct(moves, 0.9);
    s.scoreMedian = pct(scores, 0.5);
    return s;
}

std::optional<BotKind> BotFromName(const std::string& name) {
    if (name == "random") return BotKind::Random;
    if (name == "greedy") return BotKind::Greedy;
    if (name == "lookahead") return BotKind::Lookahead;
    return std::nullopt;
}

const char* BotName(BotKind kind) {
    switch (kind) {
    case BotKind::Random:
        return "random";
    case BotKind::Greedy:
        return "greedy";
    case BotKind::Lookahead:
        return "lookahead";
    }
    return "?";
}

int RunBots(const SimOptions& o, const Level& level, std::ostream& out, std::ostream& err) {
    // A bot that isn't set becomes an empty name, which matches none and is reported as unknown.
    const auto kind = BotFromName(o.bot.value_or(""));
    if (!kind) {
        err << "velbo-sim: unknown bot '" << o.bot.value_or("") << "'\n";
        return 2;
    }
    {
        // Starts the level once just to report its error, and is gone before the plays begin.
        SimRunner probe({level, o.level, o.seed, o.ease, nullptr});
        if (!probe.Error().empty()) {
            err << "velbo-sim: level " << o.level << ": " << probe.Error() << "\n";
            return 2;
        }
    }
    const auto results = PlayMany(level, o.level, o.seed, o.ease, *kind, o.plays, o.jobs);
    const BotStats s = Summarise(results);
    nlohmann::ordered_json j;
    j["type"] = "bot";
    j["bot"] = BotName(*kind);
    j["level"] = o.level;
    j["plays"] = s.plays;
    j["wins"] = s.wins;
    // Rounded to four decimals: 1 win in 3 plays prints as 0.3333.
    j["win_rate"] = std::round(s.winRate * 10000.0) / 10000.0;
    j["moves_used"] = {{"median", s.movesMedian}, {"p10", s.movesP10}, {"p90", s.movesP90}};
    j["score_median"] = s.scoreMedian;
    out << j.dump() << '\n';
    return 0;
}

} // namespace Velbo::Sim
