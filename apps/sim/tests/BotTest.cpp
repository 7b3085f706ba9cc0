/*
 * Checks the bots in two ways: a play's recorded taps, run again on a new runner with the same
 * level and seed, must give the same win, score and moves used; and over 24 plays each, the greedy
 * bot must win a larger share than the random one.
 */
#include <gtest/gtest.h>

#include "apps/sim/DemoLevel.h"
#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"

using namespace Velbo::Sim;

namespace {

// Replays a play's taps on a fresh runner: a bot must play the game it is shown, so the replay
// ends exactly where the play ended.
PlayResult replay(const Velbo::Level& level, uint64_t seed, const PlayResult& play) {
    SimRunner r({level, 1, seed, 0, nullptr});
    r.Settle();
    for (const Tap& t : play.taps) {
        // A negative x marks a wait in the recorded taps, not a cell: the board settles and 30
        // more frames run.
        if (t.x < 0) {
            r.Settle();
            r.Frames(30);
        } else {
            r.Tap(t.x, t.y);
        }
    }
    PlayResult out;
    out.won = r.IsWon();
    // A play that is not won counts as using every move. With 20 moves, a win with 5 left gives 15
    // and a loss gives 20.
    out.movesUsed = level.Moves - (out.won ? r.MovesLeft() : 0);
    out.score = r.Score();
    return out;
}

} // namespace

TEST(Bots, EveryBotPlaysTheGameItIsShown) {
    const Velbo::Level level = DemoLevel();
    for (BotKind kind : {BotKind::Random, BotKind::Greedy, BotKind::Lookahead}) {
        const uint64_t seed = 3;
        const PlayResult play = PlayOnce(level, 1, seed, 0, kind);
        ASSERT_FALSE(play.taps.empty()) << BotName(kind);
        const PlayResult again = replay(level, seed, play);
        EXPECT_EQ(again.won, play.won) << BotName(kind);
        EXPECT_EQ(again.score, play.score) << BotName(kind);
        EXPECT_EQ(again.movesUsed, play.movesUsed) << BotName(kind);
    }
}

TEST(Bots, GreedyBeatsRandomOnTheDemoLevel) {
    const Velbo::Level level = DemoLevel();
    const auto greedy = Summarise(PlayMany(level, 1, 1, 0, BotKind::Greedy, 24, 0));
    const auto random = Summarise(PlayMany(level, 1, 1, 0, BotKind::Random, 24, 0));
    EXPECT_GT(greedy.winRate, random.winRate);
    EXPECT_EQ(greedy.plays, 24);
}
