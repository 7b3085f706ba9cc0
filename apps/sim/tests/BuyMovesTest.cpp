// Bought moves: the runner sells them only where the game does, on the out-of-moves screen.
#include <gtest/gtest.h>

#include "apps/sim/SimBots.h"
#include "apps/sim/SimRunner.h"
#include "apps/sim/tests/SimTestLevels.h"

namespace Velbo::Sim {
namespace {

struct BuyCase {
    const char* name;
    int moves;
    int redGoal;
    int taps;           // candidate taps played before buying
    const char* status; // where those taps left the level
    bool sold;
};

class BuyMovesTest : public ::testing::TestWithParam<BuyCase> {};

// Plays up to c.taps taps, checks that the level reached the expected status, then tries to buy. A
// sale must add five moves and reopen play; a refusal must leave the dumped state exactly as it
// was.
TEST_P(BuyMovesTest, MovesAreSoldOnlyOnALostLevel) {
    const BuyCase& c = GetParam();
    // The goal is narrowed to uint8_t, so a redGoal above 255 would wrap.
    SimRunner sim({Testing::BrickLevel(c.moves, {{EGOAL::RED_BRICK, static_cast<uint8_t>(c.redGoal)}}), 1, 7,
                   0, nullptr});
    ASSERT_EQ(sim.Error(), "");
    ASSERT_TRUE(sim.Settle());
    // The tap count is an upper limit, since the loop stops as soon as the level is won or lost.
    for (int t = 0; t < c.taps && !sim.IsWon() && !sim.IsLost(); ++t) {
        const auto candidates = CandidateTaps(sim);
        ASSERT_FALSE(candidates.empty());
        sim.Tap(candidates.front().x, candidates.front().y);
    }
    const bool won = sim.IsWon(), lost = sim.IsLost();
    ASSERT_EQ(sim.State()["status"], c.status);
    const int movesBefore = sim.MovesLeft();
    const auto stateBefore = sim.State().dump();

    EXPECT_EQ(sim.BuyMoves(), c.sold);
    ASSERT_TRUE(sim.Settle());
    if (c.sold) {
        EXPECT_EQ(sim.MovesLeft(), movesBefore + 5);
        EXPECT_FALSE(sim.IsLost());
        const auto candidates = CandidateTaps(sim);
        ASSERT_FALSE(candidates.empty());
        sim.Tap(candidates.front().x, candidates.front().y);
        // Five bought less the one just spent: from 0 left, 5 after the sale and 4 after this tap.
        EXPECT_EQ(sim.MovesLeft(), movesBefore + 4) << "the next tap is taken at once";
    } else {
        EXPECT_EQ(sim.State().dump(), stateBefore) << "a refused purchase changes nothing";
        EXPECT_EQ(sim.IsWon(), won);
        EXPECT_EQ(sim.IsLost(), lost);
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(sim.Bugs().empty()) << sim.Bugs().front();
    sim.EndLevel();
}

// The goal of 60 keeps the first two levels open, and leaves the last one lost when its single
// move is spent.
INSTANTIATE_TEST_SUITE_P(Levels, BuyMovesTest,
                         ::testing::Values(BuyCase{"FreshLevel", 20, 60, 0, "IDLE", false},
                                           BuyCase{"InPlay", 20, 60, 2, "IDLE", false},
                                           BuyCase{"Won", 20, 2, 8, "WON", false},
                                           BuyCase{"Lost", 1, 60, 1, "LOSE", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Velbo::Sim
