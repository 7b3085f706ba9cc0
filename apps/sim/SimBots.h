#pragma once
// Bots that play a level through the real rules, for measuring difficulty. Each play is one
// engine on one thread with its own seed; results do not depend on the number of threads.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "apps/sim/SimOptions.h"
#include "level/Level.h"

namespace Velbo {
class BoardItems;
class GamePlay;
} // namespace Velbo

namespace Velbo::Sim {

class SimRunner;

enum class BotKind { Random, Greedy, Lookahead };

struct Tap {
    int x = 0;
    int y = 0;
};

struct PlayResult {
    bool won = false;
    int movesUsed = 0;
    int score = 0;
    std::vector<Tap> taps;
};

struct BotStats {
    int plays = 0;
    int wins = 0;
    double winRate = 0.0;
    int movesMedian = 0, movesP10 = 0, movesP90 = 0;
    int scoreMedian = 0;
};

// The taps a player could make now: one cell per group of two or more unwrapped bricks (its
// lowest cell), and every unwrapped booster; in board index order.
std::vector<Tap> CandidateTaps(const SimRunner& runner);
// How much a tap advances the goals at once, judged from the board without playing it.
double GreedyScore(const SimRunner& runner, Tap tap);
// The same over any board and its rules (the game screen's autoplay plays with them).
std::vector<Tap> CandidateTaps(const BoardItems& board, const GamePlay& rules);
double GreedyScore(const BoardItems& board, const GamePlay& rules, Tap tap);
// The greedy bot's pick among taps (not empty): the best GreedyScore, the first of equals.
Tap ChooseGreedy(const BoardItems& board, const GamePlay& rules, const std::vector<Tap>& taps);

PlayResult PlayOnce(const Level& level, int levelNumber, uint64_t seed, int ease, BotKind kind);
BotStats Summarise(const std::vector<PlayResult>& results);
// Plays `plays` times with seeds seed, seed + 1, ... on `jobs` threads (0: every core).
std::vector<PlayResult> PlayMany(const Level& level, int levelNumber, uint64_t seed, int ease, BotKind kind,
                                 int plays, int jobs);

std::optional<BotKind> BotFromName(const std::string& name);
const char* BotName(BotKind kind);

// velbo-sim --bot: prints one JSON line of statistics.
int RunBots(const SimOptions& options, const Level& level, std::ostream& out, std::ostream& err);

} // namespace Velbo::Sim
